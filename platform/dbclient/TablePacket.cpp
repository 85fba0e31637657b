// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/TablePacket.h"

#include "rtl/EnumTable.h"
#include "rtl/Exception.h"
#include "rtl/SameText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

constexpr std::array<std::uint8_t, 4> Signature { 0x96, 0x19, 0xE0, 0xBD };
// Fixed values of the engine's header, at offsets 4 and 18; their meaning is
// the engine's, so other values are refused rather than guessed at.
constexpr std::uint32_t EngineValueAt4 = 1;
constexpr std::uint32_t EngineValueAt18 = 3;
// The header is the signature, the value at 4, the header length at 8, the 16-bit column count at
// 12, the row count at 14, the value at 18 and the 16-bit data offset at 22, so 4 + 4 + 4 + 2 + 4
// + 4 + 2 = 24 bytes.
constexpr std::size_t HeaderLength = 24;
// The 16-bit table property count that closes the column descriptions, just before where row data
// would start.
constexpr std::size_t TablePropertyCountSize = 2;
constexpr std::size_t LengthPrefixSize = 4;
// The column count is written as one 16-bit word.
constexpr std::size_t MaxColumns = 0xFFFF;
// A column's name length is written as a single byte.
constexpr std::size_t MaxNameLength = 0xFF;
// The header gives where row data starts in 16 bits.
constexpr std::size_t MaxDataOffset = 0xFFFF;
// The attribute flags of a column that are read and written.
constexpr std::uint16_t ReadOnlyFlag = 0x0002;
constexpr std::uint16_t RequiredFlag = 0x0004;
// Any attribute bit outside this mask makes ReadColumn refuse the column.
constexpr std::uint16_t KnownFlags = ReadOnlyFlag | RequiredFlag;

// How the packet stores each field kind: its type code and its width in
// bytes, which for a sized kind is per character of the column's Size. The
// kinds of whole numbers share a code and differ in width.
struct TColumnKind {
    TFieldType Type;
    std::uint16_t Code;
    // For a sized kind this is bytes per character, so a text column of Size 10 is written with
    // width 40.
    std::uint16_t Width;
    bool Sized { false };
};

// One row per field kind in TFieldType's order, so a kind's row is found by the enum's value, as
// the static_assert below checks.
constexpr std::array<TColumnKind, FieldTypeCount> ColumnKinds { {
    { TFieldType::ftInteger, 1, 4 },
    { TFieldType::ftFloat, 4, 8 },
    { TFieldType::ftDateTime, 8, 8 },
    { TFieldType::ftString, 9, 4, true },
    { TFieldType::ftBoolean, 3, 1 },
    { TFieldType::ftLargeint, 1, 8 },
    { TFieldType::ftBlob, 11, 4 },
} };

// WriteTablePacket writes Width times Size in one 16-bit word, so the widest text must fit in it.
static_assert(ColumnKinds[static_cast<int>(TFieldType::ftString)].Width * MaxStringSize <= 0xFFFF,
    "the largest text's width fits the packet's 16 bits");

static_assert(RowsFollowTheEnum<TColumnKind>(ColumnKinds, &TColumnKind::Type, FieldTypeCount),
    "one row per TFieldType, in its order");
// A row left out of the brace list is zero-filled, and its width of 0 shows it.
static_assert(
    std::ranges::all_of(ColumnKinds, [](const TColumnKind& kind) { return kind.Width > 0; }),
    "every row filled in");

// A reader tells kinds apart by code and, within a code, by width.
constexpr bool KindsAreTold()
{
    // Each pair is compared in both orders, never a kind with itself; a sized kind may share no
    // code, since its width varies with Size and could equal any other kind's width, while the two
    // integer kinds share code 1 and differ by widths 4 and 8.
    for (auto& a : ColumnKinds) {
        for (auto& b : ColumnKinds) {
            if (&a != &b && a.Code == b.Code && (a.Sized || b.Sized || a.Width == b.Width))
                return false;
        }
    }
    return true;
}
static_assert(
    KindsAreTold(), "no two kinds of one code and width, nor a sized one sharing its code");

// The kind of a column's code and width; for a width no kind of the code
// has, the first kind of the code, whose check then names them all.
const TColumnKind* KindOfCode(std::uint16_t code, std::size_t width)
{
    // Returning the first kind of a known code, instead of null, lets ReadColumn report a wrong
    // width rather than an unknown code: for code 1 and width 2 no width matches, ftInteger comes
    // back, and the width check fails naming both kinds of code 1.
    const TColumnKind* first = nullptr;
    for (auto& kind : ColumnKinds) {
        if (kind.Code != code)
            continue;
        // A sized kind matches at any width, since KindsAreTold makes it the only kind of its
        // code; ReadColumn then checks the width is a whole number of characters.
        if (kind.Sized || kind.Width == width)
            return &kind;
        if (!first)
            first = &kind;
    }
    return first;
}

// "an ftInteger value is 4 bytes wide", and so on for each kind of the code.
std::string WidthsOfCode(std::uint16_t code)
{
    std::string widths;
    for (auto& kind : ColumnKinds) {
        if (kind.Code != code)
            continue;
        // The first phrase opens with "an " and each further one with " or an ", one phrase per
        // kind of the code.
        widths += widths.empty() ? "an " : " or an ";
        widths += std::string(FieldTypeName(kind.Type)) + " value is "
            + (kind.Width == 1 ? std::string("1 byte") : std::to_string(kind.Width) + " bytes")
            + " wide";
    }
    return widths;
}

// A type cast from a number may be no kind at all.
const TColumnKind* KindOfType(TFieldType type)
{
    return RowOf<TColumnKind>(ColumnKinds, type);
}

std::string Count(std::size_t n, std::string_view one, std::string_view many)
{
    // The singular is chosen only for exactly 1, so 0 reads as "0 rows".
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Hex(unsigned value, int digits)
{
    // "0x", at most four digits and the terminator fit in 8 bytes, enough for the byte and 16-bit
    // values passed here; snprintf truncates anything longer.
    char text[8];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string HexBytes(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (auto byte : bytes) {
        if (!text.empty())
            text += ' ';
        // Drops the "0x", so bytes read as space-separated pairs such as "0A FF".
        text += Hex(byte, 2).substr(2);
    }
    return text;
}

[[noreturn]] void Fail(std::string_view tableName, const std::string& what)
{
    // Every fault is raised as an EDatabaseError for the table, its message starting with "Table
    // packet " so each caller's text continues that sentence.
    throw EDatabaseError(tableName, "Table packet " + what);
}

std::string Column(std::size_t column)
{
    // Columns are numbered from 1 in every message.
    return "column " + std::to_string(column);
}

// For faults found once the column's name is known to be good.
std::string Column(std::size_t column, std::string_view name)
{
    return Column(column) + " ('" + std::string(name) + "')";
}

// Case-insensitive like SameText, so names differing only in case collide.
struct TFoldedHash {
    std::size_t operator()(std::string_view name) const
    {
        // FNV-1a over the name with each ASCII capital hashed as its lower-case letter; Add admits
        // only printable ASCII before inserting, so no other byte needs folding.
        std::size_t hash = 14695981039346656037u;
        for (unsigned char c : name) {
            hash ^= c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
            hash *= 1099511628211u;
        }
        return hash;
    }
};

struct TSameText {
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};

// Checks each name as it comes; the names must outlive it.
class TColumnNames {
public:
    explicit TColumnNames(std::string_view tableName)
        : m_tableName(tableName)
    {
    }

    // The checks run in order (empty, too long, unprintable byte, duplicate), and the first
    // failure throws before the name is recorded.
    void Add(std::size_t column, std::string_view name)
    {
        if (name.empty())
            Fail(m_tableName, Column(column) + " has an empty name");
        if (name.size() > MaxNameLength)
            Fail(m_tableName,
                Column(column) + " has a name of " + std::to_string(name.size())
                    + " bytes; at most " + std::to_string(MaxNameLength) + " fit");
        for (std::size_t i = 0; i < name.size(); ++i) {
            auto c = static_cast<std::uint8_t>(name[i]);
            if (c < 0x20 || c > 0x7E)
                Fail(m_tableName,
                    Column(column) + " has byte " + Hex(c, 2) + " at position "
                        + std::to_string(i + 1) + " of its name, which is not printable ASCII");
        }
        // The key is a view into the caller's name, which is why the names must outlive this
        // object; on a clash it->second is the column that first used the name.
        auto [it, added] = m_seen.try_emplace(name, column);
        if (!added)
            Fail(m_tableName,
                Column(column) + " has the name '" + std::string(name) + "', which "
                    + Column(it->second) + " already has");
    }

private:
    std::string_view m_tableName;
    std::unordered_map<std::string_view, std::size_t, TFoldedHash, TSameText> m_seen;
};

// Walks the packet once from the front with m_pos as its cursor: Read checks the header, then
// ReadColumn reads each description within m_pos to m_end.
class TPacketReader {
public:
    TPacketReader(std::span<const std::uint8_t> packet, std::string_view tableName)
        : m_packet(packet)
        , m_tableName(tableName)
    {
    }

    TFieldDefs Read()
    {
        // Both length checks come before any byte is read; once at least 24 bytes are present,
        // every header field below lies in bounds without Need.
        if (m_packet.size() > MaxTablePacketSize)
            Fail("is " + std::to_string(m_packet.size()) + " bytes long, too large: at most "
                + std::to_string(MaxTablePacketSize) + " bytes are read");
        if (m_packet.size() < HeaderLength)
            Fail("is " + std::to_string(m_packet.size()) + " bytes long, too short for its "
                + std::to_string(HeaderLength) + "-byte header");

        auto signature = m_packet.first(Signature.size());
        if (!std::ranges::equal(signature, Signature))
            Fail("starts with " + HexBytes(signature) + ", not the signature "
                + HexBytes(Signature));
        // The signature fills offsets 0 to 3, so the cursor starts after it and each later read
        // advances it by its own width.
        m_pos = Signature.size();
        ExpectEngineValue(EngineValueAt4);
        if (auto length = DWord(); length != HeaderLength)
            Fail("header length is " + std::to_string(length) + " at offset 8; only a "
                + std::to_string(HeaderLength) + "-byte header can be read");
        std::size_t columnCount = Word();
        if (columnCount == 0)
            Fail("has no columns: its column count at offset 12 is 0");
        // A packet holding rows is refused, since only its columns are read.
        if (auto rows = DWord(); rows != 0)
            Fail("holds " + Count(rows, "row", "rows")
                + "; only an empty table can be read from it");
        ExpectEngineValue(EngineValueAt18);
        // CheckDataOffset makes this at least 26 and equal to the packet's size, so m_end below
        // cannot wrap and the property count is the packet's last two bytes.
        std::size_t dataOffset = Word();
        CheckDataOffset(dataOffset);

        // Descriptions must end exactly where the table property count sits, just
        // before the row data, so a wrong count or name length shows at the column.
        m_end = dataOffset - TablePropertyCountSize;
        TFieldDefs columns;
        TColumnNames names(m_tableName);
        // Columns are numbered from 1, so messages count them as the header does.
        for (std::size_t column = 1; column <= columnCount; ++column)
            columns.push_back(ReadColumn(column, names));
        // Need stops any description from running past m_end, so here m_pos can only fall short,
        // meaning the header's offset leaves bytes no column claims.
        if (m_pos != m_end)
            Fail("column descriptions end at offset " + std::to_string(m_pos)
                + ", but the header says they end at offset " + std::to_string(m_end));

        // Reads the two bytes at m_end, the packet's last ones; m_pos - 2 is where this word
        // began.
        if (auto properties = Word(); properties != 0)
            Fail("has " + Count(properties, "table property", "table properties") + " at offset "
                + std::to_string(m_pos - 2) + "; tables with properties cannot be read");
        return columns;
    }

private:
    [[noreturn]] void Fail(const std::string& what) { ::Fail(m_tableName, what); }

    // Reads with the bounds already checked by the caller or by Need.
    std::uint16_t Word()
    {
        // Little-endian: the low byte comes first, and both bytes promote to int before the shift.
        std::uint16_t value = m_packet[m_pos] | m_packet[m_pos + 1] << 8;
        m_pos += 2;
        return value;
    }

    std::uint32_t DWord()
    {
        // The low word comes first; the high one is widened to 32 bits before shifting by 16.
        std::uint32_t value = Word();
        return value | std::uint32_t { Word() } << 16;
    }

    void ExpectEngineValue(std::uint32_t expected)
    {
        // The offset is taken before the read, so the message names where the value starts.
        auto offset = m_pos;
        if (auto value = DWord(); value != expected)
            Fail("has " + std::to_string(value) + " at offset " + std::to_string(offset) + " where "
                + std::to_string(expected) + " belongs");
    }

    void CheckDataOffset(std::size_t dataOffset)
    {
        auto size = m_packet.size();
        // Below 26, m_end would land inside the header, where no description can start.
        if (dataOffset < HeaderLength + TablePropertyCountSize)
            Fail("header gives row data offset " + std::to_string(dataOffset)
                + ", inside the header and table property count, which take "
                + std::to_string(HeaderLength + TablePropertyCountSize) + " bytes");
        if (dataOffset > size)
            Fail("is " + std::to_string(size)
                + " bytes long, but its header says row data starts at offset "
                + std::to_string(dataOffset));
        // Since rows are refused, no byte may follow the data offset.
        if (dataOffset < size)
            Fail("has " + Count(size - dataOffset, "byte", "bytes") + " after offset "
                + std::to_string(dataOffset) + ", where its header says row data starts");
    }

    void Need(std::size_t column, std::size_t bytes)
    {
        // m_pos never passes m_end, because each advance past the header is checked here first, so
        // the subtraction cannot wrap.
        if (m_end - m_pos < bytes)
            Fail(Column(column) + " runs past offset " + std::to_string(m_end)
                + ", where the header says the column descriptions end");
    }

    TFieldDef ReadColumn(std::size_t column, TColumnNames& names)
    {
        Need(column, 1);
        std::size_t nameLength = m_packet[m_pos++];
        // The 8 bytes are the four words after the name (width, code, flags and property count);
        // nameLength is at most 255, so the sum cannot overflow.
        Need(column, nameLength + 8);
        auto nameBytes = m_packet.subspan(m_pos, nameLength);
        std::string_view name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
        m_pos += nameLength;
        // The name is checked before later faults can put it in their messages.
        names.Add(column, name);

        std::size_t width = Word();
        auto code = Word();
        auto flags = Word();
        std::size_t properties = Word();
        auto kind = KindOfCode(code, width);
        if (!kind)
            Fail(Column(column) + " has type code " + std::to_string(code)
                + ", which is not a known type");
        // A text's width must be whole characters: 40 bytes gives Size 10 below, 42 is refused.
        if (kind->Sized && width % kind->Width != 0)
            Fail(Column(column, name) + " has width " + std::to_string(width) + ", but an "
                + std::string(FieldTypeName(kind->Type)) + " column is "
                + std::to_string(kind->Width) + " bytes wide a character");
        if (!kind->Sized && width != kind->Width)
            Fail(Column(column) + " has width " + std::to_string(width) + ", but "
                + WidthsOfCode(code));
        if ((flags & ~KnownFlags) != 0)
            Fail(Column(column) + " has attribute flags " + Hex(flags, 4)
                + "; only the read-only flag " + Hex(ReadOnlyFlag, 4) + " and the required flag "
                + Hex(RequiredFlag, 4) + " can be read");
        if (properties != 0)
            Fail(Column(column) + " has " + Count(properties, "property", "properties")
                + "; columns with properties cannot be read");
        // Non-sized kinds carry a Size of 0.
        int size = kind->Sized ? static_cast<int>(width / kind->Width) : 0;
        return { .Name = std::string(name),
            .DataType = kind->Type,
            .Size = size,
            .ReadOnly = (flags & ReadOnlyFlag) != 0,
            .Required = (flags & RequiredFlag) != 0 };
    }

    std::span<const std::uint8_t> m_packet;
    std::string_view m_tableName;
    std::size_t m_pos { 0 };
    std::size_t m_end { 0 };
};

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    // Only the low 16 bits are kept, low byte first; the checks before writing keep every value in
    // range.
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutDWord(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    // Low word first, as DWord reads it.
    PutWord(bytes, value & 0xFFFF);
    PutWord(bytes, value >> 16);
}

} // namespace

TFieldDefs ReadTablePacket(std::span<const std::uint8_t> packet, std::string_view tableName)
{
    return TPacketReader(packet, tableName).Read();
}

std::vector<std::uint8_t> WriteTablePacket(const TFieldDefs& columns, std::string_view tableName)
{
    // The same limits Read applies: at least one column, and a count that fits its 16-bit word.
    if (columns.empty())
        Fail(tableName, "needs at least one column");
    if (columns.size() > MaxColumns)
        Fail(tableName,
            "can hold at most " + std::to_string(MaxColumns) + " columns, not "
                + std::to_string(columns.size()));
    TColumnNames names(tableName);
    std::size_t dataOffset = HeaderLength + TablePropertyCountSize;
    // Every column is checked before any byte is written, so a fault throws with no partial
    // output; each column adds a length byte, its name and four words, so one column named "ID"
    // gives 26 + 1 + 2 + 8 = 37.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names.Add(i + 1, columns[i].Name);
        if (!KindOfType(columns[i].DataType))
            Fail(tableName,
                Column(i + 1) + " has field type "
                    + std::to_string(static_cast<int>(columns[i].DataType))
                    + ", which it cannot hold");
        if (auto fault = SizeFault(columns[i].DataType, columns[i].Size); !fault.empty())
            Fail(tableName, Column(i + 1, columns[i].Name) + " " + fault);
        dataOffset += 1 + columns[i].Name.size() + 8;
    }
    // The offset is written in 16 bits, and since the packet ends exactly there, this also bounds
    // the whole packet's size.
    if (dataOffset > MaxDataOffset)
        Fail(tableName,
            "for these columns would be " + std::to_string(dataOffset)
                + " bytes long; its header can give row data offsets up to "
                + std::to_string(MaxDataOffset) + " only");

    // Fields follow the order and offsets Read expects.
    std::vector<std::uint8_t> packet(Signature.begin(), Signature.end());
    packet.reserve(dataOffset);
    PutDWord(packet, EngineValueAt4);
    PutDWord(packet, HeaderLength);
    PutWord(packet, columns.size());
    // The row count is always 0: no rows are ever written.
    PutDWord(packet, 0);
    PutDWord(packet, EngineValueAt18);
    PutWord(packet, dataOffset);
    for (const auto& column : columns) {
        // Never null here, since the loop above refused every type without a kind.
        auto kind = KindOfType(column.DataType);
        // Fits a byte, since Add refused names over 255 bytes.
        packet.push_back(static_cast<std::uint8_t>(column.Name.size()));
        packet.insert(packet.end(), column.Name.begin(), column.Name.end());
        // A text of Size 10 writes 4 × 10 = 40; other kinds write their fixed width.
        PutWord(packet, kind->Sized ? kind->Width * column.Size : kind->Width);
        PutWord(packet, kind->Code);
        PutWord(
            packet, (column.ReadOnly ? ReadOnlyFlag : 0) | (column.Required ? RequiredFlag : 0));
        // Zero column properties, the only count Read accepts.
        PutWord(packet, 0);
    }
    // Zero table properties; this word ends at dataOffset, so the packet's size equals what was
    // reserved.
    PutWord(packet, 0);
    return packet;
}

TFieldDefs ReadStoredData(std::span<const std::uint8_t> data, std::string_view tableName)
{
    if (data.size() < LengthPrefixSize)
        Fail(tableName,
            "data is " + std::to_string(data.size()) + " bytes long, too short for its "
                + std::to_string(LengthPrefixSize) + "-byte length");
    // A little-endian 32-bit length; the top byte is widened to 32 bits first because an
    // int-promoted byte of 0x80 or more shifted by 24 would overflow int.
    std::uint32_t length = data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t { data[3] } << 24;
    auto packet = data.subspan(LengthPrefixSize);
    // The length must match exactly: a packet that is too short and one with bytes after it are
    // both refused.
    if (length != packet.size())
        Fail(tableName,
            "data gives a length of " + std::to_string(length) + " bytes, but "
                + std::to_string(packet.size()) + " bytes follow it");
    return ReadTablePacket(packet, tableName);
}

std::vector<std::uint8_t> WriteStoredData(const TFieldDefs& columns, std::string_view tableName)
{
    auto packet = WriteTablePacket(columns, tableName);
    std::vector<std::uint8_t> data;
    data.reserve(LengthPrefixSize + packet.size());
    // The data offset check keeps the packet within 0xFFFF bytes, so 32 bits always hold its size.
    PutDWord(data, packet.size());
    data.insert(data.end(), packet.begin(), packet.end());
    return data;
}
