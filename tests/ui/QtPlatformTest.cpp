// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// The Qt platform the program asks for: X11 under a Wayland session that has
// an X display, so that the window keeps its place; otherwise Qt's own
// choice, and always the user's.

#include "ui/QtPlatform.h"
#include "../CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TPlatformCase : TCase {
    TDisplayEnvironment Environment;
    std::string Chosen;
};

class QtPlatformTest : public testing::TestWithParam<TPlatformCase> { };

TEST_P(QtPlatformTest, IsChosenFromTheEnvironment)
{
    EXPECT_EQ(ChosenQtPlatform(GetParam().Environment), GetParam().Chosen);
}

INSTANTIATE_TEST_SUITE_P(Environments, QtPlatformTest,
    testing::Values(TPlatformCase { "WaylandSessionWithXWayland",
                        { "", ":0", "wayland-0", "wayland" }, "xcb;wayland" },
        TPlatformCase {
            "WaylandDisplayWithoutASessionType", { "", ":1", "wayland-1", "" }, "xcb;wayland" },
        TPlatformCase { "WaylandSessionTypeWithoutAWaylandDisplay", { "", ":0", "", "wayland" },
            "xcb;wayland" },
        TPlatformCase { "WaylandWithoutAnXDisplay", { "", "", "wayland-0", "wayland" }, "" },
        TPlatformCase { "UserChoseWayland", { "wayland", ":0", "wayland-0", "wayland" }, "" },
        TPlatformCase { "UserChoseOffscreen", { "offscreen", ":0", "wayland-0", "wayland" }, "" },
        TPlatformCase { "X11Session", { "", ":0", "", "x11" }, "" },
        TPlatformCase { "NoDisplayAtAll", { "", "", "", "" }, "" }),
    CaseName());

} // namespace
