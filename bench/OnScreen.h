// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// What a benchmark of a widget needs to know its work reached the screen: a
// window shown and active, and the paints that reach a widget counted, since
// a repaint of a window not yet exposed draws nothing and says nothing.

#include "BenchRun.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

inline void ShowActive(QWidget& window)
{
    window.show();
    Expect(QTest::qWaitForWindowExposed(&window), "showing the window");
    window.activateWindow();
    Expect(QTest::qWaitForWindowActive(&window), "activating the window");
}

// Counts the paint events that reach the widget or any widget inside it,
// those made after the count too.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget& widget)
        : m_widget(widget)
    {
        QApplication::instance()->installEventFilter(this);
    }

    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == &m_widget || m_widget.isAncestorOf(widget))
                ++m_count;
        }
        return false;
    }

private:
    QWidget& m_widget;
    int m_count { 0 };
};

// Paints the widget and what lies in it before returning.
inline void RepaintNow(QWidget& widget, const char* what)
{
    TPaintCount paints(widget);
    widget.repaint();
    Expect(paints.Count() > 0, what);
}
