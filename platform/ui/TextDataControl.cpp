// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/TextDataControl.h"

#include "ui/EventGuard.h"

#include <QWidget>

#include <exception>
#include <string>

TTextDataControl::~TTextDataControl()
{
    m_text->Detach();
}

// A field whose text reads back no value (binary data) is shown, never typed.
bool TTextDataControl::CanType()
{
    auto* field = Field();
    return FieldLink()->CanModify() && (!field || field->TakesTypedText());
}

void TTextDataControl::EditingChanged()
{
    m_text->SetTextReadOnly(!CanType());
}

void TTextDataControl::UpdateData()
{
    if (auto* field = Field())
        field->SetText(m_text->ShownText().toStdString());
}

void TTextDataControl::ShowField()
{
    m_text->SetTextReadOnly(!CanType());
    std::string text;
    if (auto* field = Field())
        text = m_focused && CanType() ? field->Text() : field->DisplayText();
    // Showing the same text again would move the cursor and forget the undo steps.
    auto shown = QString::fromStdString(text);
    if (m_text->ShownText() == shown)
        return;
    m_text->Show(shown);
    // Selected as Tab selects it: typing replaces it, and a screen reader,
    // which keeps quiet about text changes it did not see the user make,
    // reads out a selection.
    if (m_focused)
        m_text->SelectText();
}

void TTextDataControl::TextEdited()
{
    if (!FieldLink()->Editing()) {
        // Starting the edit can show the field's text again (an empty table
        // inserts a record), so the user's text is put back afterwards.
        auto typed = m_text->ShownText();
        auto cursor = m_text->CursorAt();
        bool editing = false;
        try {
            editing = FieldLink()->Edit();
        } catch (...) {
            FieldLink()->Reset();
            throw;
        }
        if (!editing)
            return FieldLink()->Reset();
        if (m_text->ShownText() != typed) {
            m_text->Show(typed);
            m_text->MoveCursorTo(cursor);
        }
    }
    FieldLink()->SetModified();
}

void TTextDataControl::FocusEntered()
{
    if (m_focused)
        return;
    m_focused = true;
    // A text dropped in before the widget had the focus is not lost.
    if (!FieldLink()->Modified())
        ShowField();
}

void TTextDataControl::FocusLeft()
{
    try {
        FieldLink()->UpdateRecord();
    } catch (...) {
        // A modal box opened while Qt moves the focus would upset the move:
        // the failure shows once Qt has finished, with the focus back in the
        // widget and the rejected text selected; not at all if the widget
        // has gone by then.
        QWidget* widget = Widget();
        QMetaObject::invokeMethod(
            widget,
            [widget, text = m_text, failure = std::current_exception()] {
                Guarded([&] {
                    widget->setFocus(Qt::OtherFocusReason);
                    text->SelectText();
                    std::rethrow_exception(failure);
                });
            },
            Qt::QueuedConnection);
        return;
    }
    m_focused = false;
    ShowField();
}

bool TTextDataControl::Reset()
{
    if (!FieldLink()->Modified())
        return false;
    FieldLink()->Reset();
    m_text->SelectText();
    return true;
}
