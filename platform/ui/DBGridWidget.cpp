// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/DBGridWidget.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/StringField.h"
#include "ui/DBGrid.h"
#include "ui/EventGuard.h"
#include "ui/GridAccessible.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>

#include <algorithm>
#include <exception>

namespace {

constexpr int CellPadding = 4;
constexpr int ResizeGrip = 4;
constexpr int MinColumnWidth = 8;

bool IsNumberKind(TFieldType type)
{
    switch (type) {
    case TFieldType::ftInteger:
    case TFieldType::ftFloat:
    case TFieldType::ftLargeint:
        return true;
    case TFieldType::ftDateTime:
    case TFieldType::ftString:
    case TFieldType::ftBoolean:
    case TFieldType::ftBlob:
        return false;
    }
    return false;
}

// How many characters a field's text usually takes, for its column's width.
int TypicalChars(const TField& field)
{
    switch (field.DataType()) {
    case TFieldType::ftInteger:
        return 8;
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftBlob:
        return 12;
    case TFieldType::ftDateTime:
        return 19;
    case TFieldType::ftBoolean:
        return 2;
    case TFieldType::ftString: {
        int size = dynamic_cast<const TStringField&>(field).Size();
        return size > 0 ? std::min(size, 32) : 20;
    }
    }
    return 12;
}

bool IsBoolean(const TField* field)
{
    return field && field->DataType() == TFieldType::ftBoolean;
}

Qt::Alignment CellAlignment(const TColumn& column, const TField* field)
{
    auto alignment = column.Alignment.value_or(field && IsNumberKind(field->DataType())
            ? TAlignment::taRightJustify
            : TAlignment::taLeftJustify);
    switch (alignment) {
    case TAlignment::taLeftJustify:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool IsEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

bool IsPlainText(const QKeyEvent* event)
{
    auto text = event->text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

// The in-place editor of a cell: a frameless line edit whose keys for
// moving and for ending the edit go to the grid.
class TGridEditor : public QLineEdit {
public:
    explicit TGridEditor(TDBGridWidget& grid)
        : QLineEdit(grid.viewport())
        , m_grid(grid)
    {
        setFrame(false);
        hide();
        connect(this, &QLineEdit::textEdited, this, [this] { m_grid.EditorTyped(); });
    }

    TField* Field { nullptr };
    bool Modified { false };

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (IsGridKey(key)) {
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    m_grid.EditorKey(key);
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        m_grid.EditorLostFocus(event->reason());
    }

private:
    static bool IsGridKey(const QKeyEvent* key)
    {
        bool ctrl = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            return ctrl;
        default:
            return IsEnter(key);
        }
    }

    TDBGridWidget& m_grid;
};

TDBGridWidget::TDBGridWidget(TDBGrid& grid)
    : m_grid(grid)
    , m_editor(new TGridEditor(*this))
{
    InstallGridAccessible();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

TDBGridWidget::~TDBGridWidget() = default;

void TDBGridWidget::Detach()
{
    m_detached = true;
    GridCellsReset(this);
}

// --- What the table shows --------------------------------------------------

int TDBGridWidget::RowCount() const
{
    if (m_detached)
        return 0;
    auto* table = m_grid.ActiveTable();
    return table ? table->ShownRecordCount() : 0;
}

int TDBGridWidget::ColumnCount() const
{
    return m_detached ? 0 : static_cast<int>(m_grid.m_shown.size());
}

QString TDBGridWidget::ColumnTitle(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    return QString::fromStdString(m_grid.m_shown[column].Column.Title);
}

QString TDBGridWidget::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return {};
    auto* field = m_grid.m_shown[column].Field;
    if (!field || IsBoolean(field))
        return {};
    try {
        TRecordScope scope(*m_grid.ActiveTable(), row);
        return QString::fromStdString(field->DisplayText());
    } catch (...) {
        return {};
    }
}

std::optional<bool> TDBGridWidget::CellChecked(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return std::nullopt;
    auto* field = m_grid.m_shown[column].Field;
    if (!IsBoolean(field))
        return std::nullopt;
    try {
        TRecordScope scope(*m_grid.ActiveTable(), row);
        return !field->IsNull() && field->AsBoolean();
    } catch (...) {
        return false;
    }
}

bool TDBGridWidget::CellEditable(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount())
        return false;
    const auto& shown = m_grid.m_shown[column];
    return m_grid.m_options.contains(TDBGridOption::dgEditing) && !m_grid.m_readOnly
        && !shown.Column.ReadOnly && shown.Field && shown.Field->CanModify()
        && shown.Field->TakesTypedText();
}

int TDBGridWidget::CurrentRow() const
{
    if (m_detached)
        return -1;
    auto* table = m_grid.ActiveTable();
    return table && table->ShownRecordCount() > 0 ? table->RecNo() - 1 : -1;
}

TField* TDBGridWidget::CurrentField() const
{
    return m_column < ColumnCount() ? m_grid.m_shown[m_column].Field : nullptr;
}

void TDBGridWidget::MakeCurrent(int row, int column)
{
    if (m_detached)
        return;
    Guarded([&] {
        MoveToRow(row);
        SetCurrentColumn(column);
    });
}

// --- Geometry --------------------------------------------------------------

int TDBGridWidget::RowHeight() const
{
    return fontMetrics().height() + 2 * CellPadding;
}

int TDBGridWidget::TitleHeight() const
{
    return m_grid.m_options.contains(TDBGridOption::dgTitles) ? RowHeight() : 0;
}

int TDBGridWidget::IndicatorWidth() const
{
    return m_grid.m_options.contains(TDBGridOption::dgIndicator) ? fontMetrics().height() : 0;
}

int TDBGridWidget::ColumnWidth(int column) const
{
    return m_grid.m_shown[column].Column.Width;
}

int TDBGridWidget::ColumnLeft(int column) const
{
    int left = IndicatorWidth() - horizontalScrollBar()->value();
    for (int c = 0; c < column; ++c)
        left += ColumnWidth(c);
    return left;
}

int TDBGridWidget::RowTop(int row) const
{
    return TitleHeight() + (row - verticalScrollBar()->value()) * RowHeight();
}

int TDBGridWidget::WholeRowsShown() const
{
    return std::max(1, (viewport()->height() - TitleHeight()) / RowHeight());
}

int TDBGridWidget::RowAt(int y) const
{
    if (y < TitleHeight())
        return -1;
    int row = verticalScrollBar()->value() + (y - TitleHeight()) / RowHeight();
    return row < RowCount() ? row : -1;
}

int TDBGridWidget::ColumnAt(int x) const
{
    if (x < IndicatorWidth())
        return -1;
    int left = ColumnLeft(0);
    for (int c = 0; c < ColumnCount(); ++c) {
        left += ColumnWidth(c);
        if (x < left)
            return c;
    }
    return -1;
}

int TDBGridWidget::ResizeEdgeAt(QPoint point) const
{
    if (!m_grid.m_options.contains(TDBGridOption::dgColumnResize) || point.y() >= TitleHeight())
        return -1;
    for (int c = 0; c < ColumnCount(); ++c) {
        int right = ColumnLeft(c) + ColumnWidth(c);
        if (std::abs(point.x() - right) <= ResizeGrip && right > IndicatorWidth())
            return c;
    }
    return -1;
}

QRect TDBGridWidget::CellRect(int row, int column) const
{
    int top = verticalScrollBar()->value();
    if (column < 0 || column >= ColumnCount() || row < top || row > top + WholeRowsShown()
        || row >= RowCount())
        return {};
    QRect cell(ColumnLeft(column), RowTop(row), ColumnWidth(column), RowHeight());
    if (cell.right() < IndicatorWidth() || cell.left() >= viewport()->width())
        return {};
    return cell.translated(viewport()->geometry().topLeft());
}

QRect TDBGridWidget::TitleRect(int column) const
{
    if (column < 0 || column >= ColumnCount() || TitleHeight() == 0)
        return {};
    QRect title(ColumnLeft(column), 0, ColumnWidth(column), TitleHeight());
    return title.translated(viewport()->geometry().topLeft());
}

int TDBGridWidget::TopRow() const
{
    return RowCount() > 0 ? verticalScrollBar()->value() : -1;
}

// As many as are painted: the whole rows and the one cut at the bottom.
int TDBGridWidget::VisibleRowCount() const
{
    int top = TopRow();
    return top < 0 ? 0 : std::clamp(RowCount() - top, 0, WholeRowsShown() + 1);
}

int TDBGridWidget::DefaultColumnWidth(const TField* field, const std::string& title) const
{
    auto metrics = fontMetrics();
    int text = field ? metrics.averageCharWidth() * TypicalChars(*field) : 0;
    if (field && field->DataType() == TFieldType::ftDateTime)
        text = metrics.horizontalAdvance(QStringLiteral("0000/00/00 00:00:00"));
    int titleWidth = metrics.horizontalAdvance(QString::fromStdString(title));
    return std::max(text, titleWidth) + 2 * CellPadding + 2;
}

void TDBGridWidget::UpdateScrollBars()
{
    int shown = WholeRowsShown();
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - shown));
    verticalScrollBar()->setPageStep(shown);
    int total = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        total += ColumnWidth(c);
    int room = std::max(0, viewport()->width() - IndicatorWidth());
    horizontalScrollBar()->setRange(0, std::max(0, total - room));
    horizontalScrollBar()->setPageStep(std::max(1, room));
}

void TDBGridWidget::ScrollToCurrent()
{
    int row = CurrentRow();
    if (row >= 0) {
        int top = verticalScrollBar()->value();
        int shown = WholeRowsShown();
        if (row < top)
            verticalScrollBar()->setValue(row);
        else if (row >= top + shown)
            verticalScrollBar()->setValue(row - shown + 1);
    }
    if (m_column < ColumnCount()) {
        int left = ColumnLeft(m_column);
        int right = left + ColumnWidth(m_column);
        auto* bar = horizontalScrollBar();
        if (left < IndicatorWidth())
            bar->setValue(bar->value() - (IndicatorWidth() - left));
        else if (right > viewport()->width())
            bar->setValue(
                bar->value() + std::min(right - viewport()->width(), left - IndicatorWidth()));
    }
}

void TDBGridWidget::PlaceEditor()
{
    if (!m_editor->isVisible())
        return;
    int row = CurrentRow();
    m_editor->setGeometry(
        QRect(ColumnLeft(m_column), RowTop(row), ColumnWidth(m_column), RowHeight())
            .adjusted(1, 1, -1, -1));
}

// --- Painting --------------------------------------------------------------

void TDBGridWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    int rows = RowCount();
    int top = verticalScrollBar()->value();
    int end = std::min(rows, top + WholeRowsShown() + 1);
    int current = CurrentRow();
    for (int row = top; row < end; ++row)
        PaintRow(painter, row, row == current);
    PaintTitles(painter);
}

void TDBGridWidget::PaintTitles(QPainter& painter) const
{
    int height = TitleHeight();
    if (height == 0)
        return;
    QStyleOptionHeader corner;
    corner.initFrom(this);
    corner.rect = QRect(0, 0, IndicatorWidth(), height);
    if (IndicatorWidth() > 0)
        style()->drawControl(QStyle::CE_Header, &corner, &painter, this);
    painter.save();
    painter.setClipRect(QRect(IndicatorWidth(), 0, viewport()->width(), height));
    for (int c = 0; c < ColumnCount(); ++c) {
        const auto& shown = m_grid.m_shown[c];
        QStyleOptionHeader title;
        title.initFrom(this);
        title.rect = QRect(ColumnLeft(c), 0, ColumnWidth(c), height);
        if (title.rect.right() < IndicatorWidth() || title.rect.left() > viewport()->width())
            continue;
        title.text = QString::fromStdString(shown.Column.Title);
        title.textAlignment = CellAlignment(shown.Column, shown.Field);
        title.section = c;
        style()->drawControl(QStyle::CE_Header, &title, &painter, this);
    }
    painter.restore();
}

void TDBGridWidget::PaintRow(QPainter& painter, int row, bool current) const
{
    auto* table = m_grid.ActiveTable();
    int top = RowTop(row);
    int height = RowHeight();
    bool focused = hasFocus() || m_editor->hasFocus();
    bool rowSelect = m_grid.m_options.contains(TDBGridOption::dgRowSelect);
    auto gridLine = palette().color(QPalette::Mid);
    painter.save();
    painter.setClipRect(QRect(IndicatorWidth(), top, viewport()->width(), height));
    TRecordScope scope(*table, row);
    for (int c = 0; c < ColumnCount(); ++c) {
        QRect cell(ColumnLeft(c), top, ColumnWidth(c), height);
        if (cell.right() < IndicatorWidth() || cell.left() > viewport()->width())
            continue;
        bool marked = current && (rowSelect || c == m_column);
        if (marked)
            painter.fillRect(cell,
                palette().brush(
                    focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
        const auto& shown = m_grid.m_shown[c];
        if (shown.Field) {
            try {
                if (IsBoolean(shown.Field)) {
                    QStyleOptionButton check;
                    check.initFrom(this);
                    int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
                    check.rect = QRect(0, 0, side, side);
                    check.rect.moveCenter(cell.center());
                    bool on = !shown.Field->IsNull() && shown.Field->AsBoolean();
                    check.state
                        = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
                    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &painter, this);
                } else {
                    auto text = QString::fromStdString(shown.Field->DisplayText());
                    auto inner = cell.adjusted(CellPadding, 0, -CellPadding, 0);
                    painter.setPen(palette().color(
                        marked && focused ? QPalette::HighlightedText : QPalette::Text));
                    painter.drawText(inner, CellAlignment(shown.Column, shown.Field),
                        fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
                }
            } catch (const std::exception& failure) {
                // Shown once, after the paint: a box opened during it would
                // paint again and fail again.
                if (m_paintFailure.empty()) {
                    m_paintFailure = failure.what();
                    QMetaObject::invokeMethod(
                        const_cast<TDBGridWidget*>(this),
                        [failure = std::current_exception()] {
                            Guarded([&] { std::rethrow_exception(failure); });
                        },
                        Qt::QueuedConnection);
                }
            }
        }
        painter.setPen(gridLine);
        if (m_grid.m_options.contains(TDBGridOption::dgColLines))
            painter.drawLine(cell.topRight(), cell.bottomRight());
        if (m_grid.m_options.contains(TDBGridOption::dgRowLines))
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        if (current && !rowSelect && c == m_column && focused && !m_editor->isVisible()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = cell.adjusted(1, 1, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    painter.restore();
    if (current)
        PaintIndicator(painter, row);
}

void TDBGridWidget::PaintIndicator(QPainter& painter, int row) const
{
    int width = IndicatorWidth();
    if (width == 0)
        return;
    QRect box(0, RowTop(row), width, RowHeight());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Text));
    painter.setBrush(palette().color(QPalette::Text));
    auto state = m_grid.ActiveTable()->State();
    if (state == TDataSetState::dsInsert) {
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("*"));
    } else if (state == TDataSetState::dsEdit) {
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("I"));
    } else {
        int side = width / 3;
        auto c = box.center();
        QPolygon arrow { QPoint(c.x() - side / 2, c.y() - side),
            QPoint(c.x() - side / 2, c.y() + side), QPoint(c.x() + side, c.y()) };
        painter.drawPolygon(arrow);
    }
    painter.restore();
}

// --- What the table says ---------------------------------------------------

void TDBGridWidget::RowsChanged()
{
    ShowRows();
    TellReader(false);
    // The current record may show other values: a change cancelled, say.
    TellRecordChanged(nullptr);
}

void TDBGridWidget::ShowRows()
{
    m_paintFailure.clear();
    UpdateScrollBars();
    ScrollToCurrent();
    PlaceEditor();
    viewport()->update();
}

void TDBGridWidget::CurrentRowMoved()
{
    ScrollToCurrent();
    PlaceEditor();
    viewport()->update();
    TellReader(false);
}

void TDBGridWidget::CurrentRecordChanged(const TField* field)
{
    if (m_editor->isVisible() && !m_editor->Modified && (!field || field == m_editor->Field))
        m_editor->setText(QString::fromStdString(m_editor->Field->Text()));
    viewport()->update();
    TellRecordChanged(field);
}

void TDBGridWidget::TellRecordChanged(const TField* field)
{
    int row = CurrentRow();
    for (int c = 0; c < ColumnCount(); ++c) {
        if (!field || m_grid.m_shown[c].Field == field)
            GridCellChanged(this, row, c);
    }
}

void TDBGridWidget::ColumnsChanged()
{
    if (m_editor->isVisible()) {
        bool stillShown = std::any_of(m_grid.m_shown.begin(), m_grid.m_shown.end(),
            [this](const auto& shown) { return shown.Field == m_editor->Field; });
        if (!stillShown)
            CloseEditor();
    }
    m_column = std::clamp(m_column, 0, std::max(0, ColumnCount() - 1));
    ShowRows();
    // A column made wider is no change to what a reader holds: its cells
    // tell their place when asked.
    std::vector<TToldColumn> columns;
    for (const auto& shown : m_grid.m_shown)
        columns.push_back({ shown.Field, shown.Column.Title });
    bool changed = columns != m_toldColumns;
    m_toldColumns = std::move(columns);
    TellReader(changed);
}

// A reader told of other rows or columns has the cells it holds dropped; and
// as the one it was in is gone, it hears of the current cell again.
void TDBGridWidget::TellReader(bool columnsChanged)
{
    int rows = RowCount();
    int row = CurrentRow();
    bool reset = columnsChanged || rows != m_toldRows;
    bool moved = row != m_toldRow || m_column != m_toldColumn;
    m_toldRows = rows;
    m_toldRow = row;
    m_toldColumn = m_column;
    if (reset)
        GridCellsReset(this);
    if (reset || moved)
        TellCurrentCell();
}

void TDBGridWidget::TellCurrentCell()
{
    m_focusToTell = false;
    GridCurrentCellChanged(this);
}

void TDBGridWidget::EditingChanged()
{
    auto* table = m_grid.ActiveTable();
    if (!table || !IsEditingState(table->State()))
        CloseEditor();
    viewport()->update();
}

void TDBGridWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    PlaceEditor();
}

void TDBGridWidget::scrollContentsBy(int, int)
{
    PlaceEditor();
    viewport()->update();
}

// --- Moving ----------------------------------------------------------------

void TDBGridWidget::MoveToRow(int row)
{
    auto* table = m_grid.ActiveTable();
    int count = RowCount();
    if (!table || count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    if (table->State() == TDataSetState::dsInsert) {
        int newRow = table->RecNo() - 1;
        if (row == newRow)
            return;
        int posted = table->RecordCount();
        table->CheckBrowseMode();
        // A new record left untouched is dropped, and the rows after it move up.
        if (table->RecordCount() == posted && row > newRow)
            --row;
    }
    int current = table->RecNo() - 1;
    if (row != current)
        table->MoveBy(row - current);
}

void TDBGridWidget::MoveDown()
{
    auto* table = m_grid.ActiveTable();
    if (!table)
        return;
    int row = CurrentRow();
    if (row < RowCount() - 1)
        return MoveToRow(row + 1);
    bool canAppend = m_grid.m_options.contains(TDBGridOption::dgEditing) && !m_grid.m_readOnly
        && table->CanModify();
    if (!canAppend || (table->State() == TDataSetState::dsInsert && !table->Modified()))
        return;
    WriteCell();
    table->Append();
}

void TDBGridWidget::MoveUp()
{
    auto* table = m_grid.ActiveTable();
    if (!table)
        return;
    int row = CurrentRow();
    if (row > 0)
        return MoveToRow(row - 1);
    if (table->State() == TDataSetState::dsInsert && !table->Modified())
        table->Cancel();
}

void TDBGridWidget::SetCurrentColumn(int column)
{
    if (column < 0 || column >= ColumnCount() || column == m_column)
        return;
    WriteCell();
    CloseEditor();
    m_column = column;
    ScrollToCurrent();
    viewport()->update();
    TellReader(false);
}

void TDBGridWidget::MoveColumn(int distance)
{
    SetCurrentColumn(std::clamp(m_column + distance, 0, std::max(0, ColumnCount() - 1)));
}

bool TDBGridWidget::Tab(bool forward)
{
    int columns = ColumnCount();
    if (columns == 0)
        return false;
    int column = m_column + (forward ? 1 : -1);
    if (column >= 0 && column < columns) {
        SetCurrentColumn(column);
        return true;
    }
    int row = CurrentRow();
    if (forward ? row >= RowCount() - 1 : row <= 0)
        return false;
    MoveToRow(row + (forward ? 1 : -1));
    SetCurrentColumn(forward ? 0 : columns - 1);
    return true;
}

bool TDBGridWidget::HandleKey(QKeyEvent* event)
{
    auto* table = m_grid.ActiveTable();
    bool ctrl = event->modifiers() & Qt::ControlModifier;
    auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        MoveUp();
        return true;
    case Qt::Key_Down:
        MoveDown();
        return true;
    case Qt::Key_PageUp:
        if (ctrl)
            return false;
        MoveToRow(CurrentRow() - WholeRowsShown());
        return true;
    case Qt::Key_PageDown:
        if (ctrl)
            return false;
        MoveToRow(CurrentRow() + WholeRowsShown());
        return true;
    case Qt::Key_Home:
        if (ctrl && table)
            table->First();
        else
            SetCurrentColumn(0);
        return true;
    case Qt::Key_End:
        if (ctrl && table)
            table->Last();
        else
            SetCurrentColumn(ColumnCount() - 1);
        return true;
    case Qt::Key_Left:
        MoveColumn(-1);
        return true;
    case Qt::Key_Right:
        MoveColumn(1);
        return true;
    case Qt::Key_F2:
        if (modifiers)
            return false;
        OpenEditor(nullptr);
        return true;
    case Qt::Key_Escape:
        EscapePressed();
        return true;
    case Qt::Key_Insert:
        if (modifiers || !table || !m_grid.m_options.contains(TDBGridOption::dgEditing)
            || m_grid.m_readOnly)
            return false;
        table->Insert();
        return true;
    case Qt::Key_Delete:
        if (modifiers != Qt::ControlModifier)
            return false;
        DeleteRecord();
        return true;
    case Qt::Key_Space:
        if (modifiers || !IsBoolean(CurrentField()))
            break;
        ToggleCheck();
        return true;
    default:
        break;
    }
    if (IsEnter(event)) {
        OpenEditor(nullptr);
        return true;
    }
    if (IsPlainText(event)) {
        auto typed = event->text();
        OpenEditor(&typed);
        return true;
    }
    return false;
}

bool TDBGridWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's shortcuts (a navigator's Esc, F2, Ctrl+Home) must not
        // take the keys the grid has a meaning for while it has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        bool ours = IsEnter(key) || IsPlainText(key)
            || ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End)
                && modifiers == Qt::ControlModifier)
            || (key->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier)
            || ((key->key() == Qt::Key_F2 || key->key() == Qt::Key_Escape
                    || key->key() == Qt::Key_Insert)
                && !modifiers);
        if (ours && key->key() == Qt::Key_Escape) {
            auto* table = m_grid.ActiveTable();
            ours = table && IsEditingState(table->State());
        }
        if (ours) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && m_grid.m_options.contains(TDBGridOption::dgTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            bool moved = false;
            Guarded([&] { moved = Tab(key->key() == Qt::Key_Tab); });
            if (moved)
                return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TDBGridWidget::keyPressEvent(QKeyEvent* event)
{
    // A key whose work failed was the grid's all the same: the failure is shown.
    bool handled = true;
    Guarded([&] { handled = HandleKey(event); });
    if (!handled)
        event->ignore();
}

void TDBGridWidget::EditorKey(QKeyEvent* event)
{
    if (IsEnter(event)) {
        Guarded([&] {
            WriteCell();
            CloseEditor();
        });
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        bool forward = event->key() == Qt::Key_Tab;
        Guarded([&] {
            if (m_grid.m_options.contains(TDBGridOption::dgTabs) && Tab(forward))
                return;
            WriteCell();
            focusNextPrevChild(forward);
        });
        return;
    }
    Guarded([&] { HandleKey(event); });
    event->accept();
}

// --- Editing ---------------------------------------------------------------

bool TDBGridWidget::CanEditCurrentCell() const
{
    return CellEditable(CurrentRow(), m_column)
        || (RowCount() == 0 && ColumnCount() > 0 && m_grid.m_shown[m_column].Field
            && m_grid.m_options.contains(TDBGridOption::dgEditing) && !m_grid.m_readOnly
            && !m_grid.m_shown[m_column].Column.ReadOnly
            && m_grid.m_shown[m_column].Field->CanModify());
}

void TDBGridWidget::OpenEditor(const QString* typed)
{
    if (m_editor->isVisible()) {
        if (typed)
            m_editor->insert(*typed);
        return;
    }
    if (!CanEditCurrentCell()) {
        QApplication::beep();
        return;
    }
    auto* field = CurrentField();
    if (IsBoolean(field)) {
        if (typed && *typed == QStringLiteral(" "))
            ToggleCheck();
        return;
    }
    if (!m_grid.EditTable())
        return;
    m_editor->Field = field;
    m_editor->setText(QString::fromStdString(field->Text()));
    m_editor->Modified = false;
    m_editor->show();
    PlaceEditor();
    m_editor->setFocus(Qt::OtherFocusReason);
    if (typed) {
        m_editor->setText(*typed);
        EditorTyped();
    } else {
        m_editor->selectAll();
    }
    viewport()->update();
}

void TDBGridWidget::EditorTyped()
{
    m_editor->Modified = true;
}

bool TDBGridWidget::EditorModified() const
{
    return m_editor->isVisible() && m_editor->Modified;
}

void TDBGridWidget::WriteCell()
{
    if (!EditorModified())
        return;
    m_editor->Field->SetText(m_editor->text().toStdString());
    m_editor->Modified = false;
}

void TDBGridWidget::CloseEditor()
{
    if (!m_editor->isVisible())
        return;
    bool hadFocus = m_editor->hasFocus();
    m_editor->Field = nullptr;
    m_editor->Modified = false;
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

void TDBGridWidget::EscapePressed()
{
    if (EditorModified()) {
        m_editor->Modified = false;
        CloseEditor();
        return;
    }
    CloseEditor();
    auto* table = m_grid.ActiveTable();
    if (table && IsEditingState(table->State()))
        table->Cancel();
}

void TDBGridWidget::ToggleCheck()
{
    if (!CanEditCurrentCell())
        return QApplication::beep();
    auto* field = CurrentField();
    if (!m_grid.EditTable())
        return;
    field->SetAsBoolean(field->IsNull() || !field->AsBoolean());
}

void TDBGridWidget::DeleteRecord()
{
    auto* table = m_grid.ActiveTable();
    if (!table || table->IsEmpty() || m_grid.m_readOnly
        || !m_grid.m_options.contains(TDBGridOption::dgEditing))
        return;
    if (m_grid.m_options.contains(TDBGridOption::dgConfirmDelete) && !Confirm("Delete record?"))
        return;
    CloseEditor();
    table->Delete();
}

void TDBGridWidget::EditorLostFocus(Qt::FocusReason reason)
{
    if (m_detached || !m_editor->isVisible() || reason == Qt::ActiveWindowFocusReason
        || reason == Qt::PopupFocusReason || QApplication::focusWidget() == this)
        return;
    try {
        WriteCell();
    } catch (...) {
        // As in the one-line edit: shown once Qt has finished moving the
        // focus, with the typed text and the focus back in the editor.
        QMetaObject::invokeMethod(
            m_editor,
            [editor = m_editor, failure = std::current_exception()] {
                Guarded([&] {
                    editor->setFocus(Qt::OtherFocusReason);
                    std::rethrow_exception(failure);
                });
            },
            Qt::QueuedConnection);
        return;
    }
    CloseEditor();
    FocusLeft(reason);
}

// Qt tells of the grid taking the focus once this returns, the in-place
// editor giving it back included; the current cell, told after it, is where
// the reader is then, unless a move told of it first.
void TDBGridWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    m_focusToTell = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_focusToTell)
                TellCurrentCell();
        },
        Qt::QueuedConnection);
}

void TDBGridWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    FocusLeft(event->reason());
}

void TDBGridWidget::FocusLeft(Qt::FocusReason reason)
{
    if (m_detached)
        return;
    auto* now = QApplication::focusWidget();
    if (now == this || now == m_editor || reason == Qt::ActiveWindowFocusReason
        || reason == Qt::PopupFocusReason
        || !m_grid.m_options.contains(TDBGridOption::dgCancelOnExit))
        return;
    auto* table = m_grid.ActiveTable();
    if (table && table->State() == TDataSetState::dsInsert && !table->Modified())
        Guarded([&] { table->Cancel(); });
}

// --- The mouse -------------------------------------------------------------

void TDBGridWidget::mousePressEvent(QMouseEvent* event)
{
    auto point = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    if (int edge = ResizeEdgeAt(point); edge >= 0) {
        m_resizing = edge;
        m_resizeFrom = point.x();
        m_resizeWidth = ColumnWidth(edge);
        return;
    }
    int row = RowAt(point.y());
    int column = ColumnAt(point.x());
    if (row < 0)
        return;
    Guarded([&] {
        MoveToRow(row);
        if (column >= 0)
            SetCurrentColumn(column);
        if (column < 0 || !IsBoolean(CurrentField()) || CurrentRow() != row)
            return;
        int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        QRect check(0, 0, side, side);
        check.moveCenter(
            QRect(ColumnLeft(column), RowTop(row), ColumnWidth(column), RowHeight()).center());
        if (check.contains(point))
            ToggleCheck();
    });
}

void TDBGridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    auto point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || RowAt(point.y()) != CurrentRow()
        || ColumnAt(point.x()) != m_column || IsBoolean(CurrentField()))
        return;
    Guarded([&] { OpenEditor(nullptr); });
}

void TDBGridWidget::mouseMoveEvent(QMouseEvent* event)
{
    auto point = event->position().toPoint();
    if (m_resizing >= 0) {
        m_grid.ColumnResized(
            m_resizing, std::max(MinColumnWidth, m_resizeWidth + point.x() - m_resizeFrom));
        return;
    }
    viewport()->setCursor(ResizeEdgeAt(point) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TDBGridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_resizing = -1;
    QAbstractScrollArea::mouseReleaseEvent(event);
}
