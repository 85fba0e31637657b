// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlValues.h"

#include "rtl/Exception.h"
#include "rtl/NumberText.h"
#include "rtl/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using TCellKind = TSqlCell::TKind;
using TParamKind = TSqlParam::TKind;

// The largest whole number a double, and so a field value, holds exactly
// along with all below it.
constexpr std::int64_t ExactLimit = std::int64_t { 1 } << 53;

// A text as a message quotes it, cut short when long.
std::string Shown(std::string_view text)
{
    constexpr std::size_t MaxShown = 40;
    // Text that is not valid UTF-8 is never echoed into a message. Past 40 code points it is cut
    // to the first 40, followed by "...".
    if (FindInvalidUtf8(text))
        return "a text that is not UTF-8";
    if (CodePointCount(text) > MaxShown)
        return "'" + std::string(FirstCodePoints(text, MaxShown)) + "...'";
    return "'" + std::string(text) + "'";
}

void ReadInteger(const TSqlSession& session, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner)
{
    // The session decides what counts as a whole number. A cell it will not read that way is
    // refused, not converted.
    auto value = session.CellInteger(cell);
    if (!value)
        RefuseValue(owner, field, "holds " + ShownCell(cell) + ", not a whole number");
    // An ftInteger field must fit a 32-bit int; the other whole-number kinds must fit ±2^53, since
    // the value is kept as a double. 3000000000 is refused for ftInteger but accepted for
    // ftLargeint.
    if (field.Kind == TFieldType::ftInteger) {
        if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
            RefuseValue(owner, field,
                "holds " + std::to_string(*value)
                    + ", outside the range of an integer field (-2147483648 to 2147483647)");
    } else if (*value < -ExactLimit || *value > ExactLimit) {
        RefuseValue(owner, field,
            "holds " + std::to_string(*value)
                + ", beyond the -9007199254740992 to 9007199254740992 that a field keeps exactly");
    }
    // The conversion is exact, because the range checks above keep the value within ±2^53.
    out = static_cast<double>(*value);
}

void ReadText(
    const TSqlField& field, const TSqlCell& cell, TFieldValue& out, std::string_view owner)
{
    // Only a text cell is taken; a numeric cell is refused rather than turned into its digits.
    if (cell.Kind != TCellKind::Text)
        RefuseValue(owner, field, "holds " + ShownCell(cell) + ", not a text");
    if (auto invalid = FindInvalidUtf8(cell.Text)) {
        char byte[8];
        // The offending byte is shown in hex, for example 0xC3, with its position counted from 1.
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(cell.Text[*invalid]));
        RefuseValue(owner, field,
            std::string("holds a text that is not UTF-8: byte ") + byte + " at position "
                + std::to_string(*invalid + 1));
    }
    // A text longer than its column's Size is read as it is: the Size limits
    // what is typed, not what the database already holds.
    out = cell.Text;
}

void ReadBytes(const TSqlSession& session, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner)
{
    // Scratch must outlive the view CellBytes returns, which may point into it; out is assigned
    // while scratch still exists.
    std::string scratch;
    auto bytes = session.CellBytes(cell, scratch);
    if (!bytes)
        RefuseValue(owner, field, "holds " + ShownCell(cell) + ", not binary data");
    out = *bytes;
}

// A decimal as sign, significant digits and the power of ten of the first
// of them, so that "12.50" and "1.25e+01" compare equal; none for a text
// that is no plain decimal.
struct TDecimalDigits {
    bool Negative { false };
    // The significant digits, with leading and trailing zeros stripped; empty for zero.
    std::string Digits;
    // The power of ten of the first digit: 125 gives 2, 0.05 gives -2.
    long Exponent { 0 };
    bool operator==(const TDecimalDigits&) const = default;
};

// "12.50" yields digits 1250 with beforePoint 2, trimmed to 125 with exponent 2-1+0 = 1.
// "1.25e+01" yields 125 with beforePoint 1, exponent 1-1+1 = 1. The two are equal.
std::optional<TDecimalDigits> DecimalDigitsOf(std::string_view text)
{
    TDecimalDigits decimal;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        decimal.Negative = text[at++] == '-';
    long beforePoint = 0;
    bool point = false;
    bool any = false;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        const char c = text[at];
        // Only the first point is accepted; a second one fails the digit test below and gives
        // none.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        any = true;
        // Leading zeros add no digit. After the point, each one moves the first digit a place
        // lower, so "0.05" ends with beforePoint -1 and exponent -2.
        if (decimal.Digits.empty() && c == '0') {
            if (point)
                --beforePoint;
            continue;
        }
        decimal.Digits += c;
        if (!point)
            ++beforePoint;
    }
    // A text with no digit at all, such as "", "-" or ".", is no decimal.
    if (!any)
        return std::nullopt;
    long exponent = 0;
    if (at < text.size()) {
        // The 'e' and an optional '+' are skipped, because from_chars reads a '-' but not a '+'.
        // The exponent must run to the end of the text.
        auto [end, error] = std::from_chars(
            text.data() + at + 1 + (text[at + 1] == '+'), text.data() + text.size(), exponent);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
    }
    while (!decimal.Digits.empty() && decimal.Digits.back() == '0')
        decimal.Digits.pop_back();
    // Zero in any spelling, signed or not, gives the default value, so every zero compares equal.
    if (decimal.Digits.empty())
        return TDecimalDigits {};
    decimal.Exponent = beforePoint - 1 + exponent;
    return decimal;
}

TDecimalDigits DecimalDigitsOf(double value)
{
    char text[32];
    // The scientific form gives the shortest digits that read back as the same double, for example
    // 12.5 becomes "1.25e+01". Callers pass only finite values, whose text parses.
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    return *DecimalDigitsOf(std::string_view(text, end));
}

void ReadReal(const TSqlSession& session, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner)
{
    auto value = session.CellReal(cell);
    if (!value)
        RefuseValue(owner, field, "holds " + ShownCell(cell) + ", not a number");
    // A decimal given as its text (PostgreSQL's numeric) must be the double's
    // own digits: one of more digits than a double carries is not rounded.
    if (field.Decimal && cell.Kind == TCellKind::Text && std::isfinite(*value)
        && DecimalDigitsOf(cell.Text) != DecimalDigitsOf(*value))
        RefuseValue(owner, field,
            "holds " + std::string(cell.Text)
                + ", more digits than a float field keeps (15 significant digits)");
    out = *value;
}

// A decimal column of declared digits would round what it cannot hold, so
// a number must fit them: at most Size digits after the point and Precision
// in all.
void CheckDecimalDigits(const TSqlField& field, double number, std::string_view owner)
{
    // Precision 0 means the column declares no digits, so any number passes.
    if (field.Precision == 0)
        return;
    const auto fault = "is given " + ShortestPlainText(number) + ", which its column ("
        + field.TypeText + ") cannot hold exactly";
    if (!std::isfinite(number))
        RefuseValue(owner, field, fault);
    const TDecimalDigits digits = DecimalDigitsOf(number);
    // Zero fits every declaration.
    if (digits.Digits.empty())
        return;
    const long size = static_cast<long>(digits.Digits.size());
    // For numeric(5,2), Precision 5 and Size 2: 123.45 has digits 12345 and exponent 2, giving 2
    // after and 3 before the point, which passes. 1234.5 needs 4 before the point, and 0.001 needs
    // 3 after, so both are refused.
    const long afterPoint = std::max(0L, size - 1 - digits.Exponent);
    const long beforePoint = std::max(0L, digits.Exponent + 1);
    if (afterPoint > field.Size || beforePoint > field.Precision - field.Size)
        RefuseValue(owner, field, fault);
}

void SetInteger(TSqlParam& out, std::int64_t value)
{
    out.Kind = TParamKind::Integer;
    out.Integer = value;
}

void SetReal(TSqlParam& out, double value)
{
    out.Kind = TParamKind::Real;
    out.Real = value;
}

// Assigned rather than made anew, so that a param used again keeps its buffer.
void SetText(TSqlParam& out, std::string_view text)
{
    out.Kind = TParamKind::Text;
    out.Text.assign(text);
}

std::string KindWord(TFieldType kind)
{
    switch (kind) {
    case TFieldType::ftString:
        return "a text";
    case TFieldType::ftBoolean:
        return "a yes/no value";
    case TFieldType::ftDateTime:
        return "a date and time";
    case TFieldType::ftBlob:
        return "binary data";
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftLargeint:
        break;
    }
    return "a number";
}

void BindWholeNumber(const TSqlField& field, double number, std::string_view owner, TSqlParam& out)
{
    const bool narrow = field.Kind == TFieldType::ftInteger;
    const double highest
        = narrow ? std::numeric_limits<std::int32_t>::max() : static_cast<double>(ExactLimit);
    const double lowest = narrow ? std::numeric_limits<std::int32_t>::min() : -highest;
    // Written as a negated range test so that NaN fails too; trunc refuses fractions, so 2.5 and
    // 1e16 (for a 64-bit field) are refused.
    if (!(number >= lowest && number <= highest) || std::trunc(number) != number)
        RefuseValue(owner, field,
            "is given " + ShortestPlainText(number) + ", which its column cannot hold");
    // The cast is exact, since the number is whole and within range.
    SetInteger(out, static_cast<std::int64_t>(number));
}

void BindText(const TSqlSession& session, const TSqlField& field, std::string_view text,
    std::string_view owner, TSqlParam& out)
{
    if (auto invalid = FindInvalidUtf8(text))
        RefuseValue(owner, field,
            "is given a text that is not UTF-8 at position " + std::to_string(*invalid + 1));
    // The byte length is tested first: a text with no more bytes than Size cannot have more code
    // points. With Size 3, "éé" has 4 bytes but 2 code points, and passes.
    if (field.Size > 0 && text.size() > static_cast<std::size_t>(field.Size)
        && CodePointCount(text) > static_cast<std::size_t>(field.Size))
        RefuseValue(owner, field,
            "takes at most " + std::to_string(field.Size) + " characters; " + Shown(text) + " has "
                + std::to_string(CodePointCount(text)));
    // The session's own refusal runs only after the encoding and length checks have passed.
    session.CheckText(field, text, owner);
    SetText(out, text);
}

void Bound(const TSqlSession& session, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, bool compare, TSqlParam& out)
{
    // A null binds as Null for every kind of field, before any kind check.
    if (value.IsNull()) {
        out.Kind = TParamKind::Null;
        return;
    }
    // A whole-number field binds a number here; a text given to one falls through to the kind
    // check below and is refused.
    if (field.WholeNumber && value.IsNumber())
        return BindWholeNumber(field, value.Number(), owner, out);
    const bool wantsText = field.Kind == TFieldType::ftString || field.Kind == TFieldType::ftBlob;
    // Strings and blobs take text; every other kind takes a number.
    if (value.IsText() != wantsText)
        RefuseValue(owner, field,
            std::string("is given ") + (value.IsText() ? "a text" : "a number") + ", not "
                + KindWord(field.Kind));
    switch (field.Kind) {
    case TFieldType::ftString:
        return BindText(session, field, value.Text(), owner, out);
    case TFieldType::ftBlob:
        out.Kind = TParamKind::Blob;
        out.Text.assign(value.Text());
        return;
    case TFieldType::ftBoolean: {
        const double number = value.Number();
        // Only exactly 0 or 1 is accepted; 0.5 and 2 are refused.
        if (number != 0 && number != 1)
            RefuseValue(owner, field,
                "is given " + ShortestPlainText(number) + ", not a yes/no value (1 or 0)");
        return session.BindBoolean(number != 0, out);
    }
    case TFieldType::ftDateTime: {
        const double number = value.Number();
        // Checked before the database's own reading, as a NaN or a huge
        // number has no ticks.
        if (!(std::fabs(number) < 3'000'000.0))
            RefuseValue(owner, field,
                "is given " + ShortestPlainText(number) + ", which is no date and time");
        return session.BindDateTime(field, number, compare, owner, out);
    }
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftLargeint:
        break;
    }
    // The whole-number kinds were bound above, so only a float is left.
    if (field.Decimal && !compare)
        CheckDecimalDigits(field, value.Number(), owner);
    SetReal(out, value.Number());
}

} // namespace

void RefuseValue(std::string_view owner, const TSqlField& field, const std::string& what)
{
    // The message reads "Field 'Name' " followed by what, raised under the owner's name.
    throw EDatabaseError(owner, "Field '" + field.Name + "' " + what);
}

std::string ShownCell(const TSqlCell& cell)
{
    switch (cell.Kind) {
    case TCellKind::Integer:
        return std::to_string(cell.Integer);
    case TCellKind::Real:
        return ShortestPlainText(cell.Real);
    case TCellKind::Text:
        return Shown(cell.Text);
    case TCellKind::Blob:
        return "bytes";
    case TCellKind::Null:
        break;
    }
    return "nothing";
}

void ReadCell(const TSqlSession& session, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner)
{
    // A null cell gives an empty value for every kind, before any kind check.
    if (cell.Kind == TCellKind::Null) {
        out = std::nullopt;
        return;
    }
    // A whole-number field is read as an integer whatever its kind.
    if (field.WholeNumber)
        return ReadInteger(session, field, cell, out, owner);
    switch (field.Kind) {
    case TFieldType::ftBoolean: {
        auto value = session.CellBoolean(cell);
        if (!value)
            RefuseValue(owner, field, "holds " + ShownCell(cell) + ", not a yes/no value (1 or 0)");
        // A yes/no value is kept as the number 1 or 0.
        out = *value ? 1 : 0;
        return;
    }
    case TFieldType::ftDateTime:
        out = session.CellDateTime(field, cell, owner);
        return;
    case TFieldType::ftString:
        return ReadText(field, cell, out, owner);
    case TFieldType::ftBlob:
        return ReadBytes(session, field, cell, out, owner);
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
        break;
    }
    // The whole-number kinds were read above, so only a float is left.
    ReadReal(session, field, cell, out, owner);
}

void WriteParam(const TSqlSession& session, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out)
{
    // For storing: the decimal-digit check applies, and BindDateTime is told compare is false.
    Bound(session, field, value, owner, false, out);
}

void CompareParam(const TSqlSession& session, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out)
{
    // For a WHERE comparison against CompareExpression: the decimal-digit check is skipped, and
    // BindDateTime is told compare is true.
    Bound(session, field, value, owner, true, out);
}
