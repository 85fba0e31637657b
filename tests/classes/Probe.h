// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "classes/Component.h"

#include <functional>
#include <string>
#include <vector>

// A component that writes every removal notice it hears, and its own
// destruction, to a shared log: "Probe1 heard Probe2 removed".
class TProbe : public TComponent {
public:
    TProbe(TComponent* owner, std::vector<std::string>& log, std::string name)
        : TComponent(owner)
        , m_log(log)
    {
        SetName(name);
    }
    ~TProbe() override
    {
        m_log.push_back(Name() + " destroyed" + (IsDestroying() ? "" : " (not marked)"));
    }

    // Runs on each removal notice, after it is logged.
    std::function<void(TComponent*)> OnRemoveNotice;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != TOperation::opRemove)
            return;
        m_log.push_back(Name() + " heard " + component->Name() + " removed");
        if (OnRemoveNotice)
            OnRemoveNotice(component);
    }

private:
    std::vector<std::string>& m_log;
};
