// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// Message boxes, shown through one interface that tests can replace.

#pragma once

#include <string>
#include <string_view>

class QWidget;

/// The kinds of box the platform shows; each has its own icon and buttons.
enum class TMessageKind {
    /// The program's own messages: text and OK.
    Plain,
    /// An exception that reached the event loop: error icon and OK.
    Error,
    /// A question answered with OK or Cancel.
    Confirmation,
    /// An exception that escaped start-up: error icon and OK, blocking the whole program.
    ApplicationError,
};

/// One box: its kind, its title and its text.
struct TMessage {
    /// Which icon and buttons the box has.
    TMessageKind Kind { TMessageKind::Plain };
    /// The box's title.
    std::string Caption;
    /// The box's text.
    std::string Text;
};

/// Shows message boxes and returns the user's answer. Every box of the program
/// goes through the one installed here, so tests can read and answer them.
class TMessageBoxes {
public:
    virtual ~TMessageBoxes() = default;
    /// True when the user pressed OK.
    virtual bool Show(const TMessage& message) = 0;
};

/// The installed boxes; by default modal Qt message boxes centred on the screen.
TMessageBoxes& MessageBoxes();
/// Shows message as the default boxes do, but centred over window (on the
/// screen for null), for boxes of a program's own; true for OK.
bool ShowQtMessageBox(const TMessage& message, QWidget* window);
/// Installs boxes, or the default again for null. The caller keeps ownership.
void SetMessageBoxes(TMessageBoxes* boxes);

/// The plain box captioned with the application's title.
void ShowMessage(std::string_view text);
/// The confirmation box captioned with the application's title; true for OK.
bool Confirm(std::string_view text);
