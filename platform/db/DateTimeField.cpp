// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/DateTimeField.h"

#include "classes/Published.h"
#include "rtl/FormatDateTime.h"
#include "rtl/StrToDateTime.h"
#include "rtl/TrimBlanks.h"

#include <cmath>

const TClassInfo& TDateTimeField::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TDateTimeField, TField>("TDateTimeField")
              .AddProperty(PublishedProperty("DisplayFormat", &TDateTimeField::SetDisplayFormat));
    return info;
}

void TDateTimeField::SetAsString(std::string_view text)
{
    // Blank or whitespace-only text empties the field instead of being parsed, so "  " gives null
    // rather than a conversion error.
    if (TrimBlanks(text).empty())
        return Clear();
    SetValue(StrToDateTime(text, FormatSettings()));
}

void TDateTimeField::SetDisplayFormat(std::string_view displayFormat)
{
    // An unchanged pattern returns early, so the table sends no layout change for it.
    if (m_displayFormat == displayFormat)
        return;
    m_displayFormat = displayFormat;
    PropertyChanged();
}

std::string TDateTimeField::GetText(const TFieldValue& value, bool displayText) const
{
    double dateTime = value.Number();
    if (displayText && !m_displayFormat.empty())
        return FormatDateTime(m_displayFormat, dateTime);
    // A value with a fraction of a day also shows its time. For example, 45000.5 leaves 0.5 and
    // gets " hh:nn:ss", while 45000.0 leaves 0 and shows the date alone. fabs covers negative
    // values, where -1.25 minus trunc's -1 is -0.25.
    double dayFraction = std::fabs(dateTime - std::trunc(dateTime));
    return FormatDateTime(
        FormatSettings().ShortDateFormat + (dayFraction > 0 ? " hh:nn:ss" : ""), dateTime);
}

double TDateTimeField::CheckNumber(double value) const
{
    // Decoding raises for NaN and for dates outside the years 1 to 9999, which
    // no text could show.
    DecodeDateTime(value);
    return value;
}
