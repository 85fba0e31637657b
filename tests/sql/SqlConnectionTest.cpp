// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "../CaseName.h"
#include "../ErrorOf.h"
#include "ScratchDatabase.h"

#include "classes/ClassInfo.h"
#include "classes/LayoutReader.h"
#include "sql/SqlConnection.h"
#include "sql/SqlProvider.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

struct SqliteConnectionTest : testing::Test {
    std::string PathOf(const char* name) const { return folder.filePath(name).toStdString(); }

    QTemporaryDir folder;
    TComponent owner { nullptr };
    TSqlConnection* connection { new TSqlConnection(&owner) };
};

TEST_F(SqliteConnectionTest, RefusesAMissingFileWithoutMakingIt)
{
    connection->SetName("Orders");
    connection->SetDatabaseName(PathOf("missing.db"));
    EXPECT_EQ(ErrorOf([&] { connection->SetConnected(true); }),
        "Orders: the SQLite file " + PathOf("missing.db")
            + " does not exist (opening QSQLITE database " + PathOf("missing.db") + ")");
    EXPECT_FALSE(connection->Connected());
    EXPECT_FALSE(QFile::exists(folder.filePath("missing.db")));
}

TEST_F(SqliteConnectionTest, MakesTheFileWhenAskedTo)
{
    connection->SetDatabaseName(PathOf("new file #1?.db"));
    connection->SetCreateIfMissing(true);
    connection->SetConnected(true);
    EXPECT_TRUE(connection->Connected());
    connection->ExecSQL("CREATE TABLE T (A INTEGER)");
    EXPECT_EQ(
        connection->ExecSQL("INSERT INTO T VALUES (?1), (?2)", std::vector<TFieldValue> { 1, 2 }),
        2);
    connection->SetConnected(false);
    // The name reached SQLite as it is, not as the URI it was opened through.
    EXPECT_TRUE(QFile::exists(folder.filePath("new file #1?.db")));
}

TEST_F(SqliteConnectionTest, RefusesAFileThatIsNoDatabase)
{
    std::ofstream(PathOf("notes.txt")) << "these are no tables, but notes of some length\n";
    connection->SetName("Notes");
    connection->SetDatabaseName(PathOf("notes.txt"));
    EXPECT_THAT(ErrorOf([&] { connection->SetConnected(true); }),
        AllOf(HasSubstr("Notes: file is not a database"),
            HasSubstr("(opening QSQLITE database " + PathOf("notes.txt") + ")")));
    EXPECT_FALSE(connection->Connected());
}

TEST_F(SqliteConnectionTest, OpensReadOnlyWhenTheOptionsSaySo)
{
    connection->SetDatabaseName(PathOf("orders.db"));
    connection->SetCreateIfMissing(true);
    connection->SetConnected(true);
    connection->ExecSQL("CREATE TABLE T (A INTEGER)");
    connection->SetConnected(false);

    connection->SetCreateIfMissing(false);
    connection->SetConnectOptions("QSQLITE_OPEN_READONLY");
    connection->SetConnected(true);
    EXPECT_THAT(ErrorOf([&] { connection->ExecSQL("INSERT INTO T VALUES (1)"); }),
        HasSubstr("attempt to write a readonly database"));
}

TEST_F(SqliteConnectionTest, NamesAnUnknownDriverAndThoseInstalled)
{
    connection->SetName("Db");
    connection->SetDriverName("QNOSUCH");
    EXPECT_THAT(ErrorOf([&] { connection->SetConnected(true); }),
        AllOf(HasSubstr("Db: the Qt SQL driver QNOSUCH is not installed; installed are "),
            HasSubstr("QSQLITE"), HasSubstr("QPSQL")));
}

TEST_F(SqliteConnectionTest, KeepsItsSettingsWhileConnected)
{
    connection->SetDatabaseName(":memory:");
    connection->SetConnected(true);
    EXPECT_THAT(ErrorOf([&] { connection->SetDatabaseName("other.db"); }),
        HasSubstr("cannot change DatabaseName while connected"));
    EXPECT_THAT(ErrorOf([&] { connection->SetDriverName("QPSQL"); }),
        HasSubstr("cannot change DriverName while connected"));
    EXPECT_EQ(connection->DatabaseName(), ":memory:");
}

TEST_F(SqliteConnectionTest, HasAQtConnectionOfItsOwnForAsLongAsItLives)
{
    const auto before = QSqlDatabase::connectionNames().size();
    auto* second = new TSqlConnection(&owner);
    connection->SetDatabaseName(":memory:");
    second->SetDatabaseName(":memory:");
    connection->SetConnected(true);
    second->SetConnected(true);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 2);
    // Two in-memory databases: a table made in one is not in the other.
    connection->ExecSQL("CREATE TABLE T (A INTEGER)");
    EXPECT_EQ(ErrorOf([&] { second->ExecSQL("CREATE TABLE T (A INTEGER)"); }), "");
    delete second;
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
    connection->SetConnected(false);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
}

// What a refusal says a property holds, after "Db: PROPERTY may not hold ".
constexpr const char* APassword = "a password; PostgreSQL reads it from ~/.pgpass, the file "
                                  "PGPASSFILE names, or a service file";
constexpr const char* AnUnreadableString
    = "a connection string that libpq cannot read: it could hide a password";

// Each secret is spelt with "Sekr", which no refusal may show.
struct TOptionsCase : TCase {
    std::string Options;
    const char* Holds { APassword };
};

struct PasswordOptionsTest : testing::TestWithParam<TOptionsCase> { };

TEST_P(PasswordOptionsTest, AreRefusedWithoutShowingThePassword)
{
    TSqlConnection connection(nullptr);
    connection.SetName("Db");
    EXPECT_EQ(ErrorOf([&] { connection.SetConnectOptions(GetParam().Options); }),
        std::string("Db: ConnectOptions may not hold ") + GetParam().Holds);
    EXPECT_EQ(connection.ConnectOptions(), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, PasswordOptionsTest,
    testing::Values(TOptionsCase { { "Alone" }, "password=Sekr1t" },
        TOptionsCase { { "AmongOthers" }, "sslmode=disable;password=Sekr1t;connect_timeout=5" },
        TOptionsCase { { "Spaced" }, "connect_timeout=5; password = 'Sekr1t'" },
        // Qt makes the ';' a blank, and libpq takes the next word as the value.
        TOptionsCase { { "AfterTheSemicolon" }, "password=;Sekr1t" },
        TOptionsCase { { "TabBeforeEquals" }, "password\t=Sekr1t" },
        TOptionsCase { { "FormFeedBeforeEquals" }, "password\f=Sekr1t" },
        TOptionsCase { { "VerticalTabBeforeEquals" }, "connect_timeout=5;password\v= Sekr1t" },
        TOptionsCase { { "BlanksOfEveryKind" }, "\fpassword\r\n\v\t =\v'Sekr1t'" },
        TOptionsCase { { "QuotedWithBlanksAndQuotes" }, R"(password='Sekr 1t \'x\' \\')" },
        TOptionsCase { { "OfTheSslKey" }, "sslpassword=Sekr1t" },
        TOptionsCase { { "BesideSqliteOptions" }, "password\f=Sekr1t;QSQLITE_BUSY_TIMEOUT=100" },
        TOptionsCase { { "InTheServersOptions" }, "options='-c x=1 password=Sekr1t'" },
        TOptionsCase { { "InADbnameUri" }, "dbname=postgresql://ann:Sekr1t@/shop" },
        TOptionsCase { { "InADbnameUriQuery" }, "dbname='postgres:///shop?password=Sekr1t'" },
        TOptionsCase {
            { "PercentEncodedInADbnameUri" }, "dbname=postgresql:///shop?pass%77ord=Sekr1t" },
        TOptionsCase { { "InADbnameOfKeyValues" }, "dbname='dbname=shop password\f=Sekr1t'" },
        TOptionsCase { { "InADbnameUriLibpqCannotRead" },
            "dbname=postgresql://ann:Sekr1t@/shop?no_such_option=1", AnUnreadableString }),
    CaseName());

struct TAcceptedOptionsCase : TCase {
    std::string Options;
};

struct AcceptedOptionsTest : testing::TestWithParam<TAcceptedOptionsCase> { };

TEST_P(AcceptedOptionsTest, AreKept)
{
    TSqlConnection connection(nullptr);
    EXPECT_EQ(ErrorOf([&] { connection.SetConnectOptions(GetParam().Options); }), "");
    EXPECT_EQ(connection.ConnectOptions(), GetParam().Options);
}

// libpq's keywords are case-sensitive: it reads no password from "PassWord=",
// and refuses to connect instead (PostgresCapitalisedPasswordTest).
INSTANTIATE_TEST_SUITE_P(Forms, AcceptedOptionsTest,
    testing::Values(TAcceptedOptionsCase { { "Service" }, "service=shop" },
        TAcceptedOptionsCase { { "PasswordFile" }, "passfile=/home/ann/password=file" },
        TAcceptedOptionsCase { { "LibpqOptions" }, "connect_timeout=5;sslmode=disable" },
        TAcceptedOptionsCase {
            { "SqliteOptions" }, "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=100" },
        TAcceptedOptionsCase { { "DbnameUriWithoutPassword" }, "dbname=postgresql://ann@/shop" },
        TAcceptedOptionsCase { { "EmptyPassword" }, "user=ann;password=''" },
        TAcceptedOptionsCase { { "PasswordAsAWord" }, "application_name='password manager'" },
        TAcceptedOptionsCase { { "CapitalisedKeyword" }, "PassWord=Sekr1t" }),
    CaseName());

struct TDatabaseNameCase : TCase {
    std::string DatabaseName;
    const char* Holds { APassword };
};

struct PasswordDatabaseNameTest : testing::TestWithParam<TDatabaseNameCase> {
    QTemporaryDir folder;
};

// The driver is set after the name, as a layout may; no server is asked, as
// the host is a folder with no socket in it.
TEST_P(PasswordDatabaseNameTest, IsRefusedBeforeConnectingWithoutShowingIt)
{
    TSqlConnection connection(nullptr);
    connection.SetName("Db");
    connection.SetDatabaseName(GetParam().DatabaseName);
    connection.SetHostName(folder.path().toStdString());
    connection.SetDriverName("QPSQL");
    const std::string error = ErrorOf([&] { connection.SetConnected(true); });
    EXPECT_EQ(error, std::string("Db: DatabaseName may not hold ") + GetParam().Holds);
    EXPECT_THAT(error, Not(HasSubstr("Sekr")));
    EXPECT_FALSE(connection.Connected());
}

INSTANTIATE_TEST_SUITE_P(Forms, PasswordDatabaseNameTest,
    testing::Values(TDatabaseNameCase { { "UriUserAndPassword" }, "postgresql://ann:Sekr1t@/shop" },
        TDatabaseNameCase { { "ShortUriPrefix" }, "postgres://ann:Sekr1t@localhost:5432/shop" },
        TDatabaseNameCase { { "UriQuery" }, "postgresql:///shop?user=ann&password=Sekr1t" },
        TDatabaseNameCase { { "PercentEncodedKeyword" }, "postgresql:///shop?%70assword=Sekr1t" },
        TDatabaseNameCase { { "PercentEncodedPassword" }, "postgresql://ann:Sekr%31t@/shop" },
        TDatabaseNameCase { { "KeyValues" }, "dbname=shop password=Sekr1t" },
        TDatabaseNameCase { { "FormFeedBeforeEquals" }, "dbname=shop password\f=Sekr1t" },
        TDatabaseNameCase { { "VerticalTabBeforeEquals" }, "password\v=Sekr1t dbname=shop" },
        TDatabaseNameCase { { "Quoted" }, "dbname=shop password = 'Sekr 1t'" },
        TDatabaseNameCase { { "OfTheSslKey" }, "dbname=shop sslpassword=Sekr1t" },
        TDatabaseNameCase { { "InANestedDbname" }, "dbname='postgresql://ann:Sekr1t@/shop'" },
        TDatabaseNameCase { { "UriLibpqCannotRead" }, "postgresql://ann:Sekr1t@/shop?no_such=1",
            AnUnreadableString },
        TDatabaseNameCase {
            { "KeyValuesLibpqCannotRead" }, "shop password=Sekr1t", AnUnreadableString }),
    CaseName());

struct TSqliteFileCase : TCase {
    std::string File;
};

struct SqliteFileNameTest : testing::TestWithParam<TSqliteFileCase> {
    QTemporaryDir folder;
};

// Only PostgreSQL's name is read as libpq would: an SQLite file is a file.
TEST_P(SqliteFileNameTest, OpensWhateverItsNameLooksLike)
{
    TSqlConnection connection(nullptr);
    const std::string path = folder.filePath(QString::fromStdString(GetParam().File)).toStdString();
    connection.SetDatabaseName(path);
    connection.SetCreateIfMissing(true);
    connection.SetLockTimeout(100);
    EXPECT_EQ(ErrorOf([&] { connection.SetConnected(true); }), "");
    EXPECT_TRUE(connection.Connected());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

INSTANTIATE_TEST_SUITE_P(Forms, SqliteFileNameTest,
    testing::Values(TSqliteFileCase { { "PasswordKeyValue" }, "password=Sekr1t.db" },
        TSqliteFileCase { { "KeyValues" }, "dbname=shop password\f=Sekr1t" },
        TSqliteFileCase { { "UriLike" }, "postgresql:ann:Sekr1t@shop.db" }),
    CaseName());

struct SqliteLayoutTest : SqliteConnectionTest {
    void SetUp() override
    {
        RegisterClass(TSqlConnection::StaticClassInfo());
        RegisterClass(TSqlProvider::StaticClassInfo());
    }
    std::string Layout(const std::string& file) const
    {
        return "object Root: TComponent\n"
               "  object SqlConnection1: TSqlConnection\n"
               "    DriverName = 'QSQLITE'\n"
               "    DatabaseName = '"
            + file
            + "'\n"
              "    Connected = True\n"
              "  end\n"
              "  object SqlProvider1: TSqlProvider\n"
              "    Connection = SqlConnection1\n"
              "    TableName = 'Orders'\n"
              "    KeyFields = 'Id'\n"
              "    UpdateMode = upWhereAll\n"
              "  end\n"
              "end\n";
    }
    TComponent root { nullptr };
};

TEST_F(SqliteLayoutTest, ConnectsWhenTheLayoutIsLoadedAndBindsTheProvider)
{
    connection->SetDatabaseName(PathOf("orders.db"));
    connection->SetCreateIfMissing(true);
    connection->ExecSQL("CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Product TEXT)");
    connection->ExecSQL("INSERT INTO Orders VALUES (7, 'Tea')");
    connection->SetConnected(false);

    ReadComponentLayout(root, Layout(PathOf("orders.db")));
    auto* stored = dynamic_cast<TSqlConnection*>(root.FindComponent("SqlConnection1"));
    auto* provider = dynamic_cast<TSqlProvider*>(root.FindComponent("SqlProvider1"));
    ASSERT_TRUE(stored && provider);
    EXPECT_TRUE(stored->Connected());
    EXPECT_EQ(provider->Connection(), stored);
    EXPECT_EQ(provider->UpdateMode(), TUpdateMode::upWhereAll);
    int rows = 0;
    auto defs = provider->Fetch([&](auto row) {
        ++rows;
        EXPECT_EQ(row[1], TFieldValue("Tea"));
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(defs.size(), 2u);

    // The provider hears of its connection's end.
    delete stored;
    EXPECT_EQ(provider->Connection(), nullptr);
    EXPECT_EQ(
        ErrorOf([&] { provider->Fetch([](auto) {}); }), "SqlProvider1: Connection is not set");
}

TEST_F(SqliteLayoutTest, FailsToLoadWhenItsDatabaseIsMissing)
{
    EXPECT_THAT(ErrorOf([&] { ReadComponentLayout(root, Layout(PathOf("gone.db"))); }),
        HasSubstr("SqlConnection1: the SQLite file " + PathOf("gone.db") + " does not exist"));
    EXPECT_TRUE(root.Components().empty());
    EXPECT_FALSE(QFile::exists(folder.filePath("gone.db")));
}

TEST(SqlLayoutTest, ReadsTheUpdateModeByItsName)
{
    RegisterClass(TSqlProvider::StaticClassInfo());
    TComponent root(nullptr);
    EXPECT_THAT(ErrorOf([&] {
        ReadComponentLayout(root,
            "object Root: TComponent\n object P: TSqlProvider\n  UpdateMode = upWhereSome\n "
            "end\nend\n");
    }),
        HasSubstr("expected one of upWhereAll, upWhereChanged, upWhereKeyOnly"));
}

// A stored layout holds no password either: not in ConnectOptions, whatever
// blank stands before '=', nor in a PostgreSQL DatabaseName, which is read at
// the connect, as the driver may come after it.
struct TPasswordLayoutCase : TCase {
    std::string Properties;
    std::string Refused;
};

struct PasswordLayoutTest : testing::TestWithParam<TPasswordLayoutCase> { };

TEST_P(PasswordLayoutTest, FailsToLoadWithoutShowingIt)
{
    RegisterClass(TSqlConnection::StaticClassInfo());
    QTemporaryDir folder;
    TComponent root(nullptr);
    const std::string error = ErrorOf([&] {
        ReadComponentLayout(root,
            "object Root: TComponent\n"
            "  object Db: TSqlConnection\n"
            "    HostName = '"
                + folder.path().toStdString() + "'\n" + GetParam().Properties
                + "    Connected = True\n"
                  "  end\n"
                  "end\n");
    });
    EXPECT_THAT(error,
        AllOf(HasSubstr("Db: " + GetParam().Refused + " may not hold a password"),
            Not(HasSubstr("Sekr"))));
    EXPECT_TRUE(root.Components().empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, PasswordLayoutTest,
    testing::Values(TPasswordLayoutCase { { "FormFeedInConnectOptions" },
                        "    DriverName = 'QPSQL'\n    ConnectOptions = 'password\f=Sekr1t'\n",
                        "ConnectOptions" },
        TPasswordLayoutCase { { "DatabaseNameBeforeTheDriver" },
            "    DatabaseName = 'postgresql://ann:Sekr1t@/shop'\n    DriverName = 'QPSQL'\n",
            "DatabaseName" }),
    CaseName());

struct PostgresConnectionTest : testing::Test {
    void SetUp() override
    {
        connection->SetName("Db");
        connection->SetDriverName("QPSQL");
        connection->SetHostName(PgServer().Host);
        connection->SetDatabaseName(PgServer().Database);
    }
    // A password file of the test's own, readable by its owner alone as libpq wants.
    std::string PasswordFile(const std::string& password)
    {
        const std::string path = folder.filePath("pgpass").toStdString();
        std::ofstream(path) << "*:*:*:" << PgServer().PasswordUser << ":" << password << "\n";
        chmod(path.c_str(), 0600);
        return path;
    }

    QTemporaryDir folder;
    TComponent owner { nullptr };
    TSqlConnection* connection { new TSqlConnection(&owner) };
};

TEST_F(PostgresConnectionTest, ConnectsAsTheSocketsUser)
{
    connection->SetUserName(PgServer().User);
    connection->SetConnected(true);
    EXPECT_TRUE(connection->Connected());
    EXPECT_EQ(connection->ExecSQL("SELECT 1 WHERE $1 = 'x'", std::vector<TFieldValue> { "x" }), 1);
}

TEST_F(PostgresConnectionTest, ConnectsWithThePasswordOfAPasswordFile)
{
    connection->SetUserName(PgServer().PasswordUser);
    setenv("PGPASSFILE", PgServer().PasswordFile.c_str(), 1);
    connection->SetConnected(true);
    unsetenv("PGPASSFILE");
    EXPECT_TRUE(connection->Connected());
    connection->SetConnected(false);

    // The same through libpq's own option.
    connection->SetConnectOptions("passfile=" + PgServer().PasswordFile);
    connection->SetConnected(true);
    EXPECT_TRUE(connection->Connected());
}

TEST_F(PostgresConnectionTest, ConnectsThroughAServiceFile)
{
    const std::string services = folder.filePath("pg_service.conf").toStdString();
    std::ofstream(services) << "[dbprogress_test]\nhost=" << PgServer().Host
                            << "\ndbname=" << PgServer().Database
                            << "\nuser=" << PgServer().PasswordUser
                            << "\npassfile=" << PgServer().PasswordFile << "\n";
    setenv("PGSERVICEFILE", services.c_str(), 1);
    connection->SetHostName("");
    connection->SetDatabaseName("");
    connection->SetConnectOptions("service=dbprogress_test");
    connection->SetConnected(true);
    unsetenv("PGSERVICEFILE");
    EXPECT_TRUE(connection->Connected());
}

TEST_F(PostgresConnectionTest, NamesAWrongPasswordWithoutShowingIt)
{
    connection->SetUserName(PgServer().PasswordUser);
    connection->SetConnectOptions("passfile=" + PasswordFile("NotTheRightOne42"));
    const std::string error = ErrorOf([&] { connection->SetConnected(true); });
    EXPECT_THAT(error,
        AllOf(HasSubstr("Db: "), HasSubstr("password authentication failed"),
            HasSubstr("(opening QPSQL database " + PgServer().Database + ")"),
            Not(HasSubstr("NotTheRightOne42")), Not(HasSubstr("passfile"))));
    EXPECT_FALSE(connection->Connected());
}

TEST_F(PostgresConnectionTest, NamesADatabaseThatIsMissing)
{
    connection->SetUserName(PgServer().User);
    connection->SetDatabaseName("no_such_database");
    EXPECT_THAT(ErrorOf([&] { connection->SetConnected(true); }),
        AllOf(HasSubstr("database \"no_such_database\" does not exist"),
            HasSubstr("(opening QPSQL database no_such_database)")));
}

// The password of the test server's password role, as its password file holds it.
std::string ServersPassword()
{
    std::ifstream file(PgServer().PasswordFile);
    std::string line;
    std::getline(file, line);
    return line.substr(line.rfind(':') + 1);
}

struct TCapitalisedCase : TCase {
    std::string Keyword;
    std::string After;
};

struct PostgresCapitalisedPasswordTest : testing::TestWithParam<TCapitalisedCase> { };

// libpq reads no password from a keyword spelt otherwise, not even the right
// one: it refuses the options, naming the keyword alone.
TEST_P(PostgresCapitalisedPasswordTest, IsKeptButNeverConnects)
{
    TSqlConnection connection(nullptr);
    connection.SetName("Db");
    connection.SetDriverName("QPSQL");
    connection.SetHostName(PgServer().Host);
    connection.SetDatabaseName(PgServer().Database);
    connection.SetUserName(PgServer().PasswordUser);
    const std::string password = ServersPassword();
    ASSERT_FALSE(password.empty());
    connection.SetConnectOptions(GetParam().Keyword + "='" + password + "'" + GetParam().After);
    const std::string error = ErrorOf([&] { connection.SetConnected(true); });
    EXPECT_THAT(error,
        AllOf(HasSubstr("Db: invalid connection option \"" + GetParam().Keyword + "\""),
            HasSubstr("(opening QPSQL database " + PgServer().Database + ")"),
            Not(HasSubstr(password))));
    EXPECT_FALSE(connection.Connected());
}

INSTANTIATE_TEST_SUITE_P(Forms, PostgresCapitalisedPasswordTest,
    testing::Values(TCapitalisedCase { { "Capitalised" }, "Password", "" },
        TCapitalisedCase { { "UpperCase" }, "PASSWORD", ";connect_timeout=5" }),
    CaseName());

struct TAcceptedNameCase : TCase {
    std::string DatabaseName;
};

struct PostgresDatabaseNameTest : testing::TestWithParam<TAcceptedNameCase> { };

// A plain name without a password reaches the server as it is.
TEST_P(PostgresDatabaseNameTest, WithoutAPasswordReachesTheServer)
{
    TSqlConnection connection(nullptr);
    connection.SetDatabaseName(GetParam().DatabaseName);
    connection.SetDriverName("QPSQL");
    connection.SetHostName(PgServer().Host);
    connection.SetUserName(PgServer().User);
    EXPECT_THAT(ErrorOf([&] { connection.SetConnected(true); }),
        AllOf(HasSubstr("database \"" + GetParam().DatabaseName + "\" does not exist"),
            HasSubstr("(opening QPSQL database " + GetParam().DatabaseName + ")")));
}

INSTANTIATE_TEST_SUITE_P(Forms, PostgresDatabaseNameTest,
    testing::Values(TAcceptedNameCase { { "Plain" }, "no_such_shop" },
        TAcceptedNameCase { { "NamedPassword" }, "password" },
        TAcceptedNameCase { { "WithBlanks" }, "my password manager" },
        TAcceptedNameCase { { "UriLikeWithoutItsSlashes" }, "postgresql:shop" }),
    CaseName());

// A PostgreSQL address (a URI or key=value text) whose parts clash with the
// connection's own properties, or that the driver would change on its way to
// libpq, is refused before anything is opened.
struct TAddressRefusalCase : TCase {
    std::string DatabaseName;
    std::string Refusal;
    std::string HostName {};
    int Port { 0 };
    std::string UserName {};
    std::string ConnectOptions {};
};

struct AddressRefusalTest : testing::TestWithParam<TAddressRefusalCase> { };

TEST_P(AddressRefusalTest, NamesWhatClashesOrCannotBeSent)
{
    TSqlConnection connection(nullptr);
    connection.SetName("Db");
    connection.SetDriverName("QPSQL");
    connection.SetDatabaseName(GetParam().DatabaseName);
    connection.SetHostName(GetParam().HostName);
    connection.SetPort(GetParam().Port);
    connection.SetUserName(GetParam().UserName);
    connection.SetConnectOptions(GetParam().ConnectOptions);
    EXPECT_EQ(ErrorOf([&] { connection.SetConnected(true); }), "Db: " + GetParam().Refusal);
    EXPECT_FALSE(connection.Connected());
}

INSTANTIATE_TEST_SUITE_P(Addresses, AddressRefusalTest,
    testing::Values(
        TAddressRefusalCase { { "HostInTheQuery" }, "postgresql:///shop?host=/run/pg",
            "DatabaseName and HostName both give the host; give it in one of them", "/run/pg" },
        TAddressRefusalCase { { "PortOfTheUri" }, "postgres://db.example.org:5999/shop",
            "DatabaseName and Port both give the port; give it in one of them", {}, 5432 },
        TAddressRefusalCase { { "UserOfKeyValues" }, "dbname=shop user=ann",
            "DatabaseName and UserName both give the user; give it in one of them", {}, 0, "ann" },
        TAddressRefusalCase { { "KeywordOfTheOptions" }, "postgresql:///shop?sslmode=disable",
            "DatabaseName and ConnectOptions both give the sslmode; give it in one of them", {}, 0,
            {}, "connect_timeout=5;sslmode=require" },
        TAddressRefusalCase { { "SemicolonInAValue" },
            "postgresql:///shop?options=-csearch_path%3Dorders%3Bpublic",
            "DatabaseName's options may not hold ';', which Qt's PostgreSQL driver hands to "
            "libpq as a blank" },
        TAddressRefusalCase { { "QuotedSemicolon" }, "dbname='shop;orders'",
            "DatabaseName's dbname may not hold ';', which Qt's PostgreSQL driver hands to libpq "
            "as a blank" },
        TAddressRefusalCase { { "PercentEncodedBytesNotUtf8" }, "postgresql:///sh%FFop",
            "DatabaseName's dbname is not UTF-8 text" }),
    CaseName());

// Sets environment variables for as long as it lives.
class TEnvironment {
public:
    TEnvironment() = default;
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;
    ~TEnvironment()
    {
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->second)
                setenv(saved->first.c_str(), saved->second->c_str(), 1);
            else
                unsetenv(saved->first.c_str());
        }
    }
    void Set(const char* name, const std::string& value)
    {
        Save(name);
        setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name)
    {
        Save(name);
        unsetenv(name);
    }

private:
    void Save(const char* name)
    {
        const char* value = std::getenv(name);
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The server as an address names it: "{host}" is its socket's folder, "{db}"
// its database, "{user}" the socket's user, "{pwuser}" the role with a
// password and "{pgpass}" its password file; with a '%' inside the braces,
// percent-encoded as a URI needs.
std::string AddressOf(std::string address)
{
    const TPgServer& server = PgServer();
    auto encoded = [](const std::string& text) {
        return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
    };
    const std::pair<std::string, std::string> parts[] {
        { "{host}", server.Host },
        { "{host%}", encoded(server.Host) },
        { "{db}", server.Database },
        { "{user}", server.User },
        { "{pwuser}", server.PasswordUser },
        { "{pgpass}", server.PasswordFile },
        { "{pgpass%}", encoded(server.PasswordFile) },
    };
    for (const auto& [placeholder, value] : parts) {
        for (auto at = address.find(placeholder); at != std::string::npos;
             at = address.find(placeholder, at + value.size()))
            address.replace(at, placeholder.size(), value);
    }
    return address;
}

// Every default libpq reads from the environment names another server,
// port, user and database, so that only what the address says can reach
// the test's server.
struct PostgresAddressTest : testing::Test {
    void SetUp() override
    {
        environment.Set("PGHOST", folder.path().toStdString());
        environment.Set("PGPORT", "5999");
        environment.Set("PGUSER", "no_such_user");
        environment.Set("PGDATABASE", "no_such_database");
        environment.Set("PGSERVICEFILE", folder.filePath("pg_service.conf").toStdString());
        environment.Unset("PGPASSFILE");
        environment.Unset("PGAPPNAME");
        std::ofstream(folder.filePath("pg_service.conf").toStdString())
            << AddressOf("[dbprogress_orders]\nhost={host}\nport=5432\ndbname={db}\n"
                         "user={pwuser}\npassfile={pgpass}\n");
        connection.SetName("Db");
        connection.SetDriverName("QPSQL");
    }

    QTemporaryDir folder;
    TEnvironment environment;
    TSqlConnection connection { nullptr };
};

TEST_F(PostgresAddressTest, TheEnvironmentAloneReachesNoServer)
{
    connection.SetDatabaseName(AddressOf("dbname={db}"));
    EXPECT_THAT(ErrorOf([&] { connection.SetConnected(true); }),
        AllOf(HasSubstr(folder.path().toStdString() + "/.s.PGSQL.5999"),
            HasSubstr("(opening QPSQL database " + PgServer().Database + ")")));
}

struct TAddressCase : TCase {
    std::string Address;
    std::string User;
    std::string ApplicationName {};
};

struct PostgresAddressReachTest : PostgresAddressTest,
                                  testing::WithParamInterface<TAddressCase> { };

TEST_P(PostgresAddressReachTest, ReachesTheServerAndUserItNames)
{
    connection.SetDatabaseName(AddressOf(GetParam().Address));
    ASSERT_EQ(ErrorOf([&] { connection.SetConnected(true); }), "");
    EXPECT_EQ(connection.ExecSQL("SELECT 1 WHERE current_user = $1 AND current_database() = $2 "
                                 "AND current_setting('application_name') = $3",
                  std::vector<TFieldValue> { AddressOf(GetParam().User), PgServer().Database,
                      GetParam().ApplicationName }),
        1);
}

INSTANTIATE_TEST_SUITE_P(Addresses, PostgresAddressReachTest,
    testing::Values(TAddressCase { { "UriWithItsServerInTheQuery" },
                        "postgresql://{user}@/{db}?host={host}&port=5432", "{user}" },
        TAddressCase { { "UriWithItsUserInTheQuery" },
            "postgresql:///{db}?host={host}&port=5432&user={pwuser}&passfile={pgpass%}",
            "{pwuser}" },
        TAddressCase { { "ShortUriWithAPercentEncodedHost" },
            "postgres://{pwuser}@{host%}:5432/{db}?passfile={pgpass%}", "{pwuser}" },
        TAddressCase { { "UriWithPercentEncodedQuotesAndBlanks" },
            "postgresql://{user}@{host%}:5432/{db}?application_name=Ann%27s%20%5C%20orders",
            "{user}", R"(Ann's \ orders)" },
        TAddressCase { { "KeyValues" },
            "host={host} port=5432 dbname={db} user={pwuser} passfile={pgpass}", "{pwuser}" },
        TAddressCase { { "KeyValuesQuotedAndSpaced" },
            R"(host = '{host}'  port='5432' dbname = {db} user='{user}' application_name='Ann\'s \\ orders')",
            "{user}", R"(Ann's \ orders)" },
        TAddressCase { { "Service" }, "service=dbprogress_orders", "{pwuser}" },
        TAddressCase {
            { "ServiceWithAnotherUser" }, "service=dbprogress_orders user={user}", "{user}" }),
    CaseName());

struct TAddressNameCase : TCase {
    std::string Address;
    std::string Database;
    std::string Named;
};

struct PostgresAddressNameTest : PostgresAddressTest,
                                 testing::WithParamInterface<TAddressNameCase> { };

// Messages name an address by the parts libpq read, as they reached the server.
TEST_P(PostgresAddressNameTest, IsNamedByWhatLibpqRead)
{
    connection.SetDatabaseName(AddressOf(GetParam().Address));
    EXPECT_THAT(ErrorOf([&] { connection.SetConnected(true); }),
        AllOf(HasSubstr("database \"" + GetParam().Database + "\" does not exist"),
            HasSubstr("(opening QPSQL database " + AddressOf(GetParam().Named) + ")")));
}

INSTANTIATE_TEST_SUITE_P(Addresses, PostgresAddressNameTest,
    testing::Values(
        TAddressNameCase { { "Uri" }, "postgresql://{user}@{host%}:5432/no%20such%20shop",
            "no such shop", "no such shop on {host} port 5432" },
        TAddressNameCase { { "UriWithAnEmptyPassword" },
            "postgresql://{user}:@/no_such_shop?host={host}&port=5432", "no_such_shop",
            "no_such_shop on {host} port 5432" },
        TAddressNameCase { { "KeyValues" },
            "dbname='no such shop' host={host} port=5432 user={user}", "no such shop",
            "no such shop on {host} port 5432" }),
    CaseName());

} // namespace
