// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TFont, the font of a control.

#pragma once

#include "classes/Persistent.h"
#include "ui/Color.h"

#include <functional>
#include <set>
#include <string>

class QFont;

/// Qt draws Unicode whatever the character set; the one value is kept so that
/// layouts read as they are written.
enum class TFontCharset { DEFAULT_CHARSET };
/// The styles a font can combine.
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
/// A font's styles; none by default.
using TFontStyles = std::set<TFontStyle>;

/// A control's font as a layout stores it. A negative Height is the
/// character height in pixels; a family that is not installed falls back to
/// the desktop's sans-serif font.
class TFont : public TPersistent {
public:
    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// DEFAULT_CHARSET, the only value.
    TFontCharset Charset() const { return m_charset; }
    /// Keeps the character set a layout writes.
    void SetCharset(TFontCharset charset) { m_charset = charset; }
    /// clWindowText by default.
    TColor Color() const { return m_color; }
    /// Sets the text colour.
    void SetColor(TColor color);
    /// -11 (11 pixels) by default.
    int Height() const { return m_height; }
    /// Sets the height; negative for the character height in pixels.
    void SetHeight(int height);
    /// The font family's name.
    const std::string& Name() const { return m_name; }
    /// Sets the font family.
    void SetName(const std::string& name);
    /// The font's styles; none by default.
    const TFontStyles& Style() const { return m_style; }
    /// Sets the font's styles.
    void SetStyle(const TFontStyles& style);

    /// The Qt font this describes.
    QFont ToQFont() const;

    /// Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    TFontCharset m_charset { TFontCharset::DEFAULT_CHARSET };
    TColor m_color { TColor::clWindowText };
    int m_height { -11 };
    std::string m_name;
    TFontStyles m_style;
};
