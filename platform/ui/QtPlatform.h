// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// What the environment says about the displays the program could use.
struct TDisplayEnvironment {
    // QT_QPA_PLATFORM: the Qt platform the user chose, if any.
    std::string QtPlatform;
    // DISPLAY: an X server, which under Wayland is XWayland.
    std::string XDisplay;
    // WAYLAND_DISPLAY and XDG_SESSION_TYPE: whether this is a Wayland session.
    std::string WaylandDisplay;
    std::string SessionType;
};

TDisplayEnvironment CurrentDisplayEnvironment();

// The Qt platforms to try, in order, or empty to leave the choice to Qt. A
// Wayland client cannot place its own window, so under a Wayland session the
// program runs on its X display when it has one, and on Wayland only when
// that display cannot be reached. A platform the user chose stands.
std::string ChosenQtPlatform(const TDisplayEnvironment& environment);
