// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

class TComponent;

// A text that component takes from a stored layout, in the user's language.
// As for the forms Qt's uic builds, its translation is found under the class
// name of the form whose layout it is; a text set outside a layout, or one
// without a translation, stays as it is.
std::string LayoutText(const TComponent& component, const std::string& text);
