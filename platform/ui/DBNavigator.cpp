#include "ui/DBNavigator.h"

#include "classes/Published.h"
#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/EventGuard.h"
#include "ui/MessageBox.h"
#include "ui/NavigatorGlyphs.h"

#include <QEvent>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace {

constexpr int ButtonCount = static_cast<int>(TNavigateBtn::nbRefresh) + 1;

constexpr std::array<const char*, ButtonCount> AccessibleNames
    = { "First record", "Prior record", "Next record", "Last record", "Insert record",
          "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data" };

constexpr int IndexOf(TNavigateBtn button)
{
    return static_cast<int>(button);
}

// The navigator's widget: it holds the buttons, all off at first, and paints
// their glyphs again whenever its palette changes.
class TNavigatorPanel : public QWidget {
public:
    TNavigatorPanel()
    {
        for (int i = 0; i < ButtonCount; ++i) {
            auto* button = new QToolButton(this);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAccessibleName(QString::fromUtf8(AccessibleNames[i]));
            button->setIconSize(QSize(NavigatorGlyphSize, NavigatorGlyphSize));
            button->setEnabled(false);
            m_buttons[i] = button;
        }
        UpdateGlyphs();
    }

    QToolButton* Button(TNavigateBtn button) const { return m_buttons[IndexOf(button)]; }

    // What does not divide evenly goes one pixel at a time to buttons spread
    // along the row, so that the row fills the width.
    void Arrange(int width, int height)
    {
        for (int i = 0; i < ButtonCount; ++i) {
            auto left = static_cast<int>(static_cast<long long>(width) * i / ButtonCount);
            auto right = static_cast<int>(static_cast<long long>(width) * (i + 1) / ButtonCount);
            m_buttons[i]->setGeometry(left, 0, right - left, height);
        }
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            Guarded([this] { UpdateGlyphs(); });
    }

private:
    void UpdateGlyphs()
    {
        // Joining a window changes the palette without changing its colours;
        // painting forty pixmaps again for that would slow the start.
        TGlyphColours colours { palette().color(QPalette::Active, QPalette::ButtonText),
            palette().color(QPalette::Disabled, QPalette::ButtonText), devicePixelRatioF() };
        if (colours == m_glyphColours)
            return;
        m_glyphColours = colours;
        for (int i = 0; i < ButtonCount; ++i)
            m_buttons[i]->setIcon(NavigatorGlyph(static_cast<TNavigateBtn>(i), colours));
    }

    std::array<QToolButton*, ButtonCount> m_buttons {};
    TGlyphColours m_glyphColours;
};

TNavigatorPanel& PanelOf(const TDBNavigator& navigator)
{
    return static_cast<TNavigatorPanel&>(*navigator.Widget());
}

} // namespace

class TDBNavigator::TNavigatorLink : public TDataLink {
public:
    explicit TNavigatorLink(TDBNavigator& navigator)
        : m_navigator(navigator)
    {
    }

protected:
    void ActiveChanged() override { m_navigator.UpdateButtons(); }
    void EditingChanged() override { m_navigator.UpdateButtons(); }
    // A field's new value changes no button; every other event may.
    void DataSetChanged() override { m_navigator.UpdateButtons(); }
    void DataSetScrolled(int) override { m_navigator.UpdateButtons(); }

private:
    TDBNavigator& m_navigator;
};

TDBNavigator::TDBNavigator(TComponent* owner)
    : TWinControl(owner, new TNavigatorPanel)
    , m_link(std::make_unique<TNavigatorLink>(*this))
{
    for (int i = 0; i < ButtonCount; ++i) {
        auto button = static_cast<TNavigateBtn>(i);
        QObject::connect(PanelOf(*this).Button(button), &QToolButton::clicked,
            [this, button] { Guarded([this, button] { BtnClick(button); }); });
    }
}

TDBNavigator::~TDBNavigator() = default;

const TClassInfo& TDBNavigator::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TDBNavigator, TWinControl>("TDBNavigator")
              .AddProperty(PublishedProperty("ConfirmDelete", &TDBNavigator::SetConfirmDelete))
              .AddProperty(PublishedProperty("DataSource", &TDBNavigator::SetDataSource));
    return info;
}

TDataSource* TDBNavigator::DataSource() const
{
    return m_link->DataSource();
}

void TDBNavigator::SetDataSource(TDataSource* dataSource)
{
    BindDataSource(*m_link, dataSource, *this);
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    if (!m_link->Active())
        return;
    if (button == TNavigateBtn::nbDelete && m_confirmDelete) {
        if (!Confirm("Delete record?"))
            return;
        // The table may have closed or gone while the box was open.
        if (!m_link->Active())
            return;
    }
    auto& dataSet = *m_link->DataSet();
    switch (button) {
    case TNavigateBtn::nbFirst:
        return dataSet.First();
    case TNavigateBtn::nbPrior:
        return dataSet.Prior();
    case TNavigateBtn::nbNext:
        return dataSet.Next();
    case TNavigateBtn::nbLast:
        return dataSet.Last();
    case TNavigateBtn::nbInsert:
        return dataSet.Insert();
    case TNavigateBtn::nbDelete:
        return dataSet.Delete();
    case TNavigateBtn::nbEdit:
        return dataSet.Edit();
    case TNavigateBtn::nbPost:
        return dataSet.Post();
    case TNavigateBtn::nbCancel:
        return dataSet.Cancel();
    case TNavigateBtn::nbRefresh:
        return dataSet.Refresh();
    }
}

void TDBNavigator::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component && component == DataSource())
        SetDataSource(nullptr);
}

void TDBNavigator::BoundsChanged()
{
    TWinControl::BoundsChanged();
    PanelOf(*this).Arrange(Width(), Height());
}

void TDBNavigator::UpdateButtons()
{
    std::array<bool, ButtonCount> enabled {};
    if (m_link->Active()) {
        const TDataSet& dataSet = *m_link->DataSet();
        // Bof and Eof say whether the last move ran into an end, not whether
        // the cursor stands at one: the position decides.
        int recNo = dataSet.RecNo();
        int recordCount = dataSet.RecordCount();
        // A record being inserted is not counted yet, and the one at its
        // position will follow it.
        bool hasNext = dataSet.State() == TDataSetState::dsInsert ? recNo <= recordCount
                                                                  : recNo < recordCount;
        bool canModify = dataSet.CanModify();
        bool editing = m_link->Editing();
        auto set = [&](TNavigateBtn button, bool on) { enabled[IndexOf(button)] = on; };
        set(TNavigateBtn::nbFirst, recNo > 1);
        set(TNavigateBtn::nbPrior, recNo > 1);
        set(TNavigateBtn::nbNext, hasNext);
        set(TNavigateBtn::nbLast, hasNext);
        set(TNavigateBtn::nbInsert, canModify);
        set(TNavigateBtn::nbDelete, canModify && recordCount > 0);
        set(TNavigateBtn::nbEdit, canModify && !editing);
        set(TNavigateBtn::nbPost, editing);
        set(TNavigateBtn::nbCancel, editing);
        set(TNavigateBtn::nbRefresh, true);
    }
    for (int i = 0; i < ButtonCount; ++i)
        PanelOf(*this).Button(static_cast<TNavigateBtn>(i))->setEnabled(enabled[i]);
}
