// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// What a screen reader hears from Qt while an instance lives: every
// accessibility event sent. Qt sends none, not even to an update handler,
// until the platform says assistive technology listens, and the offscreen
// platform never says it; so the recorder says it for the platform, as a
// screen reader starting does, and takes it back when it ends.

#include <QAccessible>

#include <optional>
#include <vector>

class TAccessibleEvents {
public:
    struct TSeen {
        QAccessible::Event Type;
        QAccessibleInterface* Interface;
        std::optional<QAccessibleTableModelChangeEvent::ModelChangeType> Change;
        bool CheckedChanged;
    };

    TAccessibleEvents();
    ~TAccessibleEvents();
    TAccessibleEvents(const TAccessibleEvents&) = delete;
    TAccessibleEvents& operator=(const TAccessibleEvents&) = delete;

    const std::vector<TSeen>& All() const { return m_seen; }
    std::vector<TSeen> Of(QAccessible::Event type) const;
    void Clear() { m_seen.clear(); }

private:
    static void Record(QAccessibleEvent* event);

    std::vector<TSeen> m_seen;
    QAccessible::UpdateHandler m_handler;
    bool m_wasActive;
};
