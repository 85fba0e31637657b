// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "FormatDateTime.h"

#include <algorithm>
#include <cstdio>

namespace {

// ASCII only, independent of locale, so "M" and "m" join one run.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void AppendNumber(std::string& text, int value, int width)
{
    char digits[16];
    // "%0*d" pads to width with zeros: 7 at width 2 gives "07"; a wider value, such as 45 ms at
    // width 1, is not cut.
    const int length = std::snprintf(digits, sizeof digits, "%0*d", width, value);
    text.append(digits, length);
}

// One letter is unpadded, two or more give two digits.
int Width(std::size_t run)
{
    return run == 1 ? 1 : 2;
}

} // namespace

std::string FormatDateTime(
    std::string_view format, TDateTime value, const TFormatSettings& settings)
{
    // Decoding first raises for a bad value before any text is built.
    const TDateTimeParts parts = DecodeDateTime(value);
    std::string text;
    // Set only by an hour specifier; separators and quoted text skip the assignment at the loop's
    // end, so in "hh:mm" the m-run still follows the hour.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            // An unclosed quote copies the rest of the format, and i then passes its end, ending
            // the loop.
            const std::size_t close = std::min(format.find(c, i + 1), format.size());
            text.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c == '/' || c == ':') {
            text += c == '/' ? settings.DateSeparator : settings.TimeSeparator;
            ++i;
            continue;
        }

        const char letter = Lower(c);
        std::size_t run = 1;
        // A run counts the same letter in either case: "MMm" is one run of three.
        while (i + run < format.size() && Lower(format[i + run]) == letter)
            ++run;
        switch (letter) {
        case 'y':
            // One or two letters give the last two digits: year 5 gives "05".
            if (run <= 2)
                AppendNumber(text, parts.Year % 100, 2);
            else
                AppendNumber(text, parts.Year, 4);
            break;
        case 'm':
            // "hh:mm" is read the way people write it.
            AppendNumber(text, afterHour ? parts.Minute : parts.Month, Width(run));
            break;
        case 'd':
            AppendNumber(text, parts.Day, Width(run));
            break;
        case 'h':
            AppendNumber(text, parts.Hour, Width(run));
            break;
        case 'n':
            AppendNumber(text, parts.Minute, Width(run));
            break;
        case 's':
            AppendNumber(text, parts.Second, Width(run));
            break;
        case 'z':
            // One or two z's write unpadded milliseconds and three or more write three digits: 7
            // ms gives "7" or "007".
            AppendNumber(text, parts.Millisecond, run <= 2 ? 1 : 3);
            break;
        default:
            // Not a specifier, so it does not change what an m-run after it means.
            text.append(format.substr(i, run));
            i += run;
            continue;
        }
        // Every specifier sets the flag, so after "mm" a later m-run is a month again.
        afterHour = letter == 'h';
        i += run;
    }
    return text;
}

std::string FormatDateTime(std::string_view format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings());
}
