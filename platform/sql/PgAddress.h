// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A PostgreSQL DatabaseName that is a connection string (a URI or key=value
// text), handed to libpq whole. Qt's driver quotes a DatabaseName as libpq's
// dbname, which PQconnectdb never reads as a connection string, and so it
// would drop every other part of the address. Instead the address's keywords,
// as libpq reads them, go to the driver as its options, each value quoted.

#include <string>
#include <string_view>

// What a connection holds for the driver to open.
struct TPgConnectSettings {
    std::string_view DatabaseName;
    std::string_view HostName;
    int Port;
    std::string_view UserName;
    std::string_view ConnectOptions;
};

// What the driver is handed for an address, or why it cannot be.
struct TPgAddress {
    // Why not, naming the properties and keyword and never a value; empty when it can.
    std::string Refusal;
    // The driver's options, to go with no DatabaseName: the address's
    // keywords, then ConnectOptions as they are.
    std::string Options;
};

// The address in settings.DatabaseName, which holds no password. A keyword
// the address gives that HostName, Port, UserName or ConnectOptions give too
// is refused, as is a value the driver would change on its way to libpq.
TPgAddress PgAddress(const TPgConnectSettings& settings);

// An address as messages name it, from what libpq reads of it: "shop on
// /run/pg port 5999", "of service orders".
std::string PgAddressName(std::string_view databaseName);
