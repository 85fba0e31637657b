// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ConflictDialog.h"

#include "rtl/FormatDateTime.h"
#include "rtl/NumberText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The dialog's words, looked up under "ConflictDialog".
struct ConflictDialog {
    Q_DECLARE_TR_FUNCTIONS(ConflictDialog)
};

QString Shown(const TFieldDef& column, const TFieldValue& value)
{
    if (value.IsNull())
        //: A field without a value, in SQL a NULL.
        return ConflictDialog::tr("(empty)");
    if (value.IsText())
        return QString::fromUtf8(value.Text().data(), static_cast<qsizetype>(value.Text().size()));
    switch (column.DataType) {
    case TFieldType::ftBoolean:
        if (value.Number() != 0)
            //: The value of a yes-or-no field that is set.
            return ConflictDialog::tr("True");
        //: The value of a yes-or-no field that is not set.
        return ConflictDialog::tr("False");
    case TFieldType::ftDateTime:
        // The date as the user's locale writes it, as the form's edits show it.
        return QString::fromStdString(
            FormatDateTime(FormatSettings().ShortDateFormat + " hh:nn:ss", value.Number()));
    default:
        // As the form's edits show numbers, in the user's locale.
        return QString::fromStdString(
            FloatToStr(value.Number(), 15, TDigitGrouping::Grouped, FormatSettings()));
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
    //: The title of the box: another user changed the order since it was read.
    dialog.setWindowTitle(ConflictDialog::tr("Save conflict"));
    auto* layout = new QVBoxLayout(&dialog);
    //: %1 is the database's reason.
    auto* message = new QLabel(ConflictDialog::tr("This order could not be saved: %1")
                                   .arg(QString::fromStdString(error.Message())));
    message->setWordWrap(true);
    layout->addWidget(message);

    const auto& columns = error.Columns();
    auto* table = new QTableWidget(static_cast<int>(columns.size()), 3);
    //: For a screen reader: the table of the order's fields.
    table->setAccessibleName(ConflictDialog::tr("The order's values"));
    table->setHorizontalHeaderLabels({
        //: A column: the values the user gave the order.
        ConflictDialog::tr("Yours"),
        //: A column: the order's values as the user read them.
        ConflictDialog::tr("Original"),
        //: A column: the order's values that another user saved since.
        ConflictDialog::tr("In the database now"),
    });
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    //: In place of the values of an order that was deleted.
    const QString deleted = ConflictDialog::tr("(deleted)");
    //: In the "Original" column, for an order the user added: it had no values before.
    const QString inserted = ConflictDialog::tr("(new)");
    //: In the "In the database now" column, for an order whose values there could not be read.
    const QString unread = ConflictDialog::tr("(could not be read)");
    const QString gone = error.CurValuesKnown() ? deleted : unread;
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
        table->setItem(row, 2, new QTableWidgetItem(ShownIn(now, columns[i], i, gone)));
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox;
    //: A button: save the user's values over the other user's.
    auto* keepMine
        = buttons->addButton(ConflictDialog::tr("Keep mine"), QDialogButtonBox::AcceptRole);
    //: A button: drop the user's change and take the other user's values.
    auto* takeTheirs
        = buttons->addButton(ConflictDialog::tr("Take theirs"), QDialogButtonBox::ActionRole);
    //: A button: leave the change unsaved, to decide later.
    auto* skip = buttons->addButton(ConflictDialog::tr("Skip"), QDialogButtonBox::RejectRole);
    // Writing over the database's record needs one to be there: an order that
    // another user deleted, or a new one whose key is taken, cannot be kept.
    // One that could not be read may well be there, but has nothing to take.
    keepMine->setEnabled(
        kind != TUpdateKind::ukInsert && (error.CurValues() || !error.CurValuesKnown()));
    takeTheirs->setEnabled(error.CurValuesKnown());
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
    // The columns share the width equally: wide enough for the longest
    // header, which some languages need.
    int widest = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        widest = std::max(widest, table->horizontalHeader()->sectionSizeHint(column));
    auto margins = layout->contentsMargins();
    int width = margins.left() + 2 * table->frameWidth()
        + table->verticalHeader()->sizeHint().width() + table->columnCount() * widest
        + margins.right();
    dialog.resize(std::max(480, width), 260);
    dialog.exec();
    return action;
}
