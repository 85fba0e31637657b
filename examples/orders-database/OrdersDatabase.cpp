// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersDatabase.h"

#include "rtl/Exception.h"
#include "sql/SqlConnection.h"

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

void Fail(const QString& what, const QSqlError& error)
{
    throw Exception((what + ": " + error.text()).toStdString());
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
            Fail("Cannot create " + scratch, db.lastError());
        QSqlQuery query(db);
        if (!query.exec("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, "
                        "Product VARCHAR(40) NOT NULL, Quantity REAL)"))
            Fail("Cannot create the table of orders", query.lastError());
        db.transaction();
        query.prepare("INSERT INTO Orders (Product, Quantity) VALUES (?, ?)");
        for (auto& order : FirstOrders) {
            query.addBindValue(QString::fromUtf8(order.Product));
            query.addBindValue(order.Quantity);
            if (!query.exec())
                Fail("Cannot write the first orders", query.lastError());
        }
        if (!db.commit())
            Fail("Cannot write the first orders", db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase("orders-database-setup");
    if (!QFile::rename(scratch, path))
        throw Exception(("Cannot create " + path).toStdString());
}

void ConnectToUri(TSqlConnection& connection, const QString& argument)
{
    QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.path().size() < 2)
        throw Exception("'" + argument.toStdString()
            + "' is not a PostgreSQL URI such as postgresql://user@host:5432/orders");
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
