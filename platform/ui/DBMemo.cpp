// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/DBMemo.h"

#include "ui/EventGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <exception>

// Passes what Qt tells the text edit on to its control while the control is
// there; a text shown by the control itself is not the user's.
class TDBTextEdit : public QPlainTextEdit {
public:
    explicit TDBTextEdit(TDBMemo& memo)
        : m_memo(&memo)
    {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (Attached() && !m_showing)
                Guarded([this] { m_memo->TextEdited(); });
        });
    }

    void Detach() { m_memo = nullptr; }
    bool Attached() const { return m_memo && !m_memo->IsDestroying(); }

    void Show(const QString& text)
    {
        m_showing = true;
        setPlainText(text);
        m_showing = false;
    }

    // As TDBEdit's: the error shows once Qt has finished moving the focus.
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
    // Esc is the window's unless there is typed text to give back; Ctrl+Home
    // and Ctrl+End move within the text.
    bool event(QEvent* event) override
    {
        bool handled = QPlainTextEdit::event(event);
        if (event->type() == QEvent::ShortcutOverride && Attached()) {
            auto& key = *static_cast<QKeyEvent*>(event);
            if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier)
                key.setAccepted(m_memo->FieldLink()->Modified());
            else if (key.matches(QKeySequence::MoveToStartOfDocument)
                || key.matches(QKeySequence::MoveToEndOfDocument))
                key.accept();
        }
        return handled;
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QPointer<TDBTextEdit> alive(this);
        if (Attached())
            Guarded([this] { m_memo->FocusEntered(); });
        if (alive)
            QPlainTextEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        auto reason = event->reason();
        if (Attached() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded([this] { m_memo->FocusLeft(); });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        bool reset = false;
        QPointer<TDBTextEdit> alive(this);
        if (event->key() == Qt::Key_Escape && Attached())
            Guarded([this, &reset] { reset = m_memo->Reset(); });
        if (alive && !reset)
            QPlainTextEdit::keyPressEvent(event);
    }

private:
    TDBMemo* m_memo;
    bool m_showing { false };
};

TDBMemo::TDBMemo(TComponent* owner)
    : TDataControl(owner, NewWidget<TDBTextEdit>(*this))
{
    ShowField();
}

TDBMemo::~TDBMemo()
{
    TextEdit()->Detach();
}

const TClassInfo& TDBMemo::StaticClassInfo()
{
    static const TClassInfo info = DataClassInfo<TDBMemo>("TDBMemo");
    return info;
}

void TDBMemo::EditingChanged()
{
    TextEdit()->setReadOnly(!FieldLink()->CanModify());
}

void TDBMemo::UpdateData()
{
    if (auto* field = Field())
        field->SetText(TextEdit()->toPlainText().toStdString());
}

TDBTextEdit* TDBMemo::TextEdit() const
{
    return static_cast<TDBTextEdit*>(Widget());
}

void TDBMemo::ShowField()
{
    auto* edit = TextEdit();
    edit->setReadOnly(!FieldLink()->CanModify());
    std::string text;
    if (auto* field = Field())
        text = m_focused && field->CanModify() ? field->Text() : field->DisplayText();
    auto shown = QString::fromStdString(text);
    if (edit->toPlainText() == shown)
        return;
    edit->Show(shown);
    if (m_focused)
        edit->selectAll();
}

void TDBMemo::TextEdited()
{
    auto* edit = TextEdit();
    if (!FieldLink()->Editing()) {
        // Starting the edit can show the field's text again (an empty table
        // inserts a record), so the user's text is put back afterwards.
        auto typed = edit->toPlainText();
        auto cursor = edit->textCursor().position();
        bool editing = false;
        try {
            editing = FieldLink()->Edit();
        } catch (...) {
            FieldLink()->Reset();
            throw;
        }
        if (!editing)
            return FieldLink()->Reset();
        if (edit->toPlainText() != typed) {
            edit->Show(typed);
            auto moved = edit->textCursor();
            moved.setPosition(cursor);
            edit->setTextCursor(moved);
        }
    }
    FieldLink()->SetModified();
}

void TDBMemo::FocusEntered()
{
    if (m_focused)
        return;
    m_focused = true;
    if (!FieldLink()->Modified())
        ShowField();
}

void TDBMemo::FocusLeft()
{
    try {
        FieldLink()->UpdateRecord();
    } catch (...) {
        TextEdit()->ShowFailure(std::current_exception());
        return;
    }
    m_focused = false;
    ShowField();
}

bool TDBMemo::Reset()
{
    if (!FieldLink()->Modified())
        return false;
    FieldLink()->Reset();
    TextEdit()->selectAll();
    return true;
}
