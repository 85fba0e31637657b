// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The kinds of field, their names and the values fields hold.

#pragma once

#include <optional>
#include <string>
#include <string_view>

class TComponent;
class TField;

/// The kinds of value a table column holds. A new kind is its field class,
/// a row in FieldType.cpp's table and a row in the table packet's.
enum class TFieldType { ftInteger, ftFloat, ftDateTime };

/// The number of kinds, for tables kept in TFieldType's order.
inline constexpr int FieldTypeCount = static_cast<int>(TFieldType::ftDateTime) + 1;

/// The kind's name as a layout and an error message write it: "ftFloat".
std::string_view FieldTypeName(TFieldType type);
/// The kind a layout names, in any case; none for a name that is no kind's.
std::optional<TFieldType> FieldTypeNamed(std::string_view name);
/// Every kind's name, as an error message offers them: "ftInteger, ftFloat or ftDateTime".
std::string FieldTypeNames();
/// A new field of the kind's class, owned by owner; null for a value that is no kind.
TField* CreateField(TFieldType type, TComponent* owner);

/// A column's value in one record: empty, or a number. Every kind fits a double
/// exactly: a date-time is a day count and an integer has 32 bits.
using TFieldValue = std::optional<double>;
