// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TTextDataControl, a data-aware control that the user types a field's text into.

#pragma once

#include "ui/DataControl.h"
#include "ui/WinControl.h"

#include <QString>

/// What a text data control asks of its widget, besides being a QWidget: to
/// show a text without taking it for the user's, and its text and cursor.
class TTextWidget {
public:
    /// The text the widget holds.
    virtual QString ShownText() const = 0;
    /// Shows text, which the control does not take for the user's.
    virtual void Show(const QString& text) = 0;
    /// Where the cursor stands in the text.
    virtual int CursorAt() const = 0;
    /// Moves the cursor to position in the text.
    virtual void MoveCursorTo(int position) = 0;
    /// Selects the whole text.
    virtual void SelectText() = 0;
    /// Takes no typing, or takes it again.
    virtual void SetTextReadOnly(bool readOnly) = 0;
    /// The control is going: the widget, which outlives it, tells it nothing more.
    virtual void Detach() = 0;

protected:
    ~TTextWidget() = default;
};

/// A data control that the user types its field's text into: TDBEdit's one
/// line, TDBMemo's many. While it has the focus and the field can be
/// modified it shows the field's editing text, otherwise its display text;
/// without a field, nothing. It is read-only while the field cannot be
/// modified. Typing starts editing through the data source and is refused
/// when that cannot happen. The typed text goes into the field when the
/// table posts or leaves the record, and when the focus leaves for another
/// control of the window: a text the field rejects then stays, the focus
/// comes back and the error is shown. Esc gives back the field's text.
class TTextDataControl : public TDataControl<TWinControl> {
public:
    /// The user changed the text: starts editing, keeping what was typed.
    void TextEdited();
    /// The widget took the focus.
    void FocusEntered();
    /// The focus left for another control of the window: the typed text goes
    /// into the field, or the failure is shown with the focus back.
    void FocusLeft();
    /// Esc: gives back the field's text; false when nothing was typed.
    bool Reset();

protected:
    /// Takes widget, a QWidget and a TTextWidget both.
    template <class TWidget>
    TTextDataControl(TComponent* owner, TWidget* widget)
        : TDataControl(owner, widget)
        , m_text(widget)
    {
        ShowField();
    }
    ~TTextDataControl() override;

    void DataChanged() override { ShowField(); }
    void EditingChanged() override;
    void UpdateData() override;

private:
    void ShowField();
    bool CanType();

    TTextWidget* m_text;
    // Kept apart from the widget's focus, which also goes while another
    // window or a message box is active.
    bool m_focused { false };
};
