// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "classes/ClassInfo.h"

// A grid's Columns as a layout writes them: an item list of columns, each
// with FieldName, Title, Width, Visible, ReadOnly and Alignment.
TPropertyInfo GridColumnsProperty();
