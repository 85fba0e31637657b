// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The system colours a stored layout can name.

#pragma once

#include <string>
#include <utility>
#include <vector>

class QColor;

/// The system colours a layout names; each follows the desktop's palette.
enum class TColor { clBtnFace, clWindow, clWindowText };

/// The names a layout writes them by.
const std::vector<std::pair<std::string, TColor>>& ColorNames();
/// The colour's value in the desktop's current palette.
QColor ToQColor(TColor color);
