// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Builds a form's components from its stored layout.

#pragma once

#include <string_view>

class TComponent;

/// Builds root from its stored layout: checks that the layout is written for
/// root's class, names root, creates each component in stored order (owned by
/// root, told which block held it), sets the stored properties, resolves the
/// references between components once all exist, then calls Loaded on root
/// and on each component in order. Call it on a fully constructed root.
///
/// A fault raises EReadError naming the line; a fault in Loaded raises what
/// Loaded raised. Either way the components made so far are destroyed again,
/// so nothing half-built and no reference to it stays behind. A block named
/// as a component root already has, as when a layout is read twice, is
/// refused before root or anything it owns changes.
void ReadComponentLayout(TComponent& root, std::string_view text);
