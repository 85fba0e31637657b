#pragma once

#include "ui/DBNavigator.h"

#include <QIcon>

class QPalette;

// The glyph of a navigator button, painted rather than taken from an icon
// theme so that it shows on any desktop: in the palette's button text colour,
// greyed for the disabled state, sharp at 1x, 2x and devicePixelRatio.
QIcon NavigatorGlyph(TNavigateBtn button, const QPalette& palette, qreal devicePixelRatio);

// The glyphs' size in device-independent pixels.
inline constexpr int NavigatorGlyphSize = 16;
