// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqliteStorage.h"

#include "rtl/LowerAscii.h"

#include <cmath>

bool IsSqliteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text might be a number that a numeric affinity converts: a
// sign, digits and points, an exponent, blanks around. Wider than what SQLite
// reads as a number, never narrower; "2024-05-06" and "inf" stay texts.
bool MayReadAsNumber(std::string_view text)
{
    std::size_t at = 0;
    const std::size_t end = text.size();
    auto skip = [&](auto accepts) {
        while (at < end && accepts(text[at]))
            ++at;
    };
    auto sign = [&] {
        if (at < end && (text[at] == '+' || text[at] == '-'))
            ++at;
    };
    skip(IsSqliteSpace);
    sign();
    skip([](char c) { return IsDigit(c) || c == '.'; });
    if (at < end && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        sign();
        skip(IsDigit);
    }
    skip(IsSqliteSpace);
    return at == end;
}

} // namespace

TSqliteAffinity SqliteAffinity(std::string_view declared)
{
    const std::string type = LowerAscii(declared);
    auto has = [&](std::string_view part) { return type.find(part) != std::string::npos; };
    if (has("int"))
        return TSqliteAffinity::Integer;
    if (has("char") || has("clob") || has("text"))
        return TSqliteAffinity::Text;
    if (has("blob") || type.empty())
        return TSqliteAffinity::Blob;
    if (has("real") || has("floa") || has("doub"))
        return TSqliteAffinity::Real;
    return TSqliteAffinity::Numeric;
}

bool SqliteStoresAsBound(TSqliteAffinity affinity, const TSqlParam& bound)
{
    switch (bound.Kind) {
    case TSqlParam::TKind::Integer:
        // A REAL column keeps it as a float, a TEXT one as its digits.
        return affinity == TSqliteAffinity::Integer || affinity == TSqliteAffinity::Numeric;
    case TSqlParam::TKind::Real:
        // An INTEGER or NUMERIC column keeps a whole number as an integer.
        return affinity == TSqliteAffinity::Real && !std::isnan(bound.Real)
            && !(bound.Real == 0 && std::signbit(bound.Real));
    case TSqlParam::TKind::Text:
        return affinity == TSqliteAffinity::Text || !MayReadAsNumber(bound.Text);
    case TSqlParam::TKind::Blob:
        // No affinity converts a blob.
        return true;
    case TSqlParam::TKind::Null:
        break;
    }
    return false;
}
