// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The program-wide hook told while the program waits on work it cannot
/// hurry, such as a database statement, so that a window can show it is busy
/// and offer to cancel.

#pragma once

/// Work that another thread, or a Cancel button, can ask to stop.
class TCancellable {
public:
    /// Ends the work's handle; the work itself is its owner's.
    virtual ~TCancellable() = default;

    /// Asks the work running now to stop; callable from any thread, and a
    /// no-op when nothing runs.
    virtual void Cancel() noexcept = 0;
};

/// Told of a wait as it goes on. A wait is everything between the outermost
/// TWaitScope's start and end; Waiting comes every few milliseconds while
/// work runs, on the thread that waits.
class TWaitHook {
public:
    /// A hook still installed must not be destroyed.
    virtual ~TWaitHook() = default;

    /// A wait begins.
    virtual void WaitBegan() noexcept = 0;
    /// The wait goes on, on work that can be cancelled.
    virtual void Waiting(TCancellable& work) noexcept = 0;
    /// The wait is over, however it ended.
    virtual void WaitEnded() noexcept = 0;
};

/// The hook installed, or null, the default.
TWaitHook* WaitHook();
/// Installs hook (null for none) and returns the one it replaces. The hook
/// is told of the waits of the thread that installs it alone.
TWaitHook* SetWaitHook(TWaitHook* hook);

/// A wait, from its construction to its end. Scopes nest: only the outermost
/// tells the hook that a wait began and ended, so that the statements of one
/// fetch or one apply are one wait.
class TWaitScope {
public:
    /// Begins a wait, or joins the one going on.
    TWaitScope();
    /// Ends the wait if this scope began it.
    ~TWaitScope();
    TWaitScope(const TWaitScope&) = delete;
    TWaitScope& operator=(const TWaitScope&) = delete;

    /// Tells the hook that work goes on, inside a scope; does nothing outside one.
    static void Tick(TCancellable& work) noexcept;

private:
    TWaitHook* m_hook { nullptr };
};
