// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlConnection.h"

#include "classes/Published.h"
#include "rtl/TrimBlanks.h"
#include "sql/PgAddress.h"
#include "sql/PgConninfo.h"
#include "sql/PgSession.h"
#include "sql/SqliteSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <atomic>
#include <cmath>

namespace {

// Numbers each component's Qt connection name; being atomic, components made at once on different
// threads still get distinct numbers.
std::atomic<unsigned> g_connections { 0 };

// The length is passed explicitly, so the view need not end in a NUL and no byte past its end is
// read.
QString ToQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether an option of options, split at ';' and trimmed as Qt's QSQLITE
// reads them, is one that matches.
template <class Matches> bool AnyOption(std::string_view options, Matches matches)
{
    // Each pass tests the text up to the next ';', or the rest when there is none, and then drops
    // it with its ';'. For example, "a;;b" tests "a", "" and "b". Empty options test nothing and
    // give false.
    while (!options.empty()) {
        auto end = options.find(';');
        if (matches(TrimBlanks(options.substr(0, end))))
            return true;
        if (end == std::string_view::npos)
            break;
        options.remove_prefix(end + 1);
    }
    return false;
}

// Exact match after trimming, so "x; QSQLITE_OPEN_URI " holds QSQLITE_OPEN_URI.
bool HasOption(std::string_view options, std::string_view option)
{
    return AnyOption(options, [&](std::string_view given) { return given == option; });
}

// Whether an option starts with key, as Qt reads one that takes a value.
bool HasOptionKey(std::string_view options, std::string_view key)
{
    // A prefix match, so "QSQLITE_BUSY_TIMEOUT=100" counts as the key QSQLITE_BUSY_TIMEOUT.
    return AnyOption(options, [&](std::string_view given) { return given.starts_with(key); });
}

// What a driver's message says, on one line.
std::string OneLine(const QString& text)
{
    // simplified() turns every run of blanks and line breaks into one space and trims both ends.
    return text.simplified().toStdString();
}

// A value of the program's own SQL: a whole number as an integer, another as
// a real, a text as it is.
TSqlParam PlainParam(const TFieldValue& value)
{
    if (value.IsText())
        return { TSqlParam::TKind::Text, 0, 0, std::string(value.Text()) };
    if (value.IsNumber()) {
        const double number = value.Number();
        // 3.0 binds as Integer 3 and 3.5 as Real. The 9.2e18 bound keeps the cast inside int64's
        // range, so 1e19 and infinity stay Real; NaN fails the equality and is Real too.
        if (std::trunc(number) == number && std::fabs(number) < 9.2e18)
            return { TSqlParam::TKind::Integer, static_cast<std::int64_t>(number), 0, {} };
        return { TSqlParam::TKind::Real, 0, number, {} };
    }
    // A value that is neither text nor number binds a default-constructed TSqlParam.
    return {};
}

} // namespace

// The first component gets "dbprogress.sql.1", the next "dbprogress.sql.2", and so on.
TSqlConnection::TSqlConnection(TComponent* owner)
    : TComponent(owner)
    , m_qtName("dbprogress.sql." + std::to_string(++g_connections))
{
}

TSqlConnection::~TSqlConnection()
{
    Disconnect();
}

const TClassInfo& TSqlConnection::StaticClassInfo()
{
    // Built once, on the first call. CreateIfMissing is not listed among the published properties.
    static const TClassInfo info
        = MakeClassInfo<TSqlConnection, TComponent>("TSqlConnection")
              .AddProperty(PublishedProperty("DriverName", &TSqlConnection::SetDriverName))
              .AddProperty(PublishedProperty("DatabaseName", &TSqlConnection::SetDatabaseName))
              .AddProperty(PublishedProperty("HostName", &TSqlConnection::SetHostName))
              .AddProperty(PublishedProperty("Port", &TSqlConnection::SetPort))
              .AddProperty(PublishedProperty("UserName", &TSqlConnection::SetUserName))
              .AddProperty(PublishedProperty("ConnectOptions", &TSqlConnection::SetConnectOptions))
              .AddProperty(PublishedProperty("LockTimeout", &TSqlConnection::SetLockTimeout))
              .AddProperty(PublishedProperty("Connected", &TSqlConnection::SetConnected));
    return info;
}

void TSqlConnection::CheckDisconnected(std::string_view property) const
{
    // Only changes reach this check: each setter returns early on an equal value, so assigning the
    // current value while connected does not throw.
    if (m_connected)
        throw EDatabaseError(Name(), "cannot change " + std::string(property) + " while connected");
}

void TSqlConnection::SetDriverName(std::string_view driverName)
{
    if (m_driverName == driverName)
        return;
    CheckDisconnected("DriverName");
    m_driverName = driverName;
}

void TSqlConnection::SetDatabaseName(std::string_view databaseName)
{
    if (m_databaseName == databaseName)
        return;
    CheckDisconnected("DatabaseName");
    m_databaseName = databaseName;
}

void TSqlConnection::SetHostName(std::string_view hostName)
{
    if (m_hostName == hostName)
        return;
    CheckDisconnected("HostName");
    m_hostName = hostName;
}

void TSqlConnection::SetPort(int port)
{
    if (m_port == port)
        return;
    CheckDisconnected("Port");
    // The range is checked after the connected check, so while connected the connected message is
    // the one raised.
    if (port < 0 || port > 65535)
        throw EDatabaseError(Name(), "Port " + std::to_string(port) + " is not 0 to 65535");
    m_port = port;
}

void TSqlConnection::SetUserName(std::string_view userName)
{
    if (m_userName == userName)
        return;
    CheckDisconnected("UserName");
    m_userName = userName;
}

void TSqlConnection::SetConnectOptions(std::string_view connectOptions)
{
    if (m_connectOptions == connectOptions)
        return;
    CheckDisconnected("ConnectOptions");
    // The options are not repeated: they would show the password.
    if (auto refusal = PgOptionsRefusal(connectOptions); !refusal.empty())
        throw EDatabaseError(Name(), refusal);
    m_connectOptions = connectOptions;
}

void TSqlConnection::SetCreateIfMissing(bool createIfMissing)
{
    if (m_createIfMissing == createIfMissing)
        return;
    CheckDisconnected("CreateIfMissing");
    m_createIfMissing = createIfMissing;
}

void TSqlConnection::SetLockTimeout(int milliseconds)
{
    if (m_lockTimeout == milliseconds)
        return;
    CheckDisconnected("LockTimeout");
    if (milliseconds < 0)
        throw EDatabaseError(
            Name(), "LockTimeout " + std::to_string(milliseconds) + " is not 0 or more");
    m_lockTimeout = milliseconds;
}

void TSqlConnection::SetConnected(bool connected)
{
    // While a layout loads, Connected is only remembered. Loaded connects once every property is
    // set, whatever order the layout gives them in.
    if (IsLoading()) {
        m_connectWhenLoaded = connected;
        return;
    }
    if (connected)
        Connect();
    else
        Disconnect();
}

void TSqlConnection::Loaded()
{
    TComponent::Loaded();
    // The flag is cleared before connecting, so a connect that throws leaves nothing pending for a
    // later Loaded.
    if (m_connectWhenLoaded) {
        m_connectWhenLoaded = false;
        Connect();
    }
}

bool TSqlConnection::IsPgAddress() const
{
    // Only a QPSQL name is read as a connection string; "host=x dbname=y" under QSQLITE stays a
    // file name.
    return m_driverName == "QPSQL" && IsPgConnectionString(m_databaseName);
}

std::string TSqlConnection::Description() const
{
    return m_driverName + " database "
        + (IsPgAddress() ? PgAddressName(m_databaseName) : m_databaseName);
}

void TSqlConnection::Connect()
{
    if (m_connected)
        return;
    // Before any message names the database: the driver may have been set
    // after the name, and only PostgreSQL's name can be a connection string.
    if (m_driverName == "QPSQL") {
        // This check comes before any fail call, because fail's message includes Description,
        // which would show the name as it stands.
        if (auto refusal = PgDatabaseNameRefusal(m_databaseName); !refusal.empty())
            throw EDatabaseError(Name(), refusal);
    }
    // fail always throws, so each call ends Connect. Its message reads like "what (opening QSQLITE
    // database orders.db)".
    auto fail = [this](const std::string& what) {
        throw EDatabaseError(Name(), what + " (opening " + Description() + ")");
    };
    const QString driver = ToQt(m_driverName);
    if (!QSqlDatabase::isDriverAvailable(driver))
        fail("the Qt SQL driver " + m_driverName + " is not installed; installed are "
            + QSqlDatabase::drivers().join(", ").toStdString());

    // The busy wait is the session's own, so that it can be cancelled.
    if (m_driverName == "QSQLITE" && HasOptionKey(m_connectOptions, "QSQLITE_BUSY_TIMEOUT"))
        fail("ConnectOptions' QSQLITE_BUSY_TIMEOUT is not read; set LockTimeout instead");

    QString databaseName = ToQt(m_databaseName);
    QString options = ToQt(m_connectOptions);
    // The database name is emptied and the options become address.Options, so the address reaches
    // the driver through its connect options, not its database name.
    if (IsPgAddress()) {
        const TPgAddress address
            = PgAddress({ m_databaseName, m_hostName, m_port, m_userName, m_connectOptions });
        if (!address.Refusal.empty())
            throw EDatabaseError(Name(), address.Refusal);
        databaseName.clear();
        options = ToQt(address.Options);
    }
    // SQLite would make an empty file for a name that has none; the file is
    // checked here for a clear message, and opened in SQLite's "rw" mode, which
    // never makes one, so that a file gone meanwhile is not made either.
    const bool sqliteFile = m_driverName == "QSQLITE" && !databaseName.isEmpty()
        && databaseName != ":memory:" && !databaseName.startsWith("file:")
        && !HasOption(m_connectOptions, "QSQLITE_OPEN_URI");
    // Only a plain path qualifies: not empty, not ":memory:", not a "file:" URI, and without
    // QSQLITE_OPEN_URI, under which SQLite reads the name itself.
    if (sqliteFile) {
        QFileInfo file(databaseName);
        if (!file.exists() && !m_createIfMissing)
            fail("the SQLite file " + m_databaseName + " does not exist");
        if (file.isDir())
            fail(m_databaseName + " is a folder, not an SQLite file");
        // Read-only wins over CreateIfMissing: with both set, the mode is "ro".
        const char* mode = HasOption(m_connectOptions, "QSQLITE_OPEN_READONLY") ? "ro"
            : m_createIfMissing                                                 ? "rwc"
                                                                                : "rw";
        databaseName = "file://"
            + QString::fromLatin1(
                QUrl::toPercentEncoding(QDir::cleanPath(file.absoluteFilePath()), "/"))
            + "?mode=" + mode;
        // Without this flag the driver would not hand the file: name to SQLite as a URI.
        options += options.isEmpty() ? "QSQLITE_OPEN_URI" : ";QSQLITE_OPEN_URI";
    }

    std::string failure;
    {
        // The braces end this QSqlDatabase before Disconnect calls removeDatabase, which Qt
        // expects no live handle to outlast.
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, ToQt(m_qtName));
        database.setDatabaseName(databaseName);
        database.setHostName(ToQt(m_hostName));
        // 0 maps to Qt's -1, meaning no port is set, so the driver uses its default.
        database.setPort(m_port == 0 ? -1 : m_port);
        database.setUserName(ToQt(m_userName));
        database.setConnectOptions(options);
        if (database.open()) {
            // This is set as soon as Qt's open succeeds; any failure below still clears it through
            // Disconnect.
            m_connected = true;
            // The driver says which database it speaks, and its handle is that
            // database's own.
            const QSqlDriver::DbmsType speaks = database.driver()->dbmsType();
            const QVariant handle = database.driver()->handle();
            try {
                std::unique_ptr<TSqlSession> session;
                // Qt's handle QVariant stores the native pointer, and constData points at that
                // stored pointer. Any other DBMS leaves session null: the Qt connection stays
                // open, but Session refuses it.
                if (speaks == QSqlDriver::SQLite)
                    session = std::make_unique<TSqliteSession>(
                        *static_cast<sqlite3* const*>(handle.constData()), Description());
                else if (speaks == QSqlDriver::PostgreSQL)
                    session = std::make_unique<TPgSession>(
                        *static_cast<pg_conn* const*>(handle.constData()), Description());
                if (session) {
                    // The timeout is applied before the session is published, so a Cancel from
                    // another thread only ever finds a configured session.
                    session->SetLockTimeout(m_lockTimeout);
                    std::lock_guard lock(m_sessionLock);
                    m_session = std::move(session);
                }
                // SQLite reads the file at its first statement: one that is
                // no database, or that cannot be read, fails here.
                if (speaks == QSqlDriver::SQLite)
                    m_session->Run("SELECT count(*) FROM sqlite_schema", {}, {});
            } catch (const ESqlError& e) {
                failure = e.Message();
            }
        } else {
            // The database's text is preferred, with the driver's as a fallback and a fixed
            // message when both are empty.
            const QSqlError error = database.lastError();
            failure = OneLine(
                error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
            if (failure.empty())
                failure = "the connection failed";
        }
    }
    if (!failure.empty()) {
        // This drops the half-made session and the Qt connection and clears Connected before the
        // throw.
        Disconnect();
        fail(failure);
    }
}

void TSqlConnection::Disconnect() noexcept
{
    // Destroyed outside the lock: its rollback may wait, and a cancel meanwhile finds none.
    std::unique_ptr<TSqlSession> session;
    {
        std::lock_guard lock(m_sessionLock);
        // The session is moved out under the lock; a Cancel after this finds none.
        session = std::move(m_session);
    }
    session.reset();
    {
        // Passing false keeps this lookup from opening the connection. A name never added gives an
        // invalid handle, which is skipped.
        QSqlDatabase database = QSqlDatabase::database(ToQt(m_qtName), false);
        if (database.isValid())
            database.close();
    }
    if (QSqlDatabase::contains(ToQt(m_qtName)))
        QSqlDatabase::removeDatabase(ToQt(m_qtName));
    // This line runs on every call, connected or not, so repeated calls end in the same state.
    m_connected = false;
}

TSqlSession& TSqlConnection::Session()
{
    // Connects lazily. Anything Connect throws reaches the caller unchanged.
    Connect();
    // The session is null only when the open driver is neither SQLite nor PostgreSQL.
    if (!m_session)
        throw EDatabaseError(Name(),
            "SQL statements and providers work over QSQLITE and QPSQL connections, not "
                + m_driverName);
    return *m_session;
}

void TSqlConnection::Cancel() noexcept
{
    // The lock is held across Cancel, so Disconnect cannot destroy the session meanwhile.
    std::lock_guard lock(m_sessionLock);
    if (m_session)
        m_session->Cancel();
}

long long TSqlConnection::ExecSQL(std::string_view sql, std::span<const TFieldValue> params)
{
    auto& session = Session();
    std::vector<TSqlParam> bound;
    bound.reserve(params.size());
    // Each value is converted by PlainParam, in order, so the nth value binds to ?n or $n.
    for (const auto& value : params)
        bound.push_back(PlainParam(value));
    try {
        return session.Run(std::string(sql), bound, {});
    } catch (const ESqlError& e) {
        // The session's error is raised again under this component's name. On success, Run's count
        // of changed rows is returned.
        throw EDatabaseError(Name(), e.Message());
    }
}
