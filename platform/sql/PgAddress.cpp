// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/PgAddress.h"

#include "rtl/Utf8.h"
#include "sql/PgConninfo.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// libpq's quoting of a value in key=value text: within single quotes, a
// backslash before a quote or a backslash.
std::string Quoted(std::string_view value)
{
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

struct TProperty {
    std::string_view Name;
    std::string_view Keyword;
    bool Set;
};

std::string Clash(std::string_view property, std::string_view keyword)
{
    return "DatabaseName and " + std::string(property) + " both give the " + std::string(keyword)
        + "; give it in one of them";
}

} // namespace

TPgAddress PgAddress(const TPgConnectSettings& settings)
{
    const auto keywords = PgKeywords(settings.DatabaseName);
    if (!keywords)
        return { "DatabaseName is no connection string that libpq can read", {} };
    const std::array properties {
        TProperty { "HostName", "host", !settings.HostName.empty() },
        TProperty { "Port", "port", settings.Port != 0 },
        TProperty { "UserName", "user", !settings.UserName.empty() },
    };
    // None when libpq cannot read the options, which it says at the connect.
    const std::vector<TPgKeyword> options
        = PgKeywords(PgDriverOptions(settings.ConnectOptions)).value_or(std::vector<TPgKeyword> {});
    std::string conninfo;
    for (const auto& [keyword, value] : *keywords) {
        for (const auto& property : properties) {
            if (property.Set && property.Keyword == keyword)
                return { Clash(property.Name, keyword), {} };
        }
        if (std::ranges::find(options, keyword, &TPgKeyword::Keyword) != options.end())
            return { Clash("ConnectOptions", keyword), {} };
        // The driver turns every ';' of its options into a blank, and reads
        // them as UTF-8: a value either would change is not sent changed.
        if (value.find(';') != std::string::npos)
            return { "DatabaseName's " + keyword
                    + " may not hold ';', which Qt's PostgreSQL driver hands to libpq as a blank",
                {} };
        if (FindInvalidUtf8(value))
            return { "DatabaseName's " + keyword + " is not UTF-8 text", {} };
        if (!conninfo.empty())
            conninfo += ' ';
        conninfo += keyword + '=' + Quoted(value);
    }
    if (!settings.ConnectOptions.empty())
        conninfo += (conninfo.empty() ? "" : ";") + std::string(settings.ConnectOptions);
    return { {}, conninfo };
}

std::string PgAddressName(std::string_view databaseName)
{
    // The parts that say which database, each with the words before it.
    constexpr std::pair<std::string_view, std::string_view> Parts[] { { "dbname", "" },
        { "host", "on " }, { "port", "port " }, { "service", "of service " } };
    // Only called on a name libpq reads: one it cannot is refused first.
    const auto keywords = PgKeywords(databaseName).value_or(std::vector<TPgKeyword> {});
    std::string name;
    for (const auto& [keyword, words] : Parts) {
        auto found = std::ranges::find(keywords, keyword, &TPgKeyword::Keyword);
        if (found == keywords.end())
            continue;
        if (!name.empty())
            name += ' ';
        name += std::string(words) + found->Value;
    }
    return name.empty() ? "of libpq's defaults" : name;
}
