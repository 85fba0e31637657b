// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "RefusedChange.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The words, looked up under "RefusedChange".
struct RefusedChange {
    Q_DECLARE_TR_FUNCTIONS(RefusedChange)
};

bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool StandsAlone(const QString& words, const QString& name)
{
    for (qsizetype at = words.indexOf(name); at >= 0; at = words.indexOf(name, at + 1)) {
        qsizetype end = at + name.size();
        if ((at == 0 || !IsNamePart(words[at - 1]))
            && (end == words.size() || !IsNamePart(words[end])))
            return true;
    }
    return false;
}

} // namespace

QStringList NamedFields(const EReconcileError& error)
{
    QString words = QString::fromStdString(error.Message());
    QStringList named;
    for (const auto& column : error.Columns()) {
        QString name = QString::fromStdString(column.Name);
        if (!name.isEmpty() && StandsAlone(words, name))
            named << name;
    }
    return named;
}

QString RefusalText(const EReconcileError& error)
{
    QString words = QString::fromStdString(error.Message());
    QStringList fields = NamedFields(error);
    if (fields.isEmpty())
        //: %1 is the database's reason, in its own words.
        return RefusedChange::tr("The database refused this order: %1\n\nYour change stays "
                                 "unsaved; correct it and save again.")
            .arg(words);
    //: %1 is the field, or a list of fields, whose value the database refused;
    //: %2 is its reason, in its own words.
    return RefusedChange::tr("The database refused this order's %1: %2\n\nYour change stays "
                             "unsaved; correct it and save again.")
        .arg(QLocale().createSeparatedList(fields), words);
}
