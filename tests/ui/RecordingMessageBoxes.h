#pragma once

#include "ui/MessageBox.h"

#include <deque>
#include <vector>

// Stands in for the message boxes while alive: records every box shown and
// answers each with the next queued answer, OK when none is left.
class TRecordingMessageBoxes : public TMessageBoxes {
public:
    TRecordingMessageBoxes() { SetMessageBoxes(this); }
    ~TRecordingMessageBoxes() override { SetMessageBoxes(nullptr); }
    TRecordingMessageBoxes(const TRecordingMessageBoxes&) = delete;
    TRecordingMessageBoxes& operator=(const TRecordingMessageBoxes&) = delete;

    bool Show(const TMessage& message) override
    {
        Shown.push_back(message);
        if (Answers.empty())
            return true;
        bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    std::vector<TMessage> Shown;
    std::deque<bool> Answers;
};
