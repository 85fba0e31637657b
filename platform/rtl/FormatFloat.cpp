// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/FormatFloat.h"

#include "rtl/Decimal.h"
#include "rtl/Exception.h"
#include "rtl/LocalDigits.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Text shown as it is, or the percent sign.
struct TPiece {
    std::string Text;
    bool Percent { false };
};

// One section of a pattern, read.
struct TSection {
    // Text before and after the digits; plain text next to plain text joins one piece, and each
    // percent sign stays a piece of its own.
    std::vector<TPiece> Prefix;
    std::vector<TPiece> Suffix;
    // Set by any digit, point or grouping comma; without it Write puts out only the prefix and
    // suffix.
    bool HasDigits { false };
    // Places before the point; MinWhole counts only the '0's among them, the fewest whole digits
    // shown.
    int WholePlaces { 0 };
    int MinWhole { 0 };
    bool Grouped { false };
    bool Point { false };
    // MinFraction is the place of the last '0' after the point and MaxFraction the count of
    // places: "0.0#0#" gives 3 and 4.
    int MinFraction { 0 };
    int MaxFraction { 0 };
    bool Scientific { false };
    char ExponentLetter { 'E' };
    bool ExponentSign { false };
    // Count of zeros after "E+" or "E-", the exponent's least digits.
    int ExponentDigits { 0 };
    bool Percent { false };
    // Why FormatFloat cannot follow the section; empty when it can.
    std::string Fault;
};

struct TSections {
    std::vector<std::string_view> Texts;
    std::string Fault;
};

TSections SplitSections(std::string_view pattern)
{
    TSections sections;
    std::size_t start = 0;
    // A ';' inside quotes does not split; an open quote stops the scan, and the rest from start
    // becomes the last section.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\'' || c == '"') {
            auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                sections.Fault = "a quote is left open";
                break;
            }
            i = close;
        } else if (c == ';') {
            sections.Texts.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.Texts.push_back(pattern.substr(start));
    // A fault is recorded but the texts are still returned; FormatFloat uses them and only
    // CheckFloatFormat raises.
    if (sections.Texts.size() > 3 && sections.Fault.empty())
        sections.Fault = "it has more than three sections";
    return sections;
}

TSection ReadSection(std::string_view text)
{
    enum class TWhere { Before, In, After };
    TSection section;
    auto where = TWhere::Before;
    // Text after the digits moves the section to After, so digits that follow it are a fault.
    auto piece = [&](TPiece added) {
        if (where == TWhere::In)
            where = TWhere::After;
        auto& pieces = where == TWhere::Before ? section.Prefix : section.Suffix;
        if (!added.Percent && !pieces.empty() && !pieces.back().Percent)
            pieces.back().Text += added.Text;
        else
            pieces.push_back(std::move(added));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            auto close = std::min(text.find(c, i + 1), text.size());
            piece({ std::string(text.substr(i + 1, close - i - 1)) });
            i = close;
            continue;
        }
        bool digit = c == '0' || c == '#';
        // A ',' is grouping only once digits have begun; before them it is plain text.
        if (digit || c == '.' || (c == ',' && where == TWhere::In)) {
            if (where == TWhere::After) {
                section.Fault = "digits stand on both sides of text";
                piece({ std::string(1, c) });
                continue;
            }
            where = TWhere::In;
            section.HasDigits = true;
            // A second point is shown as text.
            if (c == '.' && section.Point) {
                piece({ "." });
            } else if (c == '.') {
                section.Point = true;
            } else if (c == ',') {
                // A comma after the point does not group, and once set Grouped stays set.
                section.Grouped = section.Grouped || !section.Point;
            } else if (!section.Point) {
                ++section.WholePlaces;
                section.MinWhole += c == '0';
            } else {
                ++section.MaxFraction;
                if (c == '0')
                    section.MinFraction = section.MaxFraction;
            }
            continue;
        }
        // An exponent needs its sign and at least one zero: "E+00" gives two digits; "E+" alone
        // falls through and is shown as text. i = end - 1 resumes after the zeros.
        if ((c == 'E' || c == 'e') && where == TWhere::In && i + 1 < text.size()
            && (text[i + 1] == '+' || text[i + 1] == '-')) {
            auto end = std::min(text.find_first_not_of('0', i + 2), text.size());
            if (end > i + 2) {
                section.Scientific = true;
                section.ExponentLetter = c;
                section.ExponentSign = text[i + 1] == '+';
                section.ExponentDigits = static_cast<int>(end - i - 2);
                where = TWhere::After;
                i = end - 1;
                continue;
            }
        }
        if (c == '%') {
            section.Percent = true;
            piece({ {}, true });
            continue;
        }
        piece({ std::string(1, c) });
    }
    return section;
}

// The number as the section writes it: rounded, in its places.
struct TLaidOut {
    std::string Whole;
    std::string Fraction;
    int Exponent { 0 };
    bool Zero { true };
};

TLaidOut LayOut(const TSection& section, double magnitude)
{
    auto decimal = ShortestDecimal(magnitude);
    decimal.Negative = false;
    // Moving the point two places multiplies by 100 in decimal, with no double rounding: 0.125
    // becomes 12.5.
    if (section.Percent && !decimal.Digits.empty())
        decimal.PointAt += 2;
    TLaidOut laidOut;
    if (section.Scientific && !decimal.Digits.empty()) {
        // The point goes after places whole digits and the exponent takes the difference: 12345 by
        // "0.00E+00" has PointAt 5 and places 1, so exponent 4, and rounding to two places gives
        // 1.23E+04.
        int places = std::max(1, section.WholePlaces);
        laidOut.Exponent = decimal.PointAt - places;
        decimal.PointAt = places;
        RoundDecimal(decimal, section.MaxFraction);
        // Rounding can carry a new whole digit, 9.996 becoming 10.00; the point is moved back and
        // the exponent raised, giving 1.00E+01.
        if (decimal.PointAt > places) {
            decimal.PointAt = places;
            ++laidOut.Exponent;
        }
    } else {
        RoundDecimal(decimal, section.MaxFraction);
    }
    // Judged after rounding, so 0.004 by "0.00" counts as zero and can choose the zero section.
    laidOut.Zero = decimal.Digits.empty();
    laidOut.Whole = WholeDigits(decimal);
    // The scientific form shows at least one whole digit.
    int minWhole = section.Scientific ? std::max(1, section.MinWhole) : section.MinWhole;
    if (static_cast<int>(laidOut.Whole.size()) < minWhole)
        laidOut.Whole.insert(0, static_cast<std::size_t>(minWhole) - laidOut.Whole.size(), '0');
    laidOut.Fraction = FractionDigits(decimal, section.MaxFraction);
    // Fraction zeros past MinFraction are dropped: 1.5 by "0.0##" gives "500", then "5".
    while (static_cast<int>(laidOut.Fraction.size()) > section.MinFraction
        && laidOut.Fraction.back() == '0')
        laidOut.Fraction.pop_back();
    return laidOut;
}

void AppendPieces(
    std::string& text, const std::vector<TPiece>& pieces, const TFormatSettings& settings)
{
    for (const auto& piece : pieces)
        text += piece.Percent ? settings.PercentSign : piece.Text;
}

std::string Write(const TSection& section, const TLaidOut& laidOut, bool negativeSign,
    const TFormatSettings& settings)
{
    // The negative sign comes before the prefix text.
    std::string text = negativeSign ? settings.NegativeSign : std::string();
    AppendPieces(text, section.Prefix, settings);
    if (section.HasDigits) {
        // No grouping in the scientific form.
        AppendWholeDigits(text, laidOut.Whole, section.Grouped && !section.Scientific, settings);
        if (!laidOut.Fraction.empty()) {
            text += settings.DecimalSeparator;
            AppendDigits(text, laidOut.Fraction, settings);
        }
        if (section.Scientific) {
            text += section.ExponentLetter;
            // A negative exponent gets '-' in any case; '+' only for "E+".
            if (laidOut.Exponent < 0)
                text += '-';
            else if (section.ExponentSign)
                text += '+';
            AppendPaddedNumber(text, std::abs(laidOut.Exponent), section.ExponentDigits, settings);
        }
    }
    AppendPieces(text, section.Suffix, settings);
    return text;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& settings)
{
    // NaN and the infinities are handled before ShortestDecimal, which needs a finite value.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // The split's fault is ignored here; the sections it returns are used as they are.
    auto texts = SplitSections(pattern).Texts;
    double magnitude = std::fabs(value);
    std::size_t chosen = 0;
    bool negativeSign = false;
    // A negative value uses the second section, without its sign, when that section exists and is
    // not empty; otherwise the first one, with the sign.
    if (value < 0) {
        if (texts.size() > 1 && !texts[1].empty())
            chosen = 1;
        else
            negativeSign = true;
    }
    auto section = ReadSection(texts[chosen]);
    auto laidOut = LayOut(section, magnitude);
    // A value that rounds to zero loses its sign and, when the zero section differs from the
    // chosen one, is laid out again by it: -0.01 by "0.0;-0.0;nil" gives "nil". With one section,
    // -0.001 by "0.00" gives "0.00".
    if (laidOut.Zero) {
        negativeSign = false;
        if (std::size_t zero = texts.size() > 2 && !texts[2].empty() ? 2 : 0; zero != chosen) {
            section = ReadSection(texts[zero]);
            laidOut = LayOut(section, 0);
        }
    }
    return Write(section, laidOut, negativeSign, settings);
}

void CheckFloatFormat(std::string_view pattern)
{
    auto sections = SplitSections(pattern);
    auto fault = sections.Fault;
    // The first fault wins: the split's, then that of each section in order.
    for (auto text : sections.Texts) {
        if (fault.empty())
            fault = ReadSection(text).Fault;
    }
    if (!fault.empty())
        throw EConvertError(
            "'" + std::string(pattern) + "' is not a valid number format: " + fault);
}
