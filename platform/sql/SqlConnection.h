// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TSqlConnection, a component over one Qt SQL database connection.

#pragma once

#include "classes/Component.h"
#include "db/FieldType.h"

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

class TSqlSession;

/// One connection to a database through a Qt SQL driver: SQLite by default,
/// PostgreSQL, or any other driver installed. Each component has a Qt
/// connection of its own, removed when the component goes.
///
/// No password is ever a property: PostgreSQL takes it as libpq does, from
/// ~/.pgpass, the file PGPASSFILE names or a service file (ConnectOptions
/// "service=name"). What libpq reads is asked of libpq itself
/// (PQconninfoParse): ConnectOptions, as Qt hands them to it (each ';' a
/// blank), that hold a password in any form (a password or sslpassword
/// keyword, whatever blanks stand before '=', a dbname that is a URI with one,
/// a word of the server's options) are refused when set. A QPSQL DatabaseName
/// that is a URI (postgresql://, postgres://) or key=value text holding one,
/// or that libpq would take for such a string but cannot read, is refused at
/// the connect, as the driver may be set after it, before anything is opened
/// or any message names the database. Either refusal names the property and
/// never shows what it holds. A failed connect raises EDatabaseError "Name:
/// what the driver said (opening DRIVER database NAME)", which never shows
/// ConnectOptions.
///
/// PostgreSQL: a DatabaseName that is a URI or key=value text is an address
/// handed to libpq whole: every keyword libpq reads from it is honoured, and
/// messages name it by its dbname, host, port and service ("shop on /run/pg
/// port 5999"). HostName, Port, UserName and ConnectOptions go with it, but
/// one that gives what the address gives too (the host, the port, the user,
/// any keyword of the options) is refused at the connect rather than one of
/// them chosen; so is a value holding ';', which Qt's driver would make a
/// blank, or bytes that are not UTF-8.
///
/// SQLite: a DatabaseName whose file does not exist is refused rather than
/// made empty, unless CreateIfMissing is set; ":memory:" and "file:" URIs are
/// handed to SQLite as they are. ConnectOptions "QSQLITE_OPEN_READONLY" opens
/// the file read-only. "QSQLITE_BUSY_TIMEOUT" is refused at the connect:
/// LockTimeout says how long a statement waits for another connection's lock.
///
/// A statement that waits longer than LockTimeout for a lock another user
/// holds fails, saying so; Cancel stops the one running now. Either ends an
/// apply it was part of, with nothing of the apply standing. While a
/// statement runs, the program's wait hook (rtl/WaitHook.h) hears of it, so
/// that a window can show it is busy and offer to cancel.
class TSqlConnection : public TComponent {
public:
    /// Makes a connection that is not connected.
    explicit TSqlConnection(TComponent* owner);
    /// Disconnects, rolling back an apply still open, and removes its Qt connection.
    ~TSqlConnection() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The Qt SQL driver's name; "QSQLITE" by default.
    const std::string& DriverName() const { return m_driverName; }
    /// Sets the driver; only while not connected, as for each setting below.
    void SetDriverName(std::string_view driverName);
    /// The database: a file for SQLite, a database name or a libpq address for
    /// PostgreSQL; empty by default.
    const std::string& DatabaseName() const { return m_databaseName; }
    /// Sets the database; a PostgreSQL one that holds a password is refused at the connect.
    void SetDatabaseName(std::string_view databaseName);
    /// The server's host, or for PostgreSQL the folder of its unix socket; empty by default.
    const std::string& HostName() const { return m_hostName; }
    /// Sets the host.
    void SetHostName(std::string_view hostName);
    /// The server's port; 0, the default, lets the driver choose.
    int Port() const { return m_port; }
    /// Sets the port, 0 to 65535.
    void SetPort(int port);
    /// The user to connect as; empty by default.
    const std::string& UserName() const { return m_userName; }
    /// Sets the user.
    void SetUserName(std::string_view userName);
    /// The driver's own options, ";"-separated, as Qt's setConnectOptions takes them.
    const std::string& ConnectOptions() const { return m_connectOptions; }
    /// Sets the driver's options; ones that carry a password are refused.
    void SetConnectOptions(std::string_view connectOptions);
    /// Whether an SQLite file that does not exist is made; false by default.
    bool CreateIfMissing() const { return m_createIfMissing; }
    /// Lets connecting make a new, empty SQLite file, or not.
    void SetCreateIfMissing(bool createIfMissing);
    /// How long, in milliseconds, a statement waits for a lock that another
    /// user holds on what it needs before it fails; 5000 by default, 0 for
    /// not at all. PostgreSQL's lock_timeout; on SQLite the busy wait.
    int LockTimeout() const { return m_lockTimeout; }
    /// Sets the wait, 0 or more.
    void SetLockTimeout(int milliseconds);

    /// True while connected.
    bool Connected() const { return m_connected; }
    /// Connects or disconnects. In a layout, "Connected = True" connects once
    /// the layout is loaded.
    void SetConnected(bool connected);

    /// Runs one SQL statement of the program's own, with values bound to its
    /// placeholders (?1 ... for SQLite, $1 ... for PostgreSQL), and returns the
    /// number of rows it changed. Connects first when not connected. Only
    /// for SQLite and PostgreSQL connections.
    long long ExecSQL(std::string_view sql, std::span<const TFieldValue> params = {});

    /// Stops the statement running now, from any thread: it fails with
    /// "cancelled before it finished". Does nothing when none runs.
    void Cancel() noexcept;

    void Loaded() override;

private:
    friend class TSqlProvider;

    // The open connection's statements; connects first when not connected.
    TSqlSession& Session();
    void Connect();
    void Disconnect() noexcept;
    void CheckDisconnected(std::string_view property) const;
    // Whether DatabaseName is a PostgreSQL connection string, handed to libpq whole.
    bool IsPgAddress() const;
    // "QSQLITE database orders.db", as messages name what is opened.
    std::string Description() const;

    std::string m_driverName { "QSQLITE" };
    std::string m_databaseName;
    std::string m_hostName;
    int m_port { 0 };
    std::string m_userName;
    std::string m_connectOptions;
    bool m_createIfMissing { false };
    int m_lockTimeout { 5000 };
    bool m_connected { false };
    bool m_connectWhenLoaded { false };
    // The Qt connection's name, unique to this component.
    std::string m_qtName;
    std::unique_ptr<TSqlSession> m_session;
    // Keeps the session from going while another thread cancels its statement.
    std::mutex m_sessionLock;
};
