// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "db/FieldDefs.h"

std::string SizeFault(TFieldType type, long long size)
{
    if (type == TFieldType::ftString) {
        if (size >= 0 && size <= MaxStringSize)
            return {};
        return "has Size " + std::to_string(size) + "; a text takes 0 (no limit) to "
            + std::to_string(MaxStringSize) + " characters";
    }
    if (size == 0)
        return {};
    // A float from a decimal column keeps the column's scale there.
    if (type == TFieldType::ftFloat) {
        if (size > 0 && size <= MaxFloatDigits)
            return {};
        return "has Size " + std::to_string(size) + "; a float takes 0 to "
            + std::to_string(MaxFloatDigits) + " decimals";
    }
    return "has Size " + std::to_string(size) + ", but an " + std::string(FieldTypeName(type))
        + " takes none";
}
