// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Linked only into the benchmark's builds of the program and of the bare
// window: once a top-level window has painted for the first time, the event
// loop quits as soon as it is idle, so the run's length is its start-up.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class TQuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            // The children paint within the same event, and the 0 ms timer
            // runs only after the frame has been flushed to the window.
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }
};

void InstallQuitAfterFirstPaint()
{
    auto* application = QCoreApplication::instance();
    application->installEventFilter(new TQuitAfterFirstPaint(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitAfterFirstPaint)
