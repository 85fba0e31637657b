// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Feeds arbitrary bytes to the table packet readers, as a stored Data value
// and as a bare packet. Only EDatabaseError may come out; a crash, leak or
// other exception is a fault. Each set of columns has one packet, so whatever
// reads must write back to exactly the bytes it was read from.

#include "dbclient/TablePacket.h"
#include "rtl/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace {

template <class TRead, class TWrite>
void CheckRoundTrip(std::span<const std::uint8_t> bytes, TRead read, TWrite write)
{
    TFieldDefs columns;
    try {
        columns = read(bytes, "Fuzz");
    } catch (const EDatabaseError&) {
        return;
    }
    if (!std::ranges::equal(write(columns, "Fuzz"), bytes))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    CheckRoundTrip(bytes, ReadStoredData, WriteStoredData);
    CheckRoundTrip(bytes, ReadTablePacket, WriteTablePacket);
    return 0;
}
