// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "dbclient/ReconcileError.h"

#include <QString>
#include <QStringList>

// The fields that a refusal's words name, in the table's column order: a
// column's name standing as a word of its own ("Orders.Quantity",
// "column \"Quantity\""), as the database spells it.
QStringList NamedFields(const EReconcileError& error);

// What the user reads when the database refused an order's change itself (a
// constraint, a type) rather than meeting another user's: the fields its words
// name, the words, and that the change stays unsaved for the user to correct.
QString RefusalText(const EReconcileError& error);
