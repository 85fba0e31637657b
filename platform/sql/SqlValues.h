// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// How each field kind's values are read from a database's results and bound
// to its statements, the database's own ways asked of its session. A value
// that its kind cannot hold exactly is refused, naming the field, rather
// than rounded.

#include "db/FieldType.h"
#include "sql/SqlField.h"
#include "sql/SqlSession.h"

#include <string>
#include <string_view>

// The field's value from one cell. Raises EDatabaseError, named after owner,
// for a value the kind cannot hold exactly.
void ReadCell(const TSqlSession& session, const TSqlField& field, const TSqlCell& cell,
    TFieldValue& out, std::string_view owner);
// Sets out to the bound value that stores value in the field's column; raises
// EDatabaseError, named after owner, for a value the column cannot take. Out
// is reused rather than returned, so that a text bound again keeps its buffer.
void WriteParam(const TSqlSession& session, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out);
// Sets out to the bound value that the session's CompareExpression equals
// while the column still holds value, a value read from it.
void CompareParam(const TSqlSession& session, const TSqlField& field, const TFieldValue& value,
    std::string_view owner, TSqlParam& out);

// For the sessions' own readings and bindings: refuses a value, naming the
// field; and a cell as messages show it.
[[noreturn]] void RefuseValue(
    std::string_view owner, const TSqlField& field, const std::string& what);
std::string ShownCell(const TSqlCell& cell);
