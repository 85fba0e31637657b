// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The grid benchmark's own side: a TDBGrid on a form, bound to a
// TClientDataSet holding every order, fetched from the SQLite file before
// any clock starts, as a program's table is open before its grid shows it.

#include "BenchRun.h"
#include "GridSides.h"
#include "OnScreen.h"
#include "Orders.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "SqliteOrders.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "ui/DBGrid.h"
#include "ui/Form.h"
#include "ui/GridCells.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Typed over the edited record's product: a text the field takes whole.
constexpr const char* TypedProduct = "Fountain pen, red";

struct TShownTable {
    explicit TShownTable(const std::string& path)
        : Orders(SqlitePlace(path))
    {
        Orders.Table->Open();
        Source->SetDataSet(Orders.Table);
        Form->SetBounds(0, 0, GridWidth, GridHeight);
        Form->Show();
        ShowActive(*Form->Widget());
    }
    // A grid destroyed while it has the focus hears the focus leave after
    // its options are gone, so the focus leaves first.
    ~TShownTable()
    {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    TShownTable(const TShownTable&) = delete;
    TShownTable& operator=(const TShownTable&) = delete;

    int Rows() const { return Orders.Table->RecordCount(); }
    void MoveTo(int recNo) { Orders.Table->MoveBy(recNo - Orders.Table->RecNo()); }

    TOrdersTable Orders;
    TDataSource* Source { new TDataSource(Orders.Owner.get()) };
    // Made after the table, so it goes first, its grid with it.
    std::unique_ptr<TForm> Form { std::make_unique<TForm>(nullptr) };
};

// The grid followed the table: its current row is on screen.
void ExpectCurrentShown(TDBGrid& grid, const char* what)
{
    const auto* cells = dynamic_cast<const TGridCells*>(grid.Widget());
    Expect(cells && !cells->CellRect(cells->CurrentRow(), 0).isEmpty(), what);
}

// A new grid on the form, bound and shown, timed until painted.
TDBGrid* FirstScreen(TShownTable& shown, TBest& best)
{
    const auto start = TBenchClock::now();
    auto* grid = new TDBGrid(shown.Form.get());
    grid->SetParent(shown.Form.get());
    grid->SetBounds(0, 0, GridWidth, GridHeight);
    grid->SetDataSource(shown.Source);
    RepaintNow(*grid->Widget(), "TDBGrid's first screen");
    best.Take(SecondsSince(start));
    return grid;
}

TDBGrid* FirstScreens(TShownTable& shown, TBest& best)
{
    TDBGrid* grid = nullptr;
    for (int run = 0; run < GridRuns; ++run) {
        // The last run's grid is gone before the next is timed.
        delete grid;
        grid = FirstScreen(shown, best);
    }
    grid->SetFocus();
    return grid;
}

double CtrlEnd(TShownTable& shown, TDBGrid& grid)
{
    TBest best;
    QWidget& widget = *grid.Widget();
    for (int run = 0; run < GridRuns; ++run) {
        shown.Orders.Table->First();
        RepaintNow(widget, "TDBGrid's repaint at the first record");
        const auto start = TBenchClock::now();
        QTest::keyClick(&widget, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        RepaintNow(widget, "TDBGrid's repaint after Ctrl+End");
        best.Take(SecondsSince(start));
        Expect(shown.Orders.Table->RecNo() == shown.Rows(), "TDBGrid's Ctrl+End");
        ExpectCurrentShown(grid, "TDBGrid's scroll to the last row");
    }
    return best.Total;
}

TSpread ScrollRepaints(TShownTable& shown, TDBGrid& grid)
{
    std::vector<double> repaints;
    for (int position = 0; position < ScrollPositions; ++position) {
        const auto start = TBenchClock::now();
        shown.MoveTo(ScrollRow(position, shown.Rows()) + 1);
        RepaintNow(*grid.Widget(), "TDBGrid's repaint after a move");
        repaints.push_back(SecondsSince(start));
        ExpectCurrentShown(grid, "TDBGrid's scroll to the current row");
    }
    return SpreadOf(repaints);
}

// The edited record made current, the product typed over, Enter, the post:
// timed as the keys' events run it, then with its repaint.
void EditCell(TShownTable& shown, TDBGrid& grid)
{
    TField& product = shown.Orders.Table->FieldByName("Product");
    const std::string typed = TypedProduct;
    const auto start = TBenchClock::now();
    shown.MoveTo(EditedRecord);
    grid.SetSelectedField(&product);
    QTest::keyClick(grid.Widget(), typed[0]);
    QWidget* editor = QApplication::focusWidget();
    Expect(editor != nullptr && editor != grid.Widget(), "TDBGrid's editor on typing");
    QTest::keyClicks(editor, QString::fromStdString(typed.substr(1)));
    QTest::keyClick(editor, Qt::Key_Return);
    shown.Orders.Table->Post();
    const double edit = SecondsSince(start);
    RepaintNow(*grid.Widget(), "TDBGrid's repaint after the edit");
    const double painted = SecondsSince(start);
    Expect(shown.Orders.Table->RecNo() == EditedRecord && product.AsString() == typed
            && shown.Orders.Table->ChangeCount() == 1,
        "TDBGrid's edit");
    std::printf("  %s edit of the product at record %d (current, type %zu characters, Enter, "
                "post): %.3f ms (goal <= 1 ms), %.3f ms with its repaint\n",
        SizeName(shown.Rows()).c_str(), EditedRecord, typed.size(), Millis(edit), Millis(painted));
}

// The memory and the scroll at the largest size, the grid already shown.
double Largest(TShownTable& shown, TDBGrid& grid, const TProcessMemory& beforeGrid,
    const TProcessMemory& afterFirstScreen)
{
    const bool peakReset = ResetPeakMemory();
    const TProcessMemory beforeScroll = ProcessMemory();
    const TSpread spread = ScrollRepaints(shown, grid);
    const TProcessMemory afterScroll = ProcessMemory();
    std::printf("  %s scroll repaint at %d positions: median %.2f ms (goal <= 3 ms, below Qt's), "
                "p95 %.2f ms (goal <= 6 ms)\n",
        SizeName(shown.Rows()).c_str(), ScrollPositions, Millis(spread.Median), Millis(spread.P95));
    std::printf("  %s memory: resident %.1f MiB before the grid, %+.2f MiB after its first "
                "screen, %+.2f MiB after the scroll (goal <= 1 MiB added)\n",
        SizeName(shown.Rows()).c_str(), Mebibytes(beforeGrid.Resident),
        Mebibytes(afterFirstScreen.Resident - beforeGrid.Resident),
        Mebibytes(afterScroll.Resident - beforeGrid.Resident));
    std::optional<long> peakAdded;
    if (peakReset)
        peakAdded = afterScroll.Peak - beforeScroll.Peak;
    std::printf("  %s peak over the scroll from first to last: %.1f MiB before, %.1f MiB after "
                "(%s)\n",
        SizeName(shown.Rows()).c_str(), Mebibytes(beforeScroll.Peak), Mebibytes(afterScroll.Peak),
        PeakText(peakAdded).c_str());
    EditCell(shown, grid);
    return spread.Median;
}

double OneSize(int rows, const std::string& folder)
{
    TShownTable shown(OrdersFile(folder, rows));
    Expect(shown.Rows() == rows, "TClientDataSet's fetch");
    const TProcessMemory beforeGrid = ProcessMemory();
    TBest first;
    TDBGrid* grid = FirstScreens(shown, first);
    const TProcessMemory afterFirstScreen = ProcessMemory();
    const double ctrlEnd = CtrlEnd(shown, *grid);
    std::printf("  %s first screen (bind + show + paint) %.2f ms (goal <= 20 ms) | Ctrl+End "
                "until painted %.2f ms (goal <= 16 ms)\n",
        SizeName(rows).c_str(), Millis(first.Total), Millis(ctrlEnd));
    return rows == LargestGrid ? Largest(shown, *grid, beforeGrid, afterFirstScreen) : 0;
}

} // namespace

double BenchOurGrid(const std::string& folder)
{
    std::printf("TDBGrid over a TClientDataSet of the orders, fetched before the clock; first "
                "screens and Ctrl+End best of %d\n",
        GridRuns);
    double median = 0;
    for (const int rows : GridSizes)
        median = OneSize(rows, folder);
    return median;
}
