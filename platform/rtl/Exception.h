// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// The base exception class and the error kinds of the class library.

#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

/// The code address that raised an exception. Taken as a defaulted argument, so
/// its constructor runs in the raising function and records the address there.
class TRaiseSite {
public:
    [[gnu::noinline]] TRaiseSite();

    /// The address of the code that made this site.
    const void* Address() const { return m_address; }

private:
    const void* m_address { nullptr };
};

/// Base of the platform's failures. Carries the user-facing message, the class
/// name, and the module and offset of the code that raised it, which stay the
/// same from run to run whatever address the module is loaded at.
class Exception : public std::exception {
public:
    /// An exception with the user-facing message, raised where site says.
    explicit Exception(std::string message, TRaiseSite site = {});

    /// The user-facing message.
    const std::string& Message() const { return m_message; }
    /// The dynamic class's name, such as "EConvertError".
    std::string ClassName() const;
    /// File name of the executable or library that raised it, without its folder.
    std::string RaiseModule() const;
    /// Offset of the raising code from the start of that module; 0 when the
    /// loader cannot tell which module holds it.
    std::uintptr_t RaiseOffset() const;

    /// The message, for code that knows only std::exception.
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
    TRaiseSite m_site;
};

/// A text or value that cannot be converted, such as a typed date that is no date.
class EConvertError : public Exception {
public:
    /// An error with message, raised where site says.
    explicit EConvertError(std::string message, TRaiseSite site = {});
};

/// An operation asked for at a time it cannot run, such as making a window
/// before the application is initialized.
class EInvalidOperation : public Exception {
public:
    /// An error with message, raised where site says.
    explicit EInvalidOperation(std::string message, TRaiseSite site = {});
};

/// A failure of a table, field or data link.
class EDatabaseError : public Exception {
public:
    /// An error with message, raised where site says.
    explicit EDatabaseError(std::string message, TRaiseSite site = {});
    /// Names the component as "Name: message"; an unnamed component adds nothing.
    EDatabaseError(std::string_view componentName, std::string_view message, TRaiseSite site = {});
};
