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
class TDBLineEdit : public QLineEdit {
public:
    explicit TDBLineEdit(TDBEdit& edit)
        : m_edit(&edit)
    {
        // Every route that changes the text as the user does (keys, paste,
        // cut, drop, undo, input methods) ends in textEdited.
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (Attached())
                Guarded([this] { m_edit->TextEdited(); });
        });
    }

    void Detach() { m_edit = nullptr; }
    bool Attached() const { return m_edit && !m_edit->IsDestroying(); }

    // Shows a failure of leaving the edit once Qt has finished moving the
    // focus, with the focus back here and the rejected text selected.
    void ShowFailure(std::exception_ptr failure)
    {
        QMetaObject::invokeMethod(
            this,
            [this, failure] {
                Guarded([this, failure] {
                    setFocus(Qt::OtherFocusReason);
                    selectAll();
                    std::rethrow_exception(failure);
                });
            },
            Qt::QueuedConnection);
    }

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

    TDBEdit* m_edit;
};

TDBEdit::TDBEdit(TComponent* owner)
    : TDataControl(owner, NewWidget<TDBLineEdit>(*this))
{
    ShowField();
}

TDBEdit::~TDBEdit()
{
    LineEdit()->Detach();
}

const TClassInfo& TDBEdit::StaticClassInfo()
{
    static const TClassInfo info = DataClassInfo<TDBEdit>("TDBEdit");
    return info;
}

void TDBEdit::EditingChanged()
{
    LineEdit()->setReadOnly(!FieldLink()->CanModify());
}

int TDBEdit::MaxLength() const
{
    auto* text = dynamic_cast<const TStringField*>(Field());
    return text ? text->Size() : 0;
}

TDBLineEdit* TDBEdit::LineEdit() const
{
    return static_cast<TDBLineEdit*>(Widget());
}

void TDBEdit::ShowField()
{
    auto* edit = LineEdit();
    edit->setReadOnly(!FieldLink()->CanModify());
    std::string text;
    auto* field = Field();
    if (field)
        text = m_focused && field->CanModify() ? field->Text() : field->DisplayText();
    // Setting the same text again would move the cursor and forget the undo steps.
    auto shown = QString::fromStdString(text);
    if (edit->text() == shown)
        return;
    edit->setText(shown);
    // Selected as Tab selects it: typing replaces it, and a screen reader, which
    // keeps quiet about text changes it did not see the user make, reads out a
    // selection.
    if (m_focused)
        edit->selectAll();
}

void TDBEdit::WriteField()
{
    if (auto* field = Field())
        field->SetText(LineEdit()->text().toStdString());
}

void TDBEdit::TextEdited()
{
    auto* edit = LineEdit();
    if (!FieldLink()->Editing()) {
        // Starting the edit can show the field's text again (an empty table
        // inserts a record), so the user's text is put back afterwards.
        auto typed = edit->text();
        auto cursor = edit->cursorPosition();
        bool editing = false;
        try {
            editing = FieldLink()->Edit();
        } catch (...) {
            FieldLink()->Reset();
            throw;
        }
        if (!editing)
            return FieldLink()->Reset();
        if (edit->text() != typed) {
            edit->setText(typed);
            edit->setCursorPosition(cursor);
        }
    }
    FieldLink()->SetModified();
}

void TDBEdit::FocusEntered()
{
    if (m_focused)
        return;
    m_focused = true;
    // A text dropped in before the edit had the focus is not lost.
    if (!FieldLink()->Modified())
        ShowField();
}

void TDBEdit::FocusLeft()
{
    try {
        FieldLink()->UpdateRecord();
    } catch (...) {
        // A modal box opened while Qt moves the focus would upset the move.
        LineEdit()->ShowFailure(std::current_exception());
        return;
    }
    m_focused = false;
    ShowField();
}

bool TDBEdit::Reset()
{
    if (!FieldLink()->Modified())
        return false;
    FieldLink()->Reset();
    LineEdit()->selectAll();
    return true;
}
