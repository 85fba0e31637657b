// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/DBNavigator.h"

#include <QColor>
#include <QIcon>

// All that the glyphs' pixels depend on.
struct TGlyphColours {
    QColor Enabled;
    QColor Disabled;
    qreal PixelRatio { 0 };
    bool operator==(const TGlyphColours&) const = default;
};

// The glyph of a navigator button, painted rather than taken from an icon
// theme so that it shows on any desktop: in the enabled colour, and the
// disabled one for the disabled state, sharp at 1x, 2x and the pixel ratio.
QIcon NavigatorGlyph(TNavigateBtn button, const TGlyphColours& colours);

// The glyphs' size in device-independent pixels.
inline constexpr int NavigatorGlyphSize = 16;
