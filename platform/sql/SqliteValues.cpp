// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// SQLite's own ways with SQL and values: its placeholders, its loose typing
// by column affinity, and date-times stored as texts or Julian day numbers
// to the millisecond, compared as its date functions read them.

#include "rtl/NumberText.h"
#include "sql/SqlDateTime.h"
#include "sql/SqlValues.h"
#include "sql/SqliteSession.h"

std::string TSqliteSession::Placeholder(std::size_t index) const
{
    return "?" + std::to_string(index);
}

// The tables are main's, whose bare names reach them.
std::string TSqliteSession::TableName(const TSqlTable& table) const
{
    return QuoteIdentifier(table.Name);
}

void TSqliteSession::Describe(const TSqlColumn& column, TSqlField& field) const
{
    field.Affinity = SqliteAffinity(column.TypeText);
}

// Texts in different forms and Julian day numbers of the same time are equal
// as julianday() reads them.
std::string TSqliteSession::CompareExpression(const TSqlField& field) const
{
    if (field.Kind == TFieldType::ftDateTime)
        return "CAST(round(julianday(" + field.Quoted + ") * 86400000) AS INTEGER)";
    return field.Quoted;
}

std::optional<bool> TSqliteSession::CellBoolean(const TSqlCell& cell) const
{
    if (cell.Kind == TSqlCell::TKind::Integer && (cell.Integer == 0 || cell.Integer == 1))
        return cell.Integer == 1;
    return std::nullopt;
}

double TSqliteSession::CellDateTime(
    const TSqlField& field, const TSqlCell& cell, std::string_view owner) const
{
    std::optional<std::int64_t> millis;
    if (cell.Kind == TSqlCell::TKind::Text)
        millis = SqliteTextMilliseconds(cell.Text);
    else if (cell.Kind == TSqlCell::TKind::Integer || cell.Kind == TSqlCell::TKind::Real)
        millis = SqliteNumberMilliseconds(
            cell.Kind == TSqlCell::TKind::Real ? cell.Real : static_cast<double>(cell.Integer));
    if (!millis || !TicksInRange(*millis, MillisecondsPerDay))
        RefuseValue(owner, field,
            "holds " + ShownCell(cell)
                + ", which is no date and time of the years 1 to 9999 in a form read here "
                  "(YYYY-MM-DD HH:MM:SS.SSS or a Julian day number)");
    return DateTimeOfTicks(*millis, MillisecondsPerDay);
}

void TSqliteSession::BindBoolean(bool value, TSqlParam& out) const
{
    out.Kind = TSqlParam::TKind::Integer;
    out.Integer = value ? 1 : 0;
}

// A date-time is written as a text to the millisecond, and compared as the
// Julian milliseconds of CompareExpression.
void TSqliteSession::BindDateTime(const TSqlField& field, double value, bool compare,
    std::string_view owner, TSqlParam& out) const
{
    const std::int64_t ticks = TicksOfDateTime(value, MillisecondsPerDay);
    if (!TicksInRange(ticks, MillisecondsPerDay))
        RefuseValue(
            owner, field, "is given " + ShortestPlainText(value) + ", outside the years 1 to 9999");
    if (compare) {
        out.Kind = TSqlParam::TKind::Integer;
        out.Integer = JulianMilliseconds(ticks);
        return;
    }
    const bool wholeDay = ticks % MillisecondsPerDay == 0;
    if (field.DateOnly && !wholeDay)
        RefuseValue(owner, field, "takes a date without a time of day");
    out.Kind = TSqlParam::TKind::Text;
    out.Text.assign(SqliteDateTimeText(ticks, field.DateOnly && wholeDay));
}

bool TSqliteSession::StoresAsSent(const TSqlField& field, const TSqlParam& bound,
    const TFieldValue& value, TFieldValue& scratch) const
{
    if (!SqliteStoresAsBound(field.Affinity, bound))
        return false;
    // The two texts a change binds need no reading: a text field's is the
    // value itself, which passed the checks that reading it makes, and a
    // date-time's reads back as the milliseconds it was written from; nor
    // do a blob's bytes.
    if ((bound.Kind == TSqlParam::TKind::Text && field.Kind == TFieldType::ftString)
        || bound.Kind == TSqlParam::TKind::Blob)
        return true;
    if (bound.Kind == TSqlParam::TKind::Text && field.Kind == TFieldType::ftDateTime) {
        const double written = DateTimeOfTicks(
            TicksOfDateTime(value.Number(), MillisecondsPerDay), MillisecondsPerDay);
        return TFieldValue(written).IsIdenticalTo(value);
    }
    TSqlCell cell;
    switch (bound.Kind) {
    case TSqlParam::TKind::Null:
        break;
    case TSqlParam::TKind::Integer:
        cell.Kind = TSqlCell::TKind::Integer;
        cell.Integer = bound.Integer;
        break;
    case TSqlParam::TKind::Real:
        cell.Kind = TSqlCell::TKind::Real;
        cell.Real = bound.Real;
        break;
    case TSqlParam::TKind::Text:
    case TSqlParam::TKind::Blob:
        cell.Kind = TSqlCell::TKind::Text;
        cell.Text = bound.Text;
        break;
    }
    try {
        ReadCell(*this, field, cell, scratch, {});
    } catch (const EDatabaseError&) {
        return false;
    }
    // A date-time rounded to the millisecond, or -0.0 written as 0, reads back otherwise.
    return scratch.IsIdenticalTo(value);
}
