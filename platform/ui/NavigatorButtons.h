// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/DBNavigator.h"

#include <span>

class QColor;
class QPainter;
class TDataSet;

// Where the table stands, as the buttons' enabling rules read it.
struct TNavigatorState {
    // Bound to an open table; every button is off otherwise.
    bool Active { false };
    bool Inserting { false };
    int RecNo { 0 };
    int RecordCount { 0 };
    // A record after the current one, or after the one being inserted.
    bool HasNext { false };
    bool CanModify { false };
    bool Editing { false };
    // The table's changes not yet applied.
    int ChangeCount { 0 };
};

// Everything that makes one navigator button, so that a new button is one row.
struct TNavigatorButton {
    TNavigateBtn Button;
    // Its name in a layout's VisibleButtons.
    const char* Name;
    // What a screen reader calls it, in English: the button shows its
    // translation in the context NavigatorTranslationContext.
    const char* AccessibleName;
    // What a screen reader adds to the name, or "" where the name says it
    // all; the button's first key is told after it. Translated as the name is.
    const char* Description;
    // Qt's portable texts of the keys that press it, "; " between them; the
    // first is the one reported to assistive technology.
    const char* Keys;
    // Draws within 16 by 16 device-independent pixels in the one colour.
    void (*PaintGlyph)(QPainter& painter, const QColor& color);
    // Whether it is on while the navigator is active.
    bool (*Enabled)(const TNavigatorState& state);
    void (*Run)(TDataSet& dataSet);
};

// Where translations of the navigator's words are found.
inline constexpr char NavigatorTranslationContext[] = "TDBNavigator";

inline constexpr int NavigatorButtonCount = static_cast<int>(TNavigateBtn::nbCancelUpdates) + 1;

// The buttons in the order they stand, which is TNavigateBtn's.
std::span<const TNavigatorButton, NavigatorButtonCount> NavigatorButtons();
const TNavigatorButton& NavigatorButton(TNavigateBtn button);
