// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The busy sign, driven as a statement's waits drive it, on a clock of the
// test's own: nothing for a moment, then the cursor and the box, whose Cancel
// and Escape cancel the work; all gone when the wait ends.

#include "ui/BusySign.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct TWork : TCancellable {
    void Cancel() noexcept override { ++Cancels; }
    int Cancels { 0 };
};

class BusySignTest : public testing::Test {
protected:
    // Waits for so long on the test's clock.
    void WaitFor(std::chrono::milliseconds span)
    {
        Now += span;
        Sign.Waiting(Work);
    }
    QPushButton* CancelButton() const
    {
        return Sign.Box()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    }

    std::chrono::steady_clock::time_point Now {};
    TBusySign Sign { [this] { return Now; } };
    TWork Work;
};

TEST_F(BusySignTest, ShowsNothingForAMoment)
{
    Sign.WaitBegan();
    WaitFor(TBusySign::Moment / 2);
    WaitFor(TBusySign::Moment / 2 - 1ms);
    EXPECT_EQ(Sign.Box(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Sign.WaitEnded();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BusySignTest, ShowsTheCursorAndAModalBoxAfterTheMomentUntilTheWaitEnds)
{
    Sign.WaitBegan();
    WaitFor(TBusySign::Moment + 1ms);
    ASSERT_NE(Sign.Box(), nullptr);
    EXPECT_TRUE(Sign.Box()->isVisible());
    EXPECT_TRUE(Sign.Box()->isModal());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    WaitFor(1s);
    EXPECT_EQ(Work.Cancels, 0);
    Sign.WaitEnded();
    EXPECT_EQ(Sign.Box(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Each wait has its own moment.
TEST_F(BusySignTest, StartsTheMomentAgainForTheNextWait)
{
    Sign.WaitBegan();
    WaitFor(TBusySign::Moment * 2);
    Sign.WaitEnded();
    Sign.WaitBegan();
    WaitFor(TBusySign::Moment / 2);
    EXPECT_EQ(Sign.Box(), nullptr);
    Sign.WaitEnded();
}

TEST_F(BusySignTest, CancelsTheWorkFromTheButtonOrWithEscape)
{
    for (bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel button");
        Work.Cancels = 0;
        Sign.WaitBegan();
        WaitFor(TBusySign::Moment * 2);
        ASSERT_NE(Sign.Box(), nullptr);
        if (escape)
            QTest::keyClick(Sign.Box(), Qt::Key_Escape);
        else
            QTest::mouseClick(CancelButton(), Qt::LeftButton);
        EXPECT_EQ(Work.Cancels, 1);
        // The box stays, saying so, until the work has stopped.
        ASSERT_NE(Sign.Box(), nullptr);
        EXPECT_TRUE(Sign.Box()->isVisible());
        EXPECT_FALSE(CancelButton()->isEnabled());
        EXPECT_EQ(Sign.Box()->findChild<QLabel*>("text")->text().toStdString(), "Cancelling…");
        Sign.WaitEnded();
        EXPECT_EQ(Sign.Box(), nullptr);
    }
}

// Outside a wait nothing is shown, whatever calls come.
TEST_F(BusySignTest, IgnoresWaitingOutsideAWait)
{
    WaitFor(TBusySign::Moment * 10);
    EXPECT_EQ(Sign.Box(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
