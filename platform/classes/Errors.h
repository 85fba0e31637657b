// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The errors of components and of reading stored layouts.

#pragma once

#include "rtl/Exception.h"

/// Misuse of components: a duplicate or malformed name, an impossible owner.
class EComponentError : public Exception {
public:
    /// An error with message, raised where site says.
    explicit EComponentError(std::string message, TRaiseSite site = {})
        : Exception(std::move(message), site)
    {
    }
};

/// A stored layout that cannot be read; the message names the line.
class EReadError : public Exception {
public:
    /// An error with message, raised where site says.
    explicit EReadError(std::string message, TRaiseSite site = {})
        : Exception(std::move(message), site)
    {
    }
};
