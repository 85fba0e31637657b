// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersDatabase.h"

#include "rtl/Exception.h"
#include "sql/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

struct TOrder {
    const char* Product;
    double Quantity;
};

constexpr TOrder FirstOrders[] = {
    { "Green tea", 20 },
    { "Espresso beans", 45 },
    { "Cocoa powder", 70 },
};

// The messages that the user sees when the orders cannot be reached, looked
// up under "OrdersDatabase".
struct OrdersDatabase {
    Q_DECLARE_TR_FUNCTIONS(OrdersDatabase)
};

[[noreturn]] void Fail(const QString& message)
{
    throw Exception(message.toStdString());
}

QString FirstOrdersFailed(const QSqlError& error)
{
    //: The orders a new file starts with; %1 is the database's reason.
    return OrdersDatabase::tr("Cannot write the first orders: %1").arg(error.text());
}

// Written to a scratch file first and renamed, so that a run cut short never
// leaves a file without its orders behind.
void CreateOrdersFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString scratch = path + ".new";
    QFile::remove(scratch);
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "orders-database-setup");
        db.setDatabaseName(scratch);
        if (!db.open())
            //: %1 is the file, %2 the database's reason.
            Fail(OrdersDatabase::tr("Cannot create %1: %2").arg(scratch, db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, "
                        "Product VARCHAR(40) NOT NULL, Quantity REAL)"))
            //: %1 is the database's reason.
            Fail(OrdersDatabase::tr("Cannot create the table of orders: %1")
                     .arg(query.lastError().text()));
        db.transaction();
        query.prepare("INSERT INTO Orders (Product, Quantity) VALUES (?, ?)");
        for (auto& order : FirstOrders) {
            query.addBindValue(QString::fromUtf8(order.Product));
            query.addBindValue(order.Quantity);
            if (!query.exec())
                Fail(FirstOrdersFailed(query.lastError()));
        }
        if (!db.commit())
            Fail(FirstOrdersFailed(db.lastError()));
        db.close();
    }
    QSqlDatabase::removeDatabase("orders-database-setup");
    if (!QFile::rename(scratch, path))
        //: %1 is the file.
        Fail(OrdersDatabase::tr("Cannot create %1").arg(path));
}

void ConnectToUri(TSqlConnection& connection, const QString& argument)
{
    QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.path().size() < 2)
        //: %1 is what the program was started with; the address after "such as"
        //: is an example to type as it is.
        Fail(OrdersDatabase::tr(
            "'%1' is not a PostgreSQL URI such as postgresql://user@host:5432/orders")
                 .arg(argument));
    QUrlQuery query(url);
    connection.SetDriverName("QPSQL");
    connection.SetDatabaseName(url.path().mid(1).toStdString());
    connection.SetUserName(url.userName().toStdString());
    QString host = query.hasQueryItem("host") ? query.queryItemValue("host") : url.host();
    connection.SetHostName(host.toStdString());
    if (url.port() > 0)
        connection.SetPort(url.port());
}

} // namespace

void ConnectToOrders(TSqlConnection& connection, const QString& argument)
{
    if (argument.startsWith("postgresql://") || argument.startsWith("postgres://"))
        return ConnectToUri(connection, argument);
    if (argument.startsWith("service=")) {
        connection.SetDriverName("QPSQL");
        connection.SetConnectOptions(argument.toStdString());
        return;
    }
    QString path = argument;
    if (path.isEmpty()) {
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/orders.sqlite";
        if (!QFileInfo::exists(path))
            CreateOrdersFile(path);
    }
    connection.SetDriverName("QSQLITE");
    connection.SetDatabaseName(path.toStdString());
}
