// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// Whether a text that Qt's PostgreSQL driver hands to libpq holds a password,
// asked of libpq itself, which reads it (PQconninfoParse).

#include <string>
#include <string_view>

// Why ConnectOptions may not be given, read as Qt hands them to libpq (each
// ';' a blank), naming the property and never what it holds; empty where
// they may.
std::string PgOptionsRefusal(std::string_view options);
// The same for a PostgreSQL DatabaseName, which may be a URI or key=value text.
std::string PgDatabaseNameRefusal(std::string_view databaseName);
