// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlValues.h"

#include "rtl/Exception.h"
#include "rtl/Utf8.h"
#include "sql/SqlDateTime.h"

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

std::string NumberText(double value)
{
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A text as a message quotes it, cut short when long.
std::string Shown(std::string_view text)
{
    constexpr std::size_t MaxShown = 40;
    if (FindInvalidUtf8(text))
        return "a text that is not UTF-8";
    if (CodePointCount(text) > MaxShown)
        return "'" + std::string(FirstCodePoints(text, MaxShown)) + "...'";
    return "'" + std::string(text) + "'";
}

std::string ShownCell(const TSqlCell& cell)
{
    switch (cell.Kind) {
    case TCellKind::Integer:
        return std::to_string(cell.Integer);
    case TCellKind::Real:
        return NumberText(cell.Real);
    case TCellKind::Text:
        return Shown(cell.Text);
    case TCellKind::Blob:
        return "bytes";
    case TCellKind::Null:
        break;
    }
    return "nothing";
}

[[noreturn]] void Refuse(std::string_view owner, const TSqlField& field, const std::string& what)
{
    throw EDatabaseError(owner, "Field '" + field.Name + "' " + what);
}

template <class T> std::optional<T> ParseWhole(std::string_view text)
{
    T value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> CellInteger(TSqlDialect dialect, const TSqlCell& cell)
{
    if (cell.Kind == TCellKind::Integer)
        return cell.Integer;
    if (dialect == TSqlDialect::PostgreSQL && cell.Kind == TCellKind::Text)
        return ParseWhole<std::int64_t>(cell.Text);
    return std::nullopt;
}

std::optional<double> CellReal(TSqlDialect dialect, const TSqlCell& cell)
{
    if (cell.Kind == TCellKind::Real)
        return cell.Real;
    if (cell.Kind == TCellKind::Integer && cell.Integer >= -ExactLimit
        && cell.Integer <= ExactLimit)
        return static_cast<double>(cell.Integer);
    if (dialect == TSqlDialect::PostgreSQL && cell.Kind == TCellKind::Text) {
        double value = 0;
        auto [end, error]
            = std::from_chars(cell.Text.data(), cell.Text.data() + cell.Text.size(), value);
        if (error == std::errc() && end == cell.Text.data() + cell.Text.size())
            return value;
    }
    return std::nullopt;
}

void ReadInteger(TSqlDialect dialect, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner)
{
    auto value = CellInteger(dialect, cell);
    if (!value)
        Refuse(owner, field, "holds " + ShownCell(cell) + ", not a whole number");
    if (field.Kind == TFieldType::ftInteger) {
        if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
            Refuse(owner, field,
                "holds " + std::to_string(*value)
                    + ", outside the range of an integer field (-2147483648 to 2147483647)");
    } else if (*value < -ExactLimit || *value > ExactLimit) {
        Refuse(owner, field,
            "holds " + std::to_string(*value)
                + ", beyond the -9007199254740992 to 9007199254740992 that a field keeps exactly");
    }
    out = static_cast<double>(*value);
}

void ReadDateTime(TSqlDialect dialect, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner)
{
    if (dialect == TSqlDialect::SQLite) {
        std::optional<std::int64_t> millis;
        if (cell.Kind == TCellKind::Text)
            millis = SqliteTextMilliseconds(cell.Text);
        else if (cell.Kind == TCellKind::Integer || cell.Kind == TCellKind::Real)
            millis = SqliteNumberMilliseconds(
                cell.Kind == TCellKind::Real ? cell.Real : static_cast<double>(cell.Integer));
        if (!millis || !TicksInRange(*millis, MillisecondsPerDay))
            Refuse(owner, field,
                "holds " + ShownCell(cell)
                    + ", which is no date and time of the years 1 to 9999 in a form read here "
                      "(YYYY-MM-DD HH:MM:SS.SSS or a Julian day number)");
        out = DateTimeOfTicks(*millis, MillisecondsPerDay);
        return;
    }
    auto micros = cell.Kind == TCellKind::Text ? PgTextMicroseconds(cell.Text) : std::nullopt;
    if (!micros || !TicksInRange(*micros, MicrosecondsPerDay))
        Refuse(owner, field,
            "holds " + ShownCell(cell) + ", which is no date and time of the years 1 to 9999");
    auto value = DateTimeOfMicroseconds(*micros);
    if (!value)
        Refuse(owner, field,
            "holds " + ShownCell(cell)
                + ", a time finer than a date-time field keeps at that date");
    out = *value;
}

void ReadText(
    const TSqlField& field, const TSqlCell& cell, TFieldValue& out, std::string_view owner)
{
    if (cell.Kind != TCellKind::Text)
        Refuse(owner, field, "holds " + ShownCell(cell) + ", not a text");
    if (auto invalid = FindInvalidUtf8(cell.Text)) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(cell.Text[*invalid]));
        Refuse(owner, field,
            std::string("holds a text that is not UTF-8: byte ") + byte + " at position "
                + std::to_string(*invalid + 1));
    }
    // No character takes less than a byte, so a short text needs no counting.
    if (field.Size > 0 && cell.Text.size() > static_cast<std::size_t>(field.Size)) {
        if (auto length = CodePointCount(cell.Text); length > static_cast<std::size_t>(field.Size))
            Refuse(owner, field,
                "holds " + Shown(cell.Text) + ", a text of " + std::to_string(length)
                    + " characters; its column (" + field.TypeText + ") takes at most "
                    + std::to_string(field.Size));
    }
    out = cell.Text;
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
    default:
        return "a number";
    }
}

void Bound(TSqlDialect dialect, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, bool compare, TSqlParam& out)
{
    if (value.IsNull()) {
        out.Kind = TParamKind::Null;
        return;
    }
    if (field.WholeNumber && value.IsNumber()) {
        const double number = value.Number();
        const bool narrow = field.Kind == TFieldType::ftInteger;
        const double highest = narrow ? 2147483647.0 : 9007199254740992.0;
        const double lowest = narrow ? -2147483648.0 : -highest;
        if (!(number >= lowest && number <= highest) || std::trunc(number) != number)
            Refuse(
                owner, field, "is given " + NumberText(number) + ", which its column cannot hold");
        return SetInteger(out, static_cast<std::int64_t>(number));
    }
    const bool wantsText = field.Kind == TFieldType::ftString;
    if (value.IsText() != wantsText)
        Refuse(owner, field,
            std::string("is given ") + (value.IsText() ? "a text" : "a number") + ", not "
                + KindWord(field.Kind));
    switch (field.Kind) {
    case TFieldType::ftString: {
        const std::string_view text = value.Text();
        if (auto invalid = FindInvalidUtf8(text))
            Refuse(owner, field,
                "is given a text that is not UTF-8 at position " + std::to_string(*invalid + 1));
        if (field.Size > 0 && text.size() > static_cast<std::size_t>(field.Size)
            && CodePointCount(text) > static_cast<std::size_t>(field.Size))
            Refuse(owner, field,
                "takes at most " + std::to_string(field.Size) + " characters; " + Shown(text)
                    + " has " + std::to_string(CodePointCount(text)));
        if (dialect == TSqlDialect::PostgreSQL && text.find('\0') != std::string_view::npos)
            Refuse(owner, field, "is given a text with a zero byte, which PostgreSQL cannot store");
        return SetText(out, text);
    }
    case TFieldType::ftBoolean: {
        const double number = value.Number();
        if (number != 0 && number != 1)
            Refuse(
                owner, field, "is given " + NumberText(number) + ", not a yes/no value (1 or 0)");
        if (dialect == TSqlDialect::PostgreSQL)
            return SetText(out, number != 0 ? "t" : "f");
        return SetInteger(out, number != 0 ? 1 : 0);
    }
    case TFieldType::ftDateTime: {
        const double number = value.Number();
        const std::int64_t perDay
            = dialect == TSqlDialect::SQLite ? MillisecondsPerDay : MicrosecondsPerDay;
        // Checked before converting, as a NaN or a huge number has no ticks.
        if (!(std::fabs(number) < 3'000'000.0))
            Refuse(owner, field, "is given " + NumberText(number) + ", which is no date and time");
        const std::int64_t ticks = dialect == TSqlDialect::SQLite
            ? TicksOfDateTime(number, MillisecondsPerDay)
            : MicrosecondsOf(number);
        if (!TicksInRange(ticks, perDay))
            Refuse(
                owner, field, "is given " + NumberText(number) + ", outside the years 1 to 9999");
        if (dialect == TSqlDialect::SQLite && compare)
            return SetInteger(out, JulianMilliseconds(ticks));
        if (field.DateOnly && !compare && ticks % perDay != 0)
            Refuse(owner, field, "takes a date without a time of day");
        if (dialect == TSqlDialect::SQLite)
            return SetText(out, SqliteDateTimeText(ticks, field.DateOnly && ticks % perDay == 0));
        return SetText(out, PgDateTimeText(ticks, field.DateOnly));
    }
    default:
        break;
    }
    SetReal(out, value.Number());
}

} // namespace

std::string SelectExpression(TSqlDialect dialect, const TSqlField& field)
{
    if (dialect == TSqlDialect::PostgreSQL && field.Single)
        return field.Quoted + "::pg_catalog.float8";
    return field.Quoted;
}

std::string CompareExpression(TSqlDialect dialect, const TSqlField& field)
{
    if (dialect == TSqlDialect::SQLite && field.Kind == TFieldType::ftDateTime)
        return "CAST(round(julianday(" + field.Quoted + ") * 86400000) AS INTEGER)";
    return field.Quoted;
}

void ReadCell(TSqlDialect dialect, const TSqlField& field, const TSqlCell& cell, TFieldValue& out,
    std::string_view owner)
{
    if (cell.Kind == TCellKind::Null) {
        out = std::nullopt;
        return;
    }
    if (field.WholeNumber)
        return ReadInteger(dialect, field, cell, out, owner);
    switch (field.Kind) {
    case TFieldType::ftBoolean: {
        std::optional<bool> value;
        if (dialect == TSqlDialect::SQLite && cell.Kind == TCellKind::Integer
            && (cell.Integer == 0 || cell.Integer == 1))
            value = cell.Integer == 1;
        else if (dialect == TSqlDialect::PostgreSQL && (cell.Text == "t" || cell.Text == "f"))
            value = cell.Text == "t";
        if (!value)
            Refuse(owner, field, "holds " + ShownCell(cell) + ", not a yes/no value (1 or 0)");
        out = *value ? 1 : 0;
        return;
    }
    case TFieldType::ftDateTime:
        return ReadDateTime(dialect, field, cell, out, owner);
    case TFieldType::ftString:
        return ReadText(field, cell, out, owner);
    default:
        break;
    }
    // The whole-number kinds come first, so only a float is left.
    auto value = CellReal(dialect, cell);
    if (!value)
        Refuse(owner, field, "holds " + ShownCell(cell) + ", not a number");
    out = *value;
}

bool SqliteReadsBack(
    const TSqlField& field, const TSqlParam& stored, const TFieldValue& value, TFieldValue& scratch)
{
    // The two texts a change binds need no reading: a text field's is the
    // value itself, which passed the checks that reading it makes, and a
    // date-time's reads back as the milliseconds it was written from.
    if (stored.Kind == TParamKind::Text && field.Kind == TFieldType::ftString)
        return true;
    if (stored.Kind == TParamKind::Text && field.Kind == TFieldType::ftDateTime) {
        const double written = DateTimeOfTicks(
            TicksOfDateTime(value.Number(), MillisecondsPerDay), MillisecondsPerDay);
        return TFieldValue(written).IsIdenticalTo(value);
    }
    TSqlCell cell;
    switch (stored.Kind) {
    case TParamKind::Null:
        break;
    case TParamKind::Integer:
        cell.Kind = TCellKind::Integer;
        cell.Integer = stored.Integer;
        break;
    case TParamKind::Real:
        cell.Kind = TCellKind::Real;
        cell.Real = stored.Real;
        break;
    case TParamKind::Text:
        cell.Kind = TCellKind::Text;
        cell.Text = stored.Text;
        break;
    }
    try {
        ReadCell(TSqlDialect::SQLite, field, cell, scratch, {});
    } catch (const EDatabaseError&) {
        return false;
    }
    // A date-time rounded to the millisecond, or -0.0 written as 0, reads back otherwise.
    return scratch.IsIdenticalTo(value);
}

void WriteParam(TSqlDialect dialect, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out)
{
    Bound(dialect, field, value, owner, false, out);
}

void CompareParam(TSqlDialect dialect, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out)
{
    Bound(dialect, field, value, owner, true, out);
}
