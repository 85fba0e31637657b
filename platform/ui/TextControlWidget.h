// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/EventGuard.h"
#include "ui/TextDataControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>

// Whether Ctrl+Home and Ctrl+End move within the text, or are left to the
// window's first and last record.
enum class TDocumentKeys { Window, Text };

// The widget of a text data control over TQtEdit, a Qt text edit: passes what
// Qt tells it on to its control, for as long as the control is there and not
// being destroyed: the widget outlives the control's own members, and the
// form's handlers may be gone before the control is. A widget built on it
// says how it shows a text and tells Edited when the user changed it.
template <class TQtEdit> class TTextControlWidget : public TQtEdit, public TTextWidget {
public:
    void SelectText() override { this->selectAll(); }
    void SetTextReadOnly(bool readOnly) override { this->setReadOnly(readOnly); }
    void Detach() override { m_control = nullptr; }

protected:
    TTextControlWidget(TTextDataControl& control, TDocumentKeys documentKeys)
        : m_control(&control)
        , m_documentKeys(documentKeys)
    {
    }

    // The user changed the text.
    void Edited()
    {
        if (Attached())
            Guarded([this] { m_control->TextEdited(); });
    }

    bool event(QEvent* event) override
    {
        bool handled = TQtEdit::event(event);
        if (event->type() == QEvent::ShortcutOverride && Attached())
            ClaimKey(*static_cast<QKeyEvent*>(event));
        return handled;
    }

    // The error box of a failure runs the event loop, which may free the
    // form and this widget with it before Qt's own handling goes on.
    void focusInEvent(QFocusEvent* event) override
    {
        // The text first, so that focusing by Tab selects the text shown.
        QPointer<TQtEdit> alive(this);
        if (Attached())
            Guarded([this] { m_control->FocusEntered(); });
        if (alive)
            TQtEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        TQtEdit::focusOutEvent(event);
        // Another window or a popup takes the focus only for a while.
        auto reason = event->reason();
        if (Attached() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Guarded([this] { m_control->FocusLeft(); });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        bool reset = false;
        QPointer<TQtEdit> alive(this);
        if (event->key() == Qt::Key_Escape && Attached())
            Guarded([this, &reset] { reset = m_control->Reset(); });
        if (alive && !reset)
            TQtEdit::keyPressEvent(event);
    }

private:
    bool Attached() const { return m_control && !m_control->IsDestroying(); }

    // Esc is the window's (the navigator's cancel) unless there is typed text
    // to give back.
    void ClaimKey(QKeyEvent& key)
    {
        if (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier)
            key.setAccepted(m_control->FieldLink()->Modified());
        else if (key.matches(QKeySequence::MoveToStartOfDocument)
            || key.matches(QKeySequence::MoveToEndOfDocument))
            key.setAccepted(m_documentKeys == TDocumentKeys::Text);
    }

    TTextDataControl* m_control;
    TDocumentKeys m_documentKeys;
};
