// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "dbclient/Provider.h"
#include "dbclient/ReconcileError.h"

class QWidget;

// Shows an order that another user changed since it was read, field by field:
// the user's values, the values as read, and the database's now. The user
// keeps theirs (written over the other user's), takes the database's, or
// skips it, which keeps the change to save later; closing the box skips too.
TReconcileAction AskAboutConflict(const EReconcileError& error, TUpdateKind kind, QWidget* parent);
