// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "sql/SqlSession.h"

#include "sql/SqlField.h"

namespace {

// The largest whole number a double holds exactly along with all below it.
constexpr std::int64_t ExactLimit = std::int64_t { 1 } << 53;

} // namespace

std::string LockHeldText(std::string_view locked)
{
    return "another user holds a lock on the " + std::string(locked)
        + "; try again when they have saved";
}

ESqlLockTimeout::ESqlLockTimeout(std::string_view locked)
    : ESqlError(LockHeldText(locked))
{
}

ESqlCancelled::ESqlCancelled()
    : ESqlError("cancelled before it finished")
{
}

void TSqlSession::Cancel() noexcept
{
    // The lock keeps the depth and settling flag consistent with TStatementRun and TSettling. With
    // no statement running, or while a rollback settles, nothing is flagged, so a stale cancel
    // cannot stop a later statement.
    std::lock_guard lock(m_runLock);
    if (m_runDepth == 0 || m_settling)
        return;
    // The flag is set before Interrupt, so the run that wakes already sees CancelRequested as
    // true.
    m_cancelRequested = true;
    Interrupt();
}

TSqlSession::TStatementRun::TStatementRun(TSqlSession& session)
    : m_session(session)
{
    std::lock_guard lock(session.m_runLock);
    // Runs nest, so a depth count is kept instead of a flag; the outermost run ending is what
    // clears a pending cancel.
    ++session.m_runDepth;
}

TSqlSession::TStatementRun::~TStatementRun()
{
    std::lock_guard lock(m_session.m_runLock);
    // A cancel that came as the last statement ended reaches no later one.
    if (--m_session.m_runDepth == 0)
        m_session.m_cancelRequested = false;
}

TSqlSession::TSettling::TSettling(TSqlSession& session)
    : m_session(session)
{
    std::lock_guard lock(session.m_runLock);
    // The earlier state is kept so that nested settling scopes restore it in reverse order.
    m_was = session.m_settling;
    session.m_settling = true;
    // A cancel already pending is dropped so that it cannot stop the rollback this scope protects.
    session.m_cancelRequested = false;
}

TSqlSession::TSettling::~TSettling()
{
    std::lock_guard lock(m_session.m_runLock);
    m_session.m_settling = m_was;
}

void TSqlSession::Stopped(bool lockTimedOut)
{
    // The rollback comes before the throw, so the caller catches the error with the session
    // already out of its transaction.
    if (InTransaction())
        Rollback();
    if (lockTimedOut)
        throw ESqlLockTimeout(LockedByOthers());
    throw ESqlCancelled();
}

std::string TSqlSession::SelectExpression(const TSqlField& field) const
{
    return field.Quoted;
}

std::string TSqlSession::CompareExpression(const TSqlField& field) const
{
    return field.Quoted;
}

std::optional<std::int64_t> TSqlSession::CellInteger(const TSqlCell& cell) const
{
    if (cell.Kind == TSqlCell::TKind::Integer)
        return cell.Integer;
    return std::nullopt;
}

std::optional<double> TSqlSession::CellReal(const TSqlCell& cell) const
{
    if (cell.Kind == TSqlCell::TKind::Real)
        return cell.Real;
    // An integer within ±2^53 converts exactly. 2^53 + 1 would round to 2^53, so it gets no real
    // at all.
    if (cell.Kind == TSqlCell::TKind::Integer && cell.Integer >= -ExactLimit
        && cell.Integer <= ExactLimit)
        return static_cast<double>(cell.Integer);
    return std::nullopt;
}

// The default ignores scratch; an override may decode into it and return a view of it.
std::optional<std::string_view> TSqlSession::CellBytes(const TSqlCell& cell, std::string&) const
{
    if (cell.Kind == TSqlCell::TKind::Blob)
        return cell.Text;
    return std::nullopt;
}

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        // Each quote is doubled, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string joined;
    for (const auto& part : parts)
        joined += (joined.empty() ? "" : std::string(separator)) + part;
    return joined;
}
