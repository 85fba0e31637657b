// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersForm.h"
#include "WindowMessageBoxes.h"

#include "ui/Application.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// Whether messages are to be in English, as for the C locale: LANGUAGE
// counts only for another locale, as with glibc and Application->Initialize().
bool MessagesInC()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        auto locale = qEnvironmentVariable(variable);
        if (locale.isEmpty())
            continue;
        auto name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
        return name == u"C" || name == u"POSIX";
    }
    return true;
}

// The words on the terminal come before the application, and so before the
// translations it installs: they are looked up in the program's own catalogue
// for the languages of the system locale, which Qt reads from LANGUAGE or
// the same variables.
QString Translated(const char* text)
{
    QTranslator translator;
    if (!MessagesInC()
        && translator.load(QLocale::system(), QStringLiteral("orders-database"),
            QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        if (auto translated = translator.translate("main", text); !translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(text);
}

QString Usage()
{
    //: On the terminal, for --help and a wrong command line. What stands in brackets is
    //: typed as it is: translate "usage" only.
    return Translated(QT_TRANSLATE_NOOP("main",
        "usage: orders-database [orders.sqlite | postgresql://user@host:port/name | 'host=... "
        "dbname=...' | service=name]"));
}

QString Help()
{
    //: On the terminal, for --help, after the usage line. "Orders", "-h" and
    //: "--help" are typed as they are; keep the lines under 80 characters.
    return Usage() + u'\n'
        + Translated(QT_TRANSLATE_NOOP("main",
            "\n"
            "Edits the table Orders of a database: an SQLite file, a PostgreSQL server\n"
            "given by its URI, or a service of the PostgreSQL service file. Without one,\n"
            "orders.sqlite in your data folder, made with a few orders the first time.\n"
            "\n"
            "  -h, --help  show this help and exit\n"
            "\n"
            "Exit status: 0 when closed, 1 when the orders could not be opened, 2 for\n"
            "a wrong command line."));
}

void Print(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

int WrongCommandLine(const QString& problem)
{
    Print(stderr, QStringLiteral("orders-database: ") + problem);
    Print(stderr, Usage());
    return 2;
}

// Told on the terminal, for one who started it there, and in a box, for one
// who started it from the desktop and has no terminal to read.
int FailedStart()
{
    auto text = ErrorBoxText(std::current_exception());
    Print(stderr, QStringLiteral("orders-database: ") + QString::fromStdString(text));
    MessageBoxes().Show({ TMessageKind::Error, {}, text });
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QString database = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc == 2 && (database == u"-h" || database == u"--help")) {
        Print(stdout, Help());
        return 0;
    }
    if (argc > 2)
        //: On the terminal, before the usage line.
        return WrongCommandLine(Translated(QT_TRANSLATE_NOOP("main", "too many arguments")));
    // A file whose name starts with "-" is reached as ./-name.
    if (database.startsWith(u'-'))
        //: On the terminal, before the usage line; %1 is what was typed.
        return WrongCommandLine(
            Translated(QT_TRANSLATE_NOOP("main", "unknown option '%1'")).arg(database));
    Application->Initialize();
    // The window's caption, for a box shown before the window could be made.
    TWindowMessageBoxes boxes(QCoreApplication::translate("TOrdersForm", "Orders").toStdString());
    try {
        Application->CreateForm(OrdersForm);
        OrdersForm->OpenOrders(database);
    } catch (...) {
        return FailedStart();
    }
    return Application->Run();
}
