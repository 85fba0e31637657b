#pragma once

#include <optional>
#include <string_view>

// The kinds of value a table column holds.
enum class TFieldType { ftInteger, ftFloat, ftDateTime };

// The kind's name as a layout and an error message write it: "ftFloat".
std::string_view FieldTypeName(TFieldType type);

// A column's value in one record: empty, or a number. Every kind fits a double
// exactly: a date-time is a day count and an integer has 32 bits.
using TFieldValue = std::optional<double>;
