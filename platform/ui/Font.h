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
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

/// A control's font as a layout stores it. A negative Height is the
/// character height in pixels; a family that is not installed falls back to
/// the desktop's sans-serif font.
class TFont : public TPersistent {
public:
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset charset) { m_charset = charset; }
    /// clWindowText by default.
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    /// -11 (11 pixels) by default.
    int Height() const { return m_height; }
    void SetHeight(int height);
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    const TFontStyles& Style() const { return m_style; }
    void SetStyle(const TFontStyles& style);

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
