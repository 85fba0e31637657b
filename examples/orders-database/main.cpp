// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersForm.h"

#include "ui/Application.h"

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

// The usage line comes before the application, and so before the
// translations it installs: it is looked up in the program's own catalogue
// for the languages of the system locale, which Qt reads from LANGUAGE or
// the same variables.
QString Usage()
{
    //: On the terminal, for more than one argument. What stands in brackets is
    //: typed as it is: translate "usage" only.
    const char* usage = QT_TRANSLATE_NOOP("main",
        "usage: orders-database [orders.sqlite | postgresql://user@host:port/name | 'host=... "
        "dbname=...' | service=name]");
    QTranslator translator;
    if (!MessagesInC()
        && translator.load(QLocale::system(), QStringLiteral("orders-database"),
            QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        if (auto translated = translator.translate("main", usage); !translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(usage);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "%s\n", Usage().toLocal8Bit().constData());
        return 2;
    }
    if (argc == 2)
        OrdersDatabaseArgument = QString::fromLocal8Bit(argv[1]);
    Application->Initialize();
    Application->CreateForm(OrdersForm);
    return Application->Run();
}
