// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/FieldDefs.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Larger packets and stored values are refused before reading.
inline constexpr std::size_t MaxTablePacketSize = 1 << 20;

// A table packet holds a table's structure in the in-memory table engine's
// binary form, little-endian throughout:
//
//     signature 96 19 E0 BD, the 32-bit values 1 and 24 (header length),
//     16-bit column count, 32-bit row count, the 32-bit value 3, and the
//     16-bit offset at which row data starts;
//     per column: 8-bit name length, the name, then 16-bit width, type
//     code, attribute flags and property count;
//     16-bit table property count.
//
// Type codes and widths in bytes, by kind; a code may name several kinds,
// which its width then tells apart:
//
//     ftInteger   1, width 4
//     ftLargeint  1, width 8
//     ftFloat     4, width 8
//     ftDateTime  8, width 8
//     ftBoolean   3, width 1
//     ftString    9, width 4 per character of its Size (UTF-8 takes up to
//                 four bytes a character), 0 for a text of no limit; the
//                 16-bit width so holds a Size up to MaxStringSize.
//     ftBlob     11, width 4 (its bytes lie apart from the row)
//
// A float's Size and Precision, a decimal column's scale and digits, have no
// place in a packet and read back as 0.
// The attribute flags read and written are 0x0002, a read-only column, and
// 0x0004, a required one; a packet written before the second is read as it was.
// Only packets without rows, other flags or properties are read and written.
// Failures raise EDatabaseError named after the table.

// Reads a packet that describes a table's columns and holds no rows.
TFieldDefs ReadTablePacket(std::span<const std::uint8_t> packet, std::string_view tableName);
// The packet for these columns, with no rows.
std::vector<std::uint8_t> WriteTablePacket(const TFieldDefs& columns, std::string_view tableName);

// The stored Data value: a 32-bit little-endian byte count, then the packet.
TFieldDefs ReadStoredData(std::span<const std::uint8_t> data, std::string_view tableName);
std::vector<std::uint8_t> WriteStoredData(const TFieldDefs& columns, std::string_view tableName);
