// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/MessageBox.h"

#include <deque>
#include <functional>
#include <vector>

// Stands in for the message boxes while alive: records every box shown, runs
// WhileOpen as the event loop might while the box is open, and answers each
// with the next queued answer, OK when none is left.
class TRecordingMessageBoxes : public TMessageBoxes {
public:
    TRecordingMessageBoxes() { SetMessageBoxes(this); }
    ~TRecordingMessageBoxes() override { SetMessageBoxes(nullptr); }
    TRecordingMessageBoxes(const TRecordingMessageBoxes&) = delete;
    TRecordingMessageBoxes& operator=(const TRecordingMessageBoxes&) = delete;

    bool Show(const TMessage& message) override
    {
        Shown.push_back(message);
        if (WhileOpen)
            WhileOpen();
        if (Answers.empty())
            return true;
        bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    std::vector<TMessage> Shown;
    std::deque<bool> Answers;
    std::function<void()> WhileOpen;
};
