// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/MessageBox.h"

#include <string>

// The program's message boxes, installed while alive: each is titled with the
// main window's caption and centred over the window while it is shown. Before
// there is a window to stand over (a failed start), a box stands on its own
// in the middle of the screen, titled with the caption the window would have.
class TWindowMessageBoxes : public TMessageBoxes {
public:
    explicit TWindowMessageBoxes(std::string caption);
    ~TWindowMessageBoxes() override;
    TWindowMessageBoxes(const TWindowMessageBoxes&) = delete;
    TWindowMessageBoxes& operator=(const TWindowMessageBoxes&) = delete;

    bool Show(const TMessage& message) override;

private:
    std::string m_caption;
};
