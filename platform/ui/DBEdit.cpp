// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/DBEdit.h"

#include "db/StringField.h"
#include "ui/TextControlWidget.h"

#include <QLineEdit>

// Ctrl+Home and Ctrl+End go no further than Home and End on one line, so
// they are left to the window's first and last record.
class TDBLineEdit : public TTextControlWidget<QLineEdit> {
public:
    explicit TDBLineEdit(TTextDataControl& edit)
        : TTextControlWidget(edit, TDocumentKeys::Window)
    {
        // Every route that changes the text as the user does (keys, paste,
        // cut, drop, undo, input methods) ends in textEdited.
        connect(this, &QLineEdit::textEdited, this, [this] { Edited(); });
    }

    QString ShownText() const override { return text(); }
    // A text set so is not the user's: Qt tells textEdited for the user's alone.
    void Show(const QString& shown) override { setText(shown); }
    int CursorAt() const override { return cursorPosition(); }
    void MoveCursorTo(int position) override { setCursorPosition(position); }
};

TDBEdit::TDBEdit(TComponent* owner)
    : TTextDataControl(owner, NewWidget<TDBLineEdit>(*this))
{
}

const TClassInfo& TDBEdit::StaticClassInfo()
{
    static const TClassInfo info = DataClassInfo<TDBEdit>("TDBEdit");
    return info;
}

int TDBEdit::MaxLength() const
{
    auto* text = dynamic_cast<const TStringField*>(Field());
    return text ? text->Size() : 0;
}
