// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/WaitHook.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<TWaitHook*> g_hook { nullptr };
// The thread that installed the hook: the one whose windows it shows.
std::atomic<std::thread::id> g_hookThread;

// The hook of the wait this thread is in, set by its outermost scope.
thread_local TWaitHook* t_waitHook = nullptr;
thread_local int t_depth = 0;

} // namespace

TWaitHook* WaitHook()
{
    return g_hook.load();
}

TWaitHook* SetWaitHook(TWaitHook* hook)
{
    g_hookThread.store(std::this_thread::get_id());
    return g_hook.exchange(hook);
}

TWaitScope::TWaitScope()
{
    if (t_depth++ > 0)
        return;
    TWaitHook* hook = g_hook.load();
    if (!hook || g_hookThread.load() != std::this_thread::get_id())
        return;
    hook->WaitBegan();
    m_hook = hook;
    t_waitHook = hook;
}

TWaitScope::~TWaitScope()
{
    --t_depth;
    if (!m_hook)
        return;
    t_waitHook = nullptr;
    m_hook->WaitEnded();
}

void TWaitScope::Tick(TCancellable& work) noexcept
{
    if (t_waitHook)
        t_waitHook->Waiting(work);
}
