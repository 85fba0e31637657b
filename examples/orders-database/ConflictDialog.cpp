// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ConflictDialog.h"

#include "rtl/FormatDateTime.h"
#include "rtl/NumberText.h"

#include <QCoreApplication>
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

// What became of the order in the database since the user read it.
enum class TTheirs { Changed, Deleted, Unread };

TTheirs TheirsOf(const EReconcileError& error)
{
    if (!error.CurValuesKnown())
        return TTheirs::Unread;
    return error.CurValues() ? TTheirs::Changed : TTheirs::Deleted;
}

// One button: its text, what it does, and whether it applies to what became
// of the order. Keeping mine needs a record to write over, one that could not
// be read may well be there; taking theirs needs to know what they hold.
struct TChoice {
    const char* Text;
    TReconcileAction Action;
    bool (*Applies)(TTheirs);
};

constexpr TChoice Choices[] = {
    //: A button: save the user's values over the other user's.
    { QT_TRANSLATE_NOOP("ConflictDialog", "Keep mine"), TReconcileAction::raMerge,
        [](TTheirs theirs) { return theirs != TTheirs::Deleted; } },
    //: A button: drop the user's change and take the other user's values.
    { QT_TRANSLATE_NOOP("ConflictDialog", "Take theirs"), TReconcileAction::raRefresh,
        [](TTheirs theirs) { return theirs == TTheirs::Changed; } },
    //: A button: drop the user's change and remove the order, which another user deleted.
    { QT_TRANSLATE_NOOP("ConflictDialog", "Remove it"), TReconcileAction::raRefresh,
        [](TTheirs theirs) { return theirs == TTheirs::Deleted; } },
};

QString Situation(const EReconcileError& error, TUpdateKind kind)
{
    switch (TheirsOf(error)) {
    case TTheirs::Changed:
        if (kind == TUpdateKind::ukDelete)
            return ConflictDialog::tr("You deleted this order, but another user changed it since "
                                      "you read it. Keep mine deletes it all the same, Take "
                                      "theirs brings it back with their values, and Skip keeps "
                                      "your deletion unsaved, for later.");
        return ConflictDialog::tr("Another user changed this order since you read it. Keep mine "
                                  "saves your values over theirs, Take theirs drops your change, "
                                  "and Skip keeps it unsaved, for later.");
    case TTheirs::Deleted:
        return ConflictDialog::tr("Another user deleted this order since you read it. Remove it "
                                  "drops your change and removes the order here too, and Skip "
                                  "keeps your change unsaved, for later.");
    case TTheirs::Unread:
        //: %1 is the database's reason, in its own words.
        return ConflictDialog::tr("Another user may have changed this order since you read it, "
                                  "and it could not be read again: %1. Keep mine saves your "
                                  "change over whatever is there, and Skip keeps it unsaved, for "
                                  "later.")
            .arg(QString::fromStdString(error.Message()));
    }
    return {};
}

QString Shown(const TFieldDef& column, const TFieldValue& value)
{
    if (value.IsNull())
        //: A field without a value, in SQL a NULL.
        return ConflictDialog::tr("(empty)");
    if (value.IsText())
        return QString::fromUtf8(value.Text().data(), static_cast<qsizetype>(value.Text().size()));
    switch (column.DataType) {
    case TFieldType::ftBoolean:
        // A yes-or-no field's own words, in the user's language.
        return QString::fromStdString(
            value.Number() != 0 ? FormatSettings().TrueText : FormatSettings().FalseText);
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

QTableWidget* ValuesTable(const EReconcileError& error)
{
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
    // Tab goes on to the buttons: the arrows move through the cells.
    table->setTabKeyNavigation(false);
    //: In place of the values of an order that was deleted.
    const QString deleted = ConflictDialog::tr("(deleted)");
    //: In the "In the database now" column, for an order whose values there could not be read.
    const QString unread = ConflictDialog::tr("(could not be read)");
    const QString gone = error.CurValuesKnown() ? deleted : unread;
    //: In the "Original" column, for an order the user added: it had no values before.
    const QString inserted = ConflictDialog::tr("(new)");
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
    return table;
}

} // namespace

TConflictDialog::TConflictDialog(const EReconcileError& error, TUpdateKind kind, QWidget* parent)
    : QDialog(parent)
{
    //: The title of the box: another user changed or deleted the order since it was read.
    setWindowTitle(ConflictDialog::tr("Save conflict"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(Situation(error, kind));
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* table = ValuesTable(error);
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox;
    TTheirs theirs = TheirsOf(error);
    for (const auto& choice : Choices) {
        if (!choice.Applies(theirs))
            continue;
        auto* button
            = buttons->addButton(ConflictDialog::tr(choice.Text), QDialogButtonBox::AcceptRole);
        connect(button, &QPushButton::clicked, this, [this, action = choice.Action] {
            m_action = action;
            accept();
        });
    }
    //: A button: leave the change unsaved, to decide later.
    auto* skip = buttons->addButton(ConflictDialog::tr("Skip"), QDialogButtonBox::RejectRole);
    connect(skip, &QPushButton::clicked, this, &QDialog::reject);
    // Qt makes the focused button the default, and would give the focus to
    // the first button: Return would then write over the other user's record
    // before the user has read the box. Starting on Skip makes Return skip;
    // a button the user moves to on purpose takes Return, as in any box.
    layout->addWidget(buttons);
    skip->setDefault(true);
    skip->setFocus(Qt::OtherFocusReason);

    // The columns share the width equally: wide enough for the longest
    // header, which some languages need.
    int widest = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        widest = std::max(widest, table->horizontalHeader()->sectionSizeHint(column));
    auto margins = layout->contentsMargins();
    int width = margins.left() + 2 * table->frameWidth()
        + table->verticalHeader()->sizeHint().width() + table->columnCount() * widest
        + margins.right();
    resize(std::max(480, width), 300);
}

TReconcileAction AskAboutConflict(const EReconcileError& error, TUpdateKind kind, QWidget* parent)
{
    TConflictDialog dialog(error, kind, parent);
    dialog.exec();
    return dialog.Action();
}
