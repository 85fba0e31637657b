// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// The sign that the program waits: a moment into a wait (a fetch, an apply,
// any statement), a busy cursor and a small modal box with a Cancel button
// (Escape too) over the active window. While it shows, events are processed,
// so that the windows stay painted; the box's modality keeps the user's input
// from every other window, so nothing re-enters the table that waits.
// TApplication::Initialize installs one as the program's wait hook.

#include "rtl/WaitHook.h"

#include <chrono>
#include <functional>
#include <memory>

class QDialog;

class TBusySign final : public TWaitHook {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;

    // How long a wait goes without a sign.
    static constexpr std::chrono::milliseconds Moment { 300 };

    explicit TBusySign(TClock clock = std::chrono::steady_clock::now);
    ~TBusySign() override;
    TBusySign(const TBusySign&) = delete;
    TBusySign& operator=(const TBusySign&) = delete;

    void WaitBegan() noexcept override;
    void Waiting(TCancellable& work) noexcept override;
    void WaitEnded() noexcept override;

    // The box while it shows; null otherwise.
    QDialog* Box() const;

private:
    void Show();
    void Cancel();

    TClock m_clock;
    std::chrono::steady_clock::time_point m_began;
    std::chrono::steady_clock::time_point m_painted;
    bool m_waiting { false };
    bool m_cursorSet { false };
    // The work that waits now, valid while Waiting runs, which is when the
    // box's Cancel can be pressed.
    TCancellable* m_work { nullptr };
    std::unique_ptr<QDialog> m_box;
};
