// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class TSqlConnection;

// Points the connection at the database the program was started with: an
// SQLite file, a PostgreSQL URI ("postgresql://user@host:port/name", with
// "?host=/socket/folder" for a local socket) or a PostgreSQL service
// ("service=name"). Without one it is orders.sqlite in the user's data
// folder, made with a few orders the first time. Raises for an argument that
// is none of these.
void ConnectToOrders(TSqlConnection& connection, const QString& argument);
