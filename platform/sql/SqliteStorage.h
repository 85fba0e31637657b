// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// What SQLite makes of a value bound into a column: its declared type gives
// the column an affinity, by which SQLite may store the value converted.

#include "sql/SqlSession.h"

#include <string_view>

enum class TSqliteAffinity : unsigned char { Text, Numeric, Integer, Real, Blob };

// The characters SQLite takes for white space, in SQL text and around a number.
bool IsSqliteSpace(char c);

// The affinity of a column of that declared type, by SQLite's rules.
TSqliteAffinity SqliteAffinity(std::string_view declared);

// Whether a column of that affinity stores bound as it is: not converted by
// the affinity, nor replaced (a NaN by NULL, -0.0 by 0.0, a NULL by a
// column's default under NOT NULL ON CONFLICT REPLACE).
bool SqliteStoresAsBound(TSqliteAffinity affinity, const TSqlParam& bound);
