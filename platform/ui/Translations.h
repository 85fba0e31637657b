// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// The locale variables that choose the language of messages.
struct TMessageLocale {
    std::string LcAll {};
    std::string LcMessages {};
    std::string Lang {};
    std::string Language {};
};

// The languages to look for translations in, best first, as the C library
// chooses them: the messages locale is the first set of LC_ALL, LC_MESSAGES
// and LANG; unless it is C or POSIX, LANGUAGE's colon-separated list, if
// set, stands in its place. Each entry is a language with its territory, if it has one,
// followed by the language alone ("de_AT", "de"); codesets and modifiers are
// dropped. Empty for the C locale: the texts stay as the source has them.
std::vector<std::string> MessageLanguages(const TMessageLocale& locale);

// Installs into the running Qt application, for the user's language: Qt's
// own translation (qtbase) from Qt's translations folder, and each
// translation embedded under ":/i18n/" as "<catalogue>_<language>.qm", ours
// and the program's. The layout stays left to right whatever the language.
void InstallTranslations();
