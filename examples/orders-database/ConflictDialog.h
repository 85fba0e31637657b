// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "dbclient/Provider.h"
#include "dbclient/ReconcileError.h"

#include <QDialog>

// Asks what to do with an order that another user changed or deleted since it
// was read. It shows the order field by field (the user's values, the values
// as read, the database's now), says which of the two happened, and offers
// only the choices that apply: keep mine (written over the other user's
// record), take theirs (or, for a deleted order, remove it here too), or skip,
// which keeps the change to save later. Skip is the default: Return and
// Escape skip, as does closing the box, unless the user has moved the focus
// to another button, which Return then presses.
class TConflictDialog : public QDialog {
public:
    TConflictDialog(const EReconcileError& error, TUpdateKind kind, QWidget* parent);

    // What the user chose; raSkip until then.
    TReconcileAction Action() const { return m_action; }

private:
    TReconcileAction m_action { TReconcileAction::raSkip };
};

// Shows the box, modal over parent, and returns what the user chose.
TReconcileAction AskAboutConflict(const EReconcileError& error, TUpdateKind kind, QWidget* parent);
