// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/DBEdit.h"

#include "db/StringField.h"
#include "ui/EventGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>

#include <exception>

// Passes what Qt tells the line edit on to its control, for as long as the
// control is there and not being destroyed: the widget outlives the control's
// own members, and the form's handlers may be gone before the control is.
class TDBLineEdit : public QLineEdit, public TTextWidget {
public:
    explicit TDBLineEdit(TTextDataControl& edit)
        : m_edit(&edit)
    {
        // Every route that changes the text as the user does (keys, paste,
        // cut, drop, undo, input methods) ends in textEdited.
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (Attached())
                Guarded([this] { m_edit->TextEdited(); });
        });
    }

    QString ShownText() const override { return text(); }
    // A text set so is not the user's: Qt tells textEdited for the user's alone.
    void Show(const QString& shown) override { setText(shown); }
    int CursorAt() const override { return cursorPosition(); }
    void MoveCursorTo(int position) override { setCursorPosition(position); }
    void SelectText() override { selectAll(); }
    void SetTextReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void Detach() override { m_edit = nullptr; }

protected:
    bool event(QEvent* event) override
    {
        bool handled = QLineEdit::event(event);
        if (event->type() == QEvent::ShortcutOverride && Attached())
            ClaimKey(*static_cast<QKeyEvent*>(event));
        return handled;
    }

    // The error box of a failure runs the event loop, which may free the
    // form and this widget with it before Qt's own handling goes on.
    void focusInEvent(QFocusEvent* event) override
    {
        // The text first, so that focusing by Tab selects the text shown.
        QPointer<TDBLineEdit> alive(this);
        if (Attached())
            Guarded([this] { m_edit->FocusEntered(); });
        if (alive)
            QLineEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // Another window or a popup takes the focus only for a while.
        auto reason = event->reason();
        if (Attached() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded([this] { m_edit->FocusLeft(); });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        bool reset = false;
        QPointer<TDBLineEdit> alive(this);
        if (event->key() == Qt::Key_Escape && Attached())
            Guarded([this, &reset] { reset = m_edit->Reset(); });
        if (alive && !reset)
            QLineEdit::keyPressEvent(event);
    }

private:
    bool Attached() const { return m_edit && !m_edit->IsDestroying(); }

    // Esc is the window's (the navigator's cancel) unless there is typed text
    // to give back. Ctrl+Home and Ctrl+End go no further than Home and End on
    // one line, so they are left to the window's first and last record.
    void ClaimKey(QKeyEvent& key)
    {
        if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier)
            key.setAccepted(m_edit->FieldLink()->Modified());
        else if (key.matches(QKeySequence::MoveToStartOfDocument)
            || key.matches(QKeySequence::MoveToEndOfDocument))
            key.ignore();
    }

    TTextDataControl* m_edit;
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
