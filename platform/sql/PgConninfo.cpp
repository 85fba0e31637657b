// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/PgConninfo.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

namespace {

// What a text libpq might be given holds, as far as passwords go.
enum class TPasswordRisk { None, Password, Unreadable };

// libpq's own blanks (isspace), which the server's options split at too, and
// the end of a C string, where libpq stops reading.
constexpr std::string_view Blanks { " \t\n\v\f\r\0", 7 };

// Deeper than any libpq, the server or a user nests connection strings.
constexpr int MaxNesting = 8;

using TConninfo = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

// The options libpq reads from text, a URI or key=value text, or none when it
// cannot read it whole. Its message is dropped: it may quote the text.
TConninfo ParseConninfo(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return { nullptr, &PQconninfoFree };
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(std::string(text).c_str(), &error);
    PQfreemem(error);
    return { options, &PQconninfoFree };
}

TPasswordRisk RiskOf(std::string_view text, bool isDatabase, int depth);

// The risk of the parts of text between separators, each read on its own.
TPasswordRisk RiskOfParts(std::string_view text, std::string_view separators, int depth)
{
    if (text.find_first_of(separators) == std::string_view::npos)
        return TPasswordRisk::None;
    while (!text.empty()) {
        const auto end = text.find_first_of(separators);
        if (auto risk = RiskOf(text.substr(0, end), false, depth + 1); risk != TPasswordRisk::None)
            return risk;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return TPasswordRisk::None;
}

// Whether libpq, reading text as a connection string, finds a password in it
// (an option it marks as one to hide: password, sslpassword), or in a value
// that is one in turn: a dbname that is a URI, a word of the server's
// options. Qt's driver hands a DatabaseName to libpq as a dbname, which
// PQconnectdb sends to the server as it is, and a server that has no such
// database repeats it, in its refusal and its log: so a database name that
// libpq would take for a connection string but cannot read is refused too.
TPasswordRisk RiskOf(std::string_view text, bool isDatabase, int depth)
{
    if (text.empty())
        return TPasswordRisk::None;
    if (depth > MaxNesting)
        return TPasswordRisk::Unreadable;
    const TConninfo options = ParseConninfo(text);
    if (!options) {
        if (isDatabase && IsPgConnectionString(text))
            return TPasswordRisk::Unreadable;
        return RiskOfParts(text, Blanks, depth);
    }
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (!option->val || !*option->val)
            continue;
        if (option->dispchar && option->dispchar[0] == '*')
            return TPasswordRisk::Password;
        const bool isDbname = std::string_view(option->keyword) == "dbname";
        if (auto risk = RiskOf(option->val, isDbname, depth + 1); risk != TPasswordRisk::None)
            return risk;
    }
    return TPasswordRisk::None;
}

// ConnectOptions as Qt's PostgreSQL driver hands them to libpq, and each
// option on its own, as other drivers read them.
TPasswordRisk OptionsRisk(std::string_view options)
{
    if (auto risk = RiskOf(PgDriverOptions(options), false, 0); risk != TPasswordRisk::None)
        return risk;
    return RiskOfParts(options, ";", 0);
}

// Why a property is refused, naming it and never showing what it holds.
std::string Refusal(std::string_view property, TPasswordRisk risk)
{
    if (risk == TPasswordRisk::Password)
        return std::string(property)
            + " may not hold a password; PostgreSQL reads it from ~/.pgpass, the file "
              "PGPASSFILE names, or a service file";
    return std::string(property)
        + " may not hold a connection string that libpq cannot read: it could hide a password";
}

} // namespace

// libpq's own test (recognized_connection_string): a URI prefix, or an '='.
bool IsPgConnectionString(std::string_view text)
{
    return text.starts_with("postgresql://") || text.starts_with("postgres://")
        || text.find('=') != std::string_view::npos;
}

std::string PgDriverOptions(std::string_view options)
{
    std::string conninfo(options);
    std::ranges::replace(conninfo, ';', ' ');
    return conninfo;
}

std::optional<std::vector<TPgKeyword>> PgKeywords(std::string_view text)
{
    const TConninfo options = ParseConninfo(text);
    if (!options)
        return std::nullopt;
    std::vector<TPgKeyword> keywords;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (option->val && *option->val)
            keywords.push_back({ option->keyword, option->val });
    }
    return keywords;
}

std::string PgOptionsRefusal(std::string_view options)
{
    const TPasswordRisk risk = OptionsRisk(options);
    return risk == TPasswordRisk::None ? std::string() : Refusal("ConnectOptions", risk);
}

std::string PgDatabaseNameRefusal(std::string_view databaseName)
{
    const TPasswordRisk risk = RiskOf(databaseName, true, 0);
    return risk == TPasswordRisk::None ? std::string() : Refusal("DatabaseName", risk);
}
