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
class TDBTextEdit : public QPlainTextEdit, public TTextWidget {
public:
    explicit TDBTextEdit(TTextDataControl& memo)
        : m_memo(&memo)
    {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (Attached() && !m_showing)
                Guarded([this] { m_memo->TextEdited(); });
        });
    }

    QString ShownText() const override { return toPlainText(); }
    void Show(const QString& shown) override
    {
        m_showing = true;
        setPlainText(shown);
        m_showing = false;
    }
    int CursorAt() const override { return textCursor().position(); }
    void MoveCursorTo(int position) override
    {
        auto moved = textCursor();
        moved.setPosition(position);
        setTextCursor(moved);
    }
    void SelectText() override { selectAll(); }
    void SetTextReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void Detach() override { m_memo = nullptr; }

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
    bool Attached() const { return m_memo && !m_memo->IsDestroying(); }

    TTextDataControl* m_memo;
    bool m_showing { false };
};

TDBMemo::TDBMemo(TComponent* owner)
    : TTextDataControl(owner, NewWidget<TDBTextEdit>(*this))
{
}

const TClassInfo& TDBMemo::StaticClassInfo()
{
    static const TClassInfo info = DataClassInfo<TDBMemo>("TDBMemo");
    return info;
}
