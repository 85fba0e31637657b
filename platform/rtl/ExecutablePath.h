// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// The running executable's path as the kernel knows it; empty when it cannot tell.
std::string ExecutablePath();
