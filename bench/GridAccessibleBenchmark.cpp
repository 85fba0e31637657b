// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A screen reader on a TDBGrid of 10k to 1M orders, through Qt's
// accessibility as the AT-SPI bridge drives it: the reader starting (the
// table made, its size and titles read, its whole tree walked), Ctrl+End
// until the reader is told of the last cell, and a column of a thousand
// cells read far from the current one. Each figure should stay the same at
// every size: a cost that grows with the records shows here. It prints
// figures; it never fails on a timing.

#include "BenchRun.h"
#include "GridSides.h"
#include "OnScreen.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "dbclient/ClientDataSet.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int Runs = 5;
constexpr int CellsRead = 1'000;

int FocusEvents = 0;

void CountFocus(QAccessibleEvent* event)
{
    FocusEvents += event->type() == QAccessible::Focus;
}

// Qt tells no one of anything until the platform says a screen reader
// listens; the offscreen platform never says it.
void ListenAsAScreenReader()
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(CountFocus);
}

int Walk(QAccessibleInterface* node)
{
    node->text(QAccessible::Name);
    node->state();
    node->rect();
    int objects = 1;
    for (int i = 0; i < node->childCount(); ++i)
        objects += Walk(node->child(i));
    return objects;
}

struct TShownOrders {
    explicit TShownOrders(int rows)
    {
        Table->SetFieldDefs(
            { { "Id", TFieldType::ftInteger }, { "Product", TFieldType::ftString, 20 },
                { "Quantity", TFieldType::ftFloat }, { "Paid", TFieldType::ftBoolean } });
        Table->CreateDataSet();
        for (int i = 1; i <= rows; ++i)
            Table->AppendRecord({ i, "Product " + std::to_string(i), i * 1.5, i % 2 == 0 });
        Table->First();
        Source->SetDataSet(Table);
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, GridWidth, GridHeight);
        Grid->SetDataSource(Source);
        Form->SetBounds(0, 0, GridWidth, GridHeight);
        ShowActive(*Form->Widget());
        Grid->SetFocus();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TComponent> Owner { std::make_unique<TComponent>(nullptr) };
    TClientDataSet* Table { new TClientDataSet(Owner.get()) };
    TDataSource* Source { new TDataSource(Owner.get()) };
    std::unique_ptr<TForm> Form { std::make_unique<TForm>(nullptr) };
    TDBGrid* Grid { new TDBGrid(Form.get()) };
};

void OneSize(int rows)
{
    TShownOrders shown(rows);
    QWidget* widget = shown.Grid->Widget();

    auto start = TBenchClock::now();
    auto* table = QAccessible::queryAccessibleInterface(widget);
    auto* cells = table->tableInterface();
    Expect(cells && cells->rowCount() == rows, "the table's rows");
    for (int column = 0; column < cells->columnCount(); ++column)
        table->child(column)->text(QAccessible::Name);
    int objects = Walk(table);
    const double started = SecondsSince(start);
    TBest walk;
    for (int run = 0; run < Runs; ++run) {
        start = TBenchClock::now();
        objects = Walk(table);
        walk.Take(SecondsSince(start));
    }

    TBest ctrlEnd;
    for (int run = 0; run < Runs; ++run) {
        shown.Table->First();
        const int told = FocusEvents;
        start = TBenchClock::now();
        QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
        ctrlEnd.Take(SecondsSince(start));
        Expect(
            FocusEvents > told && table->focusChild()->tableCellInterface()->rowIndex() == rows - 1,
            "the last cell told of");
    }

    const std::size_t heapBefore = HeapInUse();
    TBest read;
    for (int run = 0; run < Runs; ++run) {
        start = TBenchClock::now();
        for (int row = rows / 2; row < rows / 2 + CellsRead; ++row)
            cells->cellAt(row, 1)->text(QAccessible::Name);
        read.Take(SecondsSince(start));
    }
    const double heapAdded = static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore);

    std::printf("  %s orders: reader start (table made, titles, walk of %d objects) %.2f ms, "
                "walk again %.2f ms | Ctrl+End told %.1f us | a cell read far away %.2f us, "
                "heap %+.1f KiB after %d read %d times\n",
        SizeName(rows).c_str(), objects, Millis(started), Millis(walk.Total),
        Micros(ctrlEnd.Total, 1), Micros(read.Total, CellsRead), heapAdded / 1024, CellsRead, Runs);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ListenAsAScreenReader();
    std::printf("a screen reader on a TDBGrid of orders (integer, 20-character text, float, "
                "yes/no), %d x %d on the %s platform; best of %d runs (goal: the same at "
                "every size)\n",
        GridWidth, GridHeight, qgetenv("QT_QPA_PLATFORM").constData(), Runs);
    for (const int rows : GridSizes)
        OneSize(rows);
    return 0;
}
