// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/ReconcileError.h"

#include "rtl/SameText.h"

#include <string>

std::size_t EReconcileError::ColumnIndex(std::string_view columnName) const
{
    for (std::size_t column = 0; column < m_columns.size(); ++column) {
        if (SameText(m_columns[column].Name, columnName))
            return column;
    }
    throw EDatabaseError("Field '" + std::string(columnName) + "' not found");
}

void EReconcileError::SetNewValue(std::string_view columnName, TFieldValue value)
{
    auto column = ColumnIndex(columnName);
    if (m_newValues.empty())
        throw EDatabaseError("A deleted record takes no new values");
    m_newValues[column] = std::move(value);
}
