// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The grid benchmark's Qt side: a QTableView over a QSqlTableModel of the
// orders in their SQLite file, doing what the grid does. The model fetches
// its rows as the view asks for them, a round at a time, so the view reaches
// the last row only by going down round after round.

#include "BenchRun.h"
#include "GridSides.h"
#include "OnScreen.h"
#include "ProcessMemory.h"
#include "Spread.h"

#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString Connection = "view";

// The view fills the window, and sorts by a click on a column's title.
struct TModelView {
    TModelView(const QSqlDatabase& db, QWidget& window)
        : Model(nullptr, db)
        , View(&window)
    {
        Model.setTable("Orders");
        View.setModel(&Model);
        // Enabling sorting sorts at once, by the header's indicator; with
        // none, that is the model's select, in the table's own order.
        View.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        View.setSortingEnabled(true);
        if (Model.lastError().isValid())
            std::fprintf(stderr, "QSqlTableModel: %s\n", qPrintable(Model.lastError().text()));
        Expect(Model.rowCount() > 0, "QSqlTableModel's select");
        View.setGeometry(0, 0, GridWidth, GridHeight);
        View.show();
        View.setFocus();
    }

    QSqlTableModel Model;
    QTableView View;
};

// The view followed its current index: the current row is on screen.
void ExpectCurrentShown(const TModelView& shown, const char* what)
{
    const QRect current = shown.View.visualRect(shown.View.currentIndex());
    Expect(current.intersects(shown.View.viewport()->rect()), what);
}

std::unique_ptr<TModelView> FirstScreens(const QSqlDatabase& db, QWidget& window, TBest& best)
{
    std::unique_ptr<TModelView> shown;
    for (int run = 0; run < GridRuns; ++run) {
        // The last run's view is gone before the next is timed.
        shown.reset();
        const auto start = TBenchClock::now();
        shown = std::make_unique<TModelView>(db, window);
        RepaintNow(shown->View, "QTableView's first screen");
        best.Take(SecondsSince(start));
    }
    return shown;
}

struct TToLastRow {
    double Seconds { 0 };
    int Rounds { 0 };
    long AddedResident { 0 };
    // None where the peak could not be started afresh.
    std::optional<long> AddedPeak;
};

// Ctrl+End, each press painted, until the current row is the last of the
// table: each press fetches one more round.
TToLastRow ToLastRow(TModelView& shown, int rows)
{
    TToLastRow reached;
    QObject::connect(&shown.Model, &QAbstractItemModel::rowsInserted, &shown.Model,
        [&reached] { ++reached.Rounds; });
    shown.View.setCurrentIndex(shown.Model.index(0, 0));
    const TProcessMemory before = ProcessMemory();
    const bool peakReset = ResetPeakMemory();
    // Rounds are of 256 rows: far more presses than that take mean the view
    // stopped going down.
    const int mostPresses = rows / 128 + 16;
    int presses = 0;
    const auto start = TBenchClock::now();
    while (shown.View.currentIndex().row() < rows - 1) {
        Expect(++presses <= mostPresses, "QTableView's way to the last row");
        QTest::keyClick(&shown.View, Qt::Key_End, Qt::ControlModifier);
        // What the event loop would do between presses: the view lays out
        // the rows fetched.
        QCoreApplication::processEvents();
        RepaintNow(shown.View, "QTableView's repaint after Ctrl+End");
    }
    reached.Seconds = SecondsSince(start);
    const TProcessMemory after = ProcessMemory();
    reached.AddedResident = after.Resident - before.Resident;
    if (peakReset)
        reached.AddedPeak = after.Peak - before.Resident;
    Expect(!shown.Model.canFetchMore() && shown.Model.rowCount() == rows, "QTableView's last row");
    ExpectCurrentShown(shown, "QTableView's scroll to the last row");
    return reached;
}

double ScrollRepaints(TModelView& shown, int rows)
{
    std::vector<double> repaints;
    for (int position = 0; position < ScrollPositions; ++position) {
        const auto start = TBenchClock::now();
        shown.View.setCurrentIndex(shown.Model.index(ScrollRow(position, rows), 0));
        RepaintNow(shown.View, "QTableView's repaint after a move");
        repaints.push_back(SecondsSince(start));
        ExpectCurrentShown(shown, "QTableView's scroll to the current row");
    }
    const TSpread spread = SpreadOf(repaints);
    std::printf("  %s scroll repaint at %d positions: median %.2f ms, p95 %.2f ms\n",
        SizeName(rows).c_str(), ScrollPositions, Millis(spread.Median), Millis(spread.P95));
    return spread.Median;
}

// A click on the product's title, from the edited record, until painted.
void HeaderSort(TModelView& shown)
{
    const QModelIndex current = shown.Model.index(EditedRecord - 1, 0);
    shown.View.setCurrentIndex(current);
    const QVariant key = current.data();
    QHeaderView& header = *shown.View.horizontalHeader();
    constexpr int Product = 1;
    const QPoint title(header.sectionViewportPosition(Product) + header.sectionSize(Product) / 2,
        header.height() / 2);
    const auto start = TBenchClock::now();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, title);
    QCoreApplication::processEvents();
    RepaintNow(shown.View, "QTableView's repaint after a sort");
    const double seconds = SecondsSince(start);
    Expect(header.sortIndicatorSection() == Product, "QTableView's header-click sort");
    const QModelIndex after = shown.View.currentIndex();
    const bool kept = after.isValid() && after.siblingAtColumn(0).data() == key;
    std::printf("  %s header-click sort by product, from record %d: %.1f ms, current row kept: "
                "%s (now row %d of %d fetched)\n",
        SizeName(LargestGrid).c_str(), EditedRecord, Millis(seconds), kept ? "yes" : "no",
        after.row(), shown.Model.rowCount());
}

double OneSize(QWidget& window, int rows, const std::string& folder)
{
    auto db = QSqlDatabase::addDatabase("QSQLITE", Connection);
    db.setDatabaseName(QString::fromStdString(OrdersFile(folder, rows)));
    Expect(db.open(), "opening the orders' SQLite file");
    TBest first;
    std::unique_ptr<TModelView> shown = FirstScreens(db, window, first);
    const TToLastRow reached = ToLastRow(*shown, rows);
    std::printf("  %s first screen (select + bind + show + paint) %.2f ms | to the last row by "
                "Ctrl+End %.1f ms, %d fetchMore rounds, resident +%.1f MiB, peak %s\n",
        SizeName(rows).c_str(), Millis(first.Total), Millis(reached.Seconds), reached.Rounds,
        Mebibytes(reached.AddedResident), PeakText(reached.AddedPeak).c_str());
    double median = 0;
    if (rows == LargestGrid) {
        median = ScrollRepaints(*shown, rows);
        HeaderSort(*shown);
    }
    shown.reset();
    db.close();
    db = {};
    QSqlDatabase::removeDatabase(Connection);
    return median;
}

} // namespace

double BenchTableView(const std::string& folder)
{
    std::printf("QTableView over QSqlTableModel, the orders in an SQLite file; first screens best "
                "of %d\n",
        GridRuns);
    QWidget window;
    window.resize(GridWidth, GridHeight);
    ShowActive(window);
    double median = 0;
    for (const int rows : GridSizes)
        median = OneSize(window, rows, folder);
    return median;
}
