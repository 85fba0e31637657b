// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/BusySign.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// How often the windows are repainted while the sign shows.
constexpr std::chrono::milliseconds PaintEvery { 30 };

constexpr const char* Context = "TBusySign";

QString Translated(const char* text)
{
    return QCoreApplication::translate(Context, text);
}

// Escape and the window's close button cancel the work rather than close the
// box, which stays until the work has stopped.
class TBusyBox : public QDialog {
public:
    explicit TBusyBox(QWidget* parent, std::function<void()> cancel)
        : QDialog(parent)
        , m_cancel(std::move(cancel))
    {
    }

    void reject() override { m_cancel(); }

private:
    std::function<void()> m_cancel;
};

// Only the thread of Qt's application shows windows.
bool OnGuiThread()
{
    auto* application = QCoreApplication::instance();
    return application && qobject_cast<QApplication*>(application)
        && QThread::currentThread() == application->thread();
}

} // namespace

TBusySign::TBusySign(TClock clock)
    : m_clock(std::move(clock))
{
}

TBusySign::~TBusySign()
{
    WaitEnded();
}

QDialog* TBusySign::Box() const
{
    return m_box.get();
}

void TBusySign::WaitBegan() noexcept
{
    m_waiting = true;
    m_began = m_clock();
}

void TBusySign::Waiting(TCancellable& work) noexcept
{
    if (!m_waiting || !OnGuiThread())
        return;
    m_work = &work;
    try {
        const auto now = m_clock();
        if (now - m_began < Moment)
            return;
        if (!m_cursorSet)
            Show();
        if (now - m_painted >= PaintEvery) {
            m_painted = now;
            QCoreApplication::processEvents();
        }
    } catch (...) {
        // A sign that cannot show leaves the work to go on without it.
    }
}

void TBusySign::WaitEnded() noexcept
{
    m_waiting = false;
    m_work = nullptr;
    m_box.reset();
    if (m_cursorSet) {
        m_cursorSet = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void TBusySign::Show()
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
    auto box = std::make_unique<TBusyBox>(QApplication::activeWindow(), [this] { Cancel(); });
    box->setWindowTitle(Translated(QT_TRANSLATE_NOOP("TBusySign", "Please wait")));
    // Every window of the program, lest another reach the table that waits.
    box->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(box.get());
    auto* text
        = new QLabel(Translated(QT_TRANSLATE_NOOP("TBusySign", "Waiting for the database…")));
    text->setObjectName("text");
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(Translated(QT_TRANSLATE_NOOP("TBusySign", "Cancel")));
    QObject::connect(buttons, &QDialogButtonBox::rejected, box.get(), [this] { Cancel(); });
    layout->addWidget(buttons);
    m_box = std::move(box);
    m_box->show();
    QCoreApplication::processEvents();
    m_painted = m_clock();
}

void TBusySign::Cancel()
{
    if (!m_work || !m_box)
        return;
    m_work->Cancel();
    m_box->findChild<QLabel*>("text")->setText(
        Translated(QT_TRANSLATE_NOOP("TBusySign", "Cancelling…")));
    m_box->findChild<QDialogButtonBox*>()->setEnabled(false);
}
