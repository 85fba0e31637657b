// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "rtl/Exception.h"
#include "rtl/FormatDateTime.h"
#include "rtl/StrToDateTime.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace {

const TFormatSettings YearFirst = TFormatSettings::YearFirst();

// The first byte picks the settings the rest of the input is read with.
const TFormatSettings Settings[] = {
    YearFirst,
    { "dd.MM.yyyy", ".", ":" },
    { "M/d/yyyy", "/", ":" },
    { "M-d-yy", "-", "." },
    { "dd·MM·yyyy", "·", "∶" },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const TFormatSettings& settings = Settings[data[0] % std::size(Settings)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    TDateTime value;
    try {
        value = StrToDateTime(text, settings);
    } catch (const EConvertError&) {
        return 0;
    }

    // Whatever was read must come back through the program's own year-first text.
    const std::string written = FormatDateTime("yyyy/MM/dd hh:mm:ss", value, YearFirst);
    if (std::abs(StrToDateTime(written, YearFirst) - value) >= 0.5 / 86400)
        std::abort();
    return 0;
}
