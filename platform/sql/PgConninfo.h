// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// What libpq reads from a text that Qt's PostgreSQL driver hands to it, and
// whether that holds a password, asked of libpq itself (PQconninfoParse).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One keyword of a connection string with the value libpq read for it.
struct TPgKeyword {
    std::string Keyword;
    std::string Value;
};

// Whether libpq takes a database name for a connection string where it
// expands one: a URI (postgresql://, postgres://), or key=value text.
bool IsPgConnectionString(std::string_view text);
// The keywords that a connection string gives a value, in libpq's order,
// percent-encoding and quotes undone; none when libpq cannot read it.
std::optional<std::vector<TPgKeyword>> PgKeywords(std::string_view text);

// ConnectOptions as Qt's PostgreSQL driver hands them to libpq: each ';' a blank.
std::string PgDriverOptions(std::string_view options);

// Why ConnectOptions may not be given, read as Qt hands them to libpq (each
// ';' a blank), naming the property and never what it holds; empty where
// they may.
std::string PgOptionsRefusal(std::string_view options);
// The same for a PostgreSQL DatabaseName, which may be a URI or key=value text.
std::string PgDatabaseNameRefusal(std::string_view databaseName);
