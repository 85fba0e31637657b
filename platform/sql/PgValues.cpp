// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// PostgreSQL's own ways with SQL and values: numbered placeholders, tables
// in schemas, every value given as its text, yes/no as t and f, date-times
// to the microsecond, and texts that cannot hold a zero byte.

#include "rtl/HexDigit.h"
#include "rtl/NumberText.h"
#include "sql/PgSession.h"
#include "sql/SqlDateTime.h"
#include "sql/SqlValues.h"

#include <charconv>

namespace {

template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T value {};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string PgByteaText(std::string_view bytes)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + 2 * bytes.size());
    for (unsigned char byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    return text;
}

// A bytea comes in the hex output, PostgreSQL's default, or in the escape
// output that Qt's driver asks for on its connections: a backslash doubled,
// other bytes as three octal digits after one, printable ones as they are.
std::optional<std::string_view> TPgSession::CellBytes(
    const TSqlCell& cell, std::string& scratch) const
{
    if (cell.Kind != TSqlCell::TKind::Text)
        return std::nullopt;
    const std::string_view text = cell.Text;
    scratch.clear();
    if (text.starts_with("\\x")) {
        if (text.size() % 2 != 0)
            return std::nullopt;
        for (std::size_t at = 2; at < text.size(); at += 2) {
            const int high = HexDigit(text[at]);
            const int low = HexDigit(text[at + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            scratch += static_cast<char>(high << 4 | low);
        }
        return scratch;
    }
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            scratch += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\\') {
            scratch += '\\';
            ++at;
        } else if (at + 3 < text.size() && octal(text[at + 1]) && octal(text[at + 2])
            && octal(text[at + 3]) && text[at + 1] <= '3') {
            scratch += static_cast<char>(
                (text[at + 1] - '0') << 6 | (text[at + 2] - '0') << 3 | (text[at + 3] - '0'));
            at += 3;
        } else {
            return std::nullopt;
        }
    }
    return scratch;
}

std::string TPgSession::Placeholder(std::size_t index) const
{
    return "$" + std::to_string(index);
}

std::string TPgSession::TableName(const TSqlTable& table) const
{
    if (table.Schema.empty())
        return QuoteIdentifier(table.Name);
    return QuoteIdentifier(table.Schema) + "." + QuoteIdentifier(table.Name);
}

// A real is read widened to the double it is, which its text would round.
std::string TPgSession::SelectExpression(const TSqlField& field) const
{
    if (field.Single)
        return field.Quoted + "::pg_catalog.float8";
    return field.Quoted;
}

// json has no equality of its own, but keeps its text as it was given.
std::string TPgSession::CompareExpression(const TSqlField& field) const
{
    if (field.Unordered)
        return field.Quoted + "::pg_catalog.text";
    return field.Quoted;
}

std::optional<std::int64_t> TPgSession::CellInteger(const TSqlCell& cell) const
{
    if (cell.Kind == TSqlCell::TKind::Text)
        return ParseNumber<std::int64_t>(cell.Text);
    return TSqlSession::CellInteger(cell);
}

std::optional<double> TPgSession::CellReal(const TSqlCell& cell) const
{
    if (cell.Kind == TSqlCell::TKind::Text)
        return ParseNumber<double>(cell.Text);
    return TSqlSession::CellReal(cell);
}

std::optional<bool> TPgSession::CellBoolean(const TSqlCell& cell) const
{
    if (cell.Text == "t" || cell.Text == "f")
        return cell.Text == "t";
    return std::nullopt;
}

double TPgSession::CellDateTime(
    const TSqlField& field, const TSqlCell& cell, std::string_view owner) const
{
    auto micros = cell.Kind == TSqlCell::TKind::Text ? PgTextMicroseconds(cell.Text) : std::nullopt;
    if (!micros || !TicksInRange(*micros, MicrosecondsPerDay))
        RefuseValue(owner, field,
            "holds " + ShownCell(cell) + ", which is no date and time of the years 1 to 9999");
    auto value = DateTimeOfMicroseconds(*micros);
    if (!value)
        RefuseValue(owner, field,
            "holds " + ShownCell(cell)
                + ", a time finer than a date-time field keeps at that date");
    return *value;
}

void TPgSession::BindBoolean(bool value, TSqlParam& out) const
{
    out.Kind = TSqlParam::TKind::Text;
    out.Text.assign(value ? "t" : "f");
}

void TPgSession::BindDateTime(const TSqlField& field, double value, bool compare,
    std::string_view owner, TSqlParam& out) const
{
    const std::int64_t ticks = MicrosecondsOf(value);
    if (!TicksInRange(ticks, MicrosecondsPerDay))
        RefuseValue(
            owner, field, "is given " + ShortestPlainText(value) + ", outside the years 1 to 9999");
    if (field.DateOnly && !compare && ticks % MicrosecondsPerDay != 0)
        RefuseValue(owner, field, "takes a date without a time of day");
    out.Kind = TSqlParam::TKind::Text;
    out.Text.assign(PgDateTimeText(ticks, field.DateOnly));
}

void TPgSession::CheckText(
    const TSqlField& field, std::string_view text, std::string_view owner) const
{
    if (text.find('\0') != std::string_view::npos)
        RefuseValue(owner, field, std::string("is given ") + ZeroByteFault);
}
