// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ConflictDialog.h"

#include "rtl/FormatDateTime.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Shown(const TFieldDef& column, const TFieldValue& value)
{
    if (value.IsNull())
        return QObject::tr("(empty)");
    if (value.IsText())
        return QString::fromUtf8(value.Text().data(), static_cast<qsizetype>(value.Text().size()));
    switch (column.DataType) {
    case TFieldType::ftBoolean:
        return value.Number() != 0 ? "True" : "False";
    case TFieldType::ftDateTime:
        return QString::fromStdString(FormatDateTime("yyyy/mm/dd hh:nn:ss", value.Number()));
    default:
        return QString::number(value.Number(), 'g', 15);
    }
}

QString ShownIn(const std::vector<TFieldValue>& values, const TFieldDef& column, std::size_t index,
    const QString& none)
{
    return values.empty() ? none : Shown(column, values[index]);
}

} // namespace

TReconcileAction AskAboutConflict(const EReconcileError& error, TUpdateKind kind, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Save conflict"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* message = new QLabel(QObject::tr("This order could not be saved: %1")
                                   .arg(QString::fromStdString(error.Message())));
    message->setWordWrap(true);
    layout->addWidget(message);

    const auto& columns = error.Columns();
    auto* table = new QTableWidget(static_cast<int>(columns.size()), 3);
    table->setAccessibleName(QObject::tr("The order's values"));
    table->setHorizontalHeaderLabels(
        { QObject::tr("Yours"), QObject::tr("Original"), QObject::tr("In the database now") });
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QString deleted = QObject::tr("(deleted)");
    const QString inserted = QObject::tr("(new)");
    static const std::vector<TFieldValue> None;
    const auto& now = error.CurValues() ? *error.CurValues() : None;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        int row = static_cast<int>(i);
        table->setVerticalHeaderItem(
            row, new QTableWidgetItem(QString::fromStdString(columns[i].Name)));
        table->setItem(
            row, 0, new QTableWidgetItem(ShownIn(error.NewValues(), columns[i], i, deleted)));
        table->setItem(
            row, 1, new QTableWidgetItem(ShownIn(error.OldValues(), columns[i], i, inserted)));
        table->setItem(row, 2, new QTableWidgetItem(ShownIn(now, columns[i], i, deleted)));
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox;
    auto* keepMine = buttons->addButton(QObject::tr("Keep mine"), QDialogButtonBox::AcceptRole);
    auto* takeTheirs = buttons->addButton(QObject::tr("Take theirs"), QDialogButtonBox::ActionRole);
    auto* skip = buttons->addButton(QObject::tr("Skip"), QDialogButtonBox::RejectRole);
    // Writing over the database's record needs one to be there: an order that
    // another user deleted, or a new one whose key is taken, cannot be kept.
    keepMine->setEnabled(kind != TUpdateKind::ukInsert && error.CurValues().has_value());
    skip->setDefault(true);
    layout->addWidget(buttons);

    TReconcileAction action = TReconcileAction::raSkip;
    QObject::connect(keepMine, &QPushButton::clicked, &dialog, [&] {
        action = TReconcileAction::raMerge;
        dialog.accept();
    });
    QObject::connect(takeTheirs, &QPushButton::clicked, &dialog, [&] {
        action = TReconcileAction::raRefresh;
        dialog.accept();
    });
    QObject::connect(skip, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(480, 260);
    dialog.exec();
    return action;
}
