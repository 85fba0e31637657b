// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/TablePacket.h"

#include "../CaseName.h"
#include "rtl/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using TBytes = std::vector<std::uint8_t>;
using testing::StartsWith;

namespace {

using enum TFieldType;

// Every error message starts with this name, as Expected builds it.
constexpr std::string_view TableName = "ClientDataSet1";

// The engine's packet for Date1 (date-time) and Numberic (float), no rows.
const TBytes GoodPacket {
    0x96, 0x19, 0xE0, 0xBD, // signature
    1, 0, 0, 0, // engine value
    24, 0, 0, 0, // header length
    2, 0, // columns
    0, 0, 0, 0, // rows
    3, 0, 0, 0, // engine value
    57, 0, // row data offset
    5, 'D', 'a', 't', 'e', '1', 8, 0, 8, 0, 0, 0, 0, 0, // at 24
    8, 'N', 'u', 'm', 'b', 'e', 'r', 'i', 'c', 8, 0, 4, 0, 0, 0, 0, 0, // at 38
    0, 0, // table properties, at 55
};

// The columns GoodPacket describes; the literal case checks writing and reading between the two.
const TFieldDefs GoodColumns { { "Date1", ftDateTime }, { "Numberic", ftFloat } };

// Puts the length before the packet as four little-endian bytes, so 57 becomes 57, 0, 0, 0. The
// length need not match the packet, and the stored-data error cases rely on that.
TBytes Stored(std::uint32_t length, const TBytes& packet)
{
    TBytes data { static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24) };
    data.insert(data.end(), packet.begin(), packet.end());
    return data;
}

// Overwrites bytes in a copy of packet, starting at offset, and leaves GoodPacket unchanged. The
// bytes must fit inside the packet, because copy does not grow it.
TBytes Patched(std::size_t offset, const TBytes& bytes, TBytes packet = GoodPacket)
{
    std::ranges::copy(bytes, packet.begin() + offset);
    return packet;
}

// The first length bytes of GoodPacket; length must not exceed its 57 bytes.
TBytes Cut(std::size_t length)
{
    return TBytes(GoodPacket.begin(), GoodPacket.begin() + length);
}

// Adds bytes after a copy of GoodPacket; the cases for trailing bytes use it.
TBytes Appended(const TBytes& bytes)
{
    auto packet = GoodPacket;
    packet.insert(packet.end(), bytes.begin(), bytes.end());
    return packet;
}

// Returns the message of an EDatabaseError, or "no error" when the action returns. Any other
// exception is not caught here and fails the test.
template <class TAction> std::string ErrorOf(TAction action)
{
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return "no error";
}

// Reads the packet as ClientDataSet1 and gives its error message, or "no error".
std::string PacketError(const TBytes& packet)
{
    return ErrorOf([&] { ReadTablePacket(packet, TableName); });
}

// Each expected message is the table name, a colon and "Table packet " in front of the detail.
std::string Expected(const std::string& what)
{
    return "ClientDataSet1: Table packet " + what;
}

// A packet given byte by byte, together with the columns it stands for.
struct TLiteralPacketCase : TCase {
    TFieldDefs Columns;
    TBytes Bytes;
};

class TablePacketLiteralTest : public testing::TestWithParam<TLiteralPacketCase> { };

// Each case holds the exact bytes, so both the writer's output and the reader's result are checked
// against them, in bare and in stored form.
TEST_P(TablePacketLiteralTest, WritesTheEnginesBytesAndReadsThemBack)
{
    const auto& columns = GetParam().Columns;
    const auto& bytes = GetParam().Bytes;
    EXPECT_EQ(WriteTablePacket(columns, TableName), bytes);
    EXPECT_EQ(ReadTablePacket(bytes, TableName), columns);
    // The length prefix of the stored form is the packet's own size.
    auto stored = Stored(static_cast<std::uint32_t>(bytes.size()), bytes);
    EXPECT_EQ(WriteStoredData(columns, TableName), stored);
    EXPECT_EQ(ReadStoredData(stored, TableName), columns);
}

// A text column's width is four bytes a character, so Product's size of 40 is written as 160, and
// Note's size of 0 as width 0.
INSTANTIATE_TEST_SUITE_P(Engine, TablePacketLiteralTest,
    testing::Values(TLiteralPacketCase { "DateAndFloat", GoodColumns, GoodPacket },
        TLiteralPacketCase { "Integer", { { "ID", ftInteger } },
            { 0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 37, 0,
                2, 'I', 'D', 4, 0, 1, 0, 0, 0, 0, 0, 0, 0 } },
        // The integer's code, twice as wide.
        TLiteralPacketCase { "Largeint", { { "ID", ftLargeint } },
            { 0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 37, 0,
                2, 'I', 'D', 8, 0, 1, 0, 0, 0, 0, 0, 0, 0 } },
        TLiteralPacketCase { "TextsAndYesNo",
            { { "Product", ftString, 40 }, { "Note", ftString }, { "Paid", ftBoolean } },
            { 0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 68, 0,
                7, 'P', 'r', 'o', 'd', 'u', 'c', 't', 160, 0, 9, 0, 0, 0, 0,
                0, // 4 bytes a character
                4, 'N', 'o', 't', 'e', 0, 0, 9, 0, 0, 0, 0, 0, // no limit
                4, 'P', 'a', 'i', 'd', 1, 0, 3, 0, 0, 0, 0, 0, 0, 0 } },
        // A column the database computes carries the read-only flag.
        TLiteralPacketCase { "ReadOnly", { { "ID", ftInteger, 0, true }, { "Total", ftFloat } },
            { 0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 51, 0,
                2, 'I', 'D', 4, 0, 1, 0, 2, 0, 0, 0, // read-only
                5, 'T', 'o', 't', 'a', 'l', 8, 0, 4, 0, 0, 0, 0, 0, 0, 0 } },
        // A column that refuses an empty value carries the required flag,
        // beside the read-only one where both hold.
        TLiteralPacketCase { "Required",
            { { .Name = "Product", .DataType = ftString, .Size = 1, .Required = true },
                { .Name = "ID", .DataType = ftInteger, .ReadOnly = true, .Required = true } },
            { 0x96, 0x19, 0xE0, 0xBD, 1, 0, 0, 0, 24, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 53, 0,
                7, 'P', 'r', 'o', 'd', 'u', 'c', 't', 4, 0, 9, 0, 4, 0, 0, 0, // required
                2, 'I', 'D', 4, 0, 1, 0, 6, 0, 0, 0, 0, 0 } }),
    CaseName());

// The 61 bytes are the 4-byte count of 57 plus GoodPacket's 57 bytes.
TEST(TablePacketTest, StoredDataIsTheByteCountThenThePacket)
{
    auto data = WriteStoredData(GoodColumns, TableName);
    // ASSERT, so the slices below never read past a shorter result.
    ASSERT_EQ(data.size(), 61u);
    EXPECT_EQ(TBytes(data.begin(), data.begin() + 4), (TBytes { 57, 0, 0, 0 }));
    EXPECT_EQ(TBytes(data.begin() + 4, data.end()), GoodPacket);
}

// Columns that only need to survive writing and reading back, with no fixed bytes to match.
struct TRoundTripCase : TCase {
    TFieldDefs Columns;
};

// 300 columns named Field1 to Field300, their types cycling through the first FieldTypeCount
// values.
TFieldDefs ManyColumns()
{
    // Every kind in turn.
    TFieldDefs columns;
    for (int i = 1; i <= 300; ++i)
        columns.push_back(
            { "Field" + std::to_string(i), static_cast<TFieldType>(i % FieldTypeCount) });
    return columns;
}

class TablePacketRoundTripTest : public testing::TestWithParam<TRoundTripCase> { };

TEST_P(TablePacketRoundTripTest, ReadsWhatItWrote)
{
    const auto& columns = GetParam().Columns;
    // Checks the bare packet and the stored form separately, each through its own writer and
    // reader.
    EXPECT_EQ(ReadTablePacket(WriteTablePacket(columns, TableName), TableName), columns);
    EXPECT_EQ(ReadStoredData(WriteStoredData(columns, TableName), TableName), columns);
}

// The 255-byte name in OddNames is the longest allowed; a name of 256 bytes is refused in
// LongName.
INSTANTIATE_TEST_SUITE_P(Tables, TablePacketRoundTripTest,
    testing::Values(TRoundTripCase { "TwoColumns", GoodColumns },
        TRoundTripCase { "SingleInteger", { { "Count", ftInteger } } },
        TRoundTripCase { "BothIntegers", { { "Key", ftLargeint }, { "Count", ftInteger } } },
        TRoundTripCase { "ManyColumns", ManyColumns() },
        TRoundTripCase { "TextSizes",
            { { "Code", ftString, 1 }, { "Name", ftString, 40 }, { "Memo", ftString },
                { "Largest", ftString, MaxStringSize }, { "Flag", ftBoolean } } },
        TRoundTripCase { "OddNames",
            { { " ", ftFloat }, { "~!'\"{}", ftDateTime }, { std::string(255, 'n'), ftInteger },
                { "Dates 2", ftDateTime } } }),
    CaseName());

// Sizes follow GoodPacket's layout: a 24-byte header, then for each column one length byte, its
// name and 8 more bytes, then 2 bytes of table properties. So 248 × (1 + 255 + 8) = 65472, plus
// 24, plus 1 + 28 + 8 = 37, plus 2 gives 65535.
TEST(TablePacketTest, RowDataOffsetLimitsThePacketTo65535Bytes)
{
    // 248 columns with 255-byte names and one with a 28-byte name end at 65535.
    TFieldDefs columns;
    for (int i = 0; i < 248; ++i) {
        auto name = std::to_string(i);
        name.resize(255, 'x');
        columns.push_back({ name, ftInteger });
    }
    columns.push_back({ std::string(28, 'y'), ftFloat });
    auto packet = WriteTablePacket(columns, TableName);
    EXPECT_EQ(packet.size(), 65535u);
    // Offsets 22 and 23 hold the row data offset low byte first, here 0xFFFF.
    EXPECT_EQ(packet[22], 0xFF);
    EXPECT_EQ(packet[23], 0xFF);
    EXPECT_EQ(ReadTablePacket(packet, TableName), columns);

    // One more name byte makes the packet 65536 bytes long, one more than the offset field can
    // give.
    columns.back().Name += 'y';
    EXPECT_EQ(ErrorOf([&] { WriteTablePacket(columns, TableName); }),
        Expected("for these columns would be 65536 bytes long; its header can give row data "
                 "offsets up to 65535 only"));
}

// A malformed packet and the detail the reader must report after Expected's prefix.
struct TBadPacketCase : TCase {
    TBytes Bytes;
    std::string Error;
};

class TablePacketErrorTest : public testing::TestWithParam<TBadPacketCase> { };

TEST_P(TablePacketErrorTest, NamesTheTableAndTheFault)
{
    EXPECT_EQ(PacketError(GetParam().Bytes), Expected(GetParam().Error));
}

// Most cases patch GoodPacket at offsets its comments mark, so each message names the field that
// changed.
std::vector<TBadPacketCase> BadPackets()
{
    // Used by DuplicateName: writing 'date1' over Date2's name at 39 shows that names clash
    // whatever their letter case.
    auto twoDates = WriteTablePacket({ { "Date1", ftDateTime }, { "Date2", ftFloat } }, TableName);
    // Product's width sits at 32, and Paid's width and type code at 45 and 47, the offsets the
    // cases below patch.
    auto textAndFlag
        = WriteTablePacket({ { "Product", ftString, 40 }, { "Paid", ftBoolean } }, TableName);
    // EngineValueAt18 writes 1 into the top byte of the 4-byte value at 18, giving 3 + 16777216 =
    // 16777219. DataOffsetInsideHeader's 26 bytes are the 24-byte header plus the 2-byte table
    // property count. DescriptionsEndEarly moves the offset to 58 and appends a byte, so only the
    // end of the descriptions, 2 bytes before that offset, disagrees. ColumnCountHuge fails at
    // column 3 just as a count of 3 does, so the reader stops at the first column that runs past
    // the end instead of trusting the count.
    return {
        { "Empty", {}, "is 0 bytes long, too short for its 24-byte header" },
        { "ShortOfHeader", Cut(12), "is 12 bytes long, too short for its 24-byte header" },
        { "HeaderOnly", Cut(24),
            "is 24 bytes long, but its header says row data starts at offset 57" },
        { "LastByteMissing", Cut(56),
            "is 56 bytes long, but its header says row data starts at offset 57" },
        { "Signature", Patched(3, { 0xBE }),
            "starts with 96 19 E0 BE, not the signature 96 19 E0 BD" },
        { "EngineValueAt4", Patched(4, { 2 }), "has 2 at offset 4 where 1 belongs" },
        { "EngineValueAt18", Patched(21, { 1 }), "has 16777219 at offset 18 where 3 belongs" },
        { "HeaderLength", Patched(8, { 20 }),
            "header length is 20 at offset 8; only a 24-byte header can be read" },
        { "NoColumns", Patched(12, { 0 }), "has no columns: its column count at offset 12 is 0" },
        { "HoldsRows", Patched(14, { 3 }),
            "holds 3 rows; only an empty table can be read from it" },
        { "HoldsOneRow", Patched(14, { 1 }),
            "holds 1 row; only an empty table can be read from it" },
        { "DataOffsetInsideHeader", Patched(22, { 25 }),
            "header gives row data offset 25, inside the header and table property count, which "
            "take 26 bytes" },
        { "DataOffsetPastEnd", Patched(22, { 58 }),
            "is 57 bytes long, but its header says row data starts at offset 58" },
        { "DataOffsetBeforeEnd", Patched(22, { 56 }),
            "has 1 byte after offset 56, where its header says row data starts" },
        { "TrailingBytes", Appended({ 0, 0, 0 }),
            "has 3 bytes after offset 57, where its header says row data starts" },
        { "DescriptionsEndEarly", Patched(22, { 58 }, Appended({ 0 })),
            "column descriptions end at offset 55, but the header says they end at offset 56" },
        { "ColumnCountTooLow", Patched(12, { 1 }),
            "column descriptions end at offset 38, but the header says they end at offset 55" },
        { "ColumnCountTooHigh", Patched(12, { 3 }),
            "column 3 runs past offset 55, where the header says the column descriptions end" },
        { "ColumnCountHuge", Patched(12, { 0xFF, 0xFF }),
            "column 3 runs past offset 55, where the header says the column descriptions end" },
        { "NameRunsPastEnd", Patched(38, { 9 }),
            "column 2 runs past offset 55, where the header says the column descriptions end" },
        { "NameLengthHuge", Patched(24, { 0xFF }),
            "column 1 runs past offset 55, where the header says the column descriptions end" },
        { "EmptyName", Patched(24, { 0 }), "column 1 has an empty name" },
        { "TabInName", Patched(27, { '\t' }),
            "column 1 has byte 0x09 at position 3 of its name, which is not printable ASCII" },
        { "DeleteInName", Patched(25, { 0x7F }),
            "column 1 has byte 0x7F at position 1 of its name, which is not printable ASCII" },
        { "HighByteInName", Patched(46, { 0xE9 }),
            "column 2 has byte 0xE9 at position 8 of its name, which is not printable ASCII" },
        { "DuplicateName", Patched(39, { 'd', 'a', 't', 'e', '1' }, twoDates),
            "column 2 has the name 'date1', which column 1 already has" },
        { "UnknownTypeCode", Patched(49, { 99 }),
            "column 2 has type code 99, which is not a known type" },
        { "ZeroTypeCode", Patched(32, { 0 }),
            "column 1 has type code 0, which is not a known type" },
        { "WidthOfOtherType", Patched(30, { 4 }),
            "column 1 has width 4, but an ftDateTime value is 8 bytes wide" },
        { "IntegerCodeYesNoWidth", Patched(47, { 1 }, textAndFlag),
            "column 2 has width 1, but an ftInteger value is 4 bytes wide or an ftLargeint value "
            "is 8 bytes wide" },
        { "TextWidthNotWholeCharacters", Patched(32, { 161 }, textAndFlag),
            "column 1 ('Product') has width 161, but an ftString column is 4 bytes wide a "
            "character" },
        { "TextWidthOddAndHuge", Patched(32, { 0xFF, 0xFF }, textAndFlag),
            "column 1 ('Product') has width 65535, but an ftString column is 4 bytes wide a "
            "character" },
        { "YesNoWidth", Patched(45, { 2 }, textAndFlag),
            "column 2 has width 2, but an ftBoolean value is 1 byte wide" },
        { "Flags", Patched(35, { 0x01 }),
            "column 1 has attribute flags 0x0100; only the read-only flag 0x0002 and the "
            "required flag 0x0004 can be read" },
        // Read-only and hidden.
        { "FlagBesideReadOnly", Patched(34, { 0x03 }),
            "column 1 has attribute flags 0x0003; only the read-only flag 0x0002 and the "
            "required flag 0x0004 can be read" },
        { "ColumnProperty", Patched(36, { 1 }),
            "column 1 has 1 property; columns with properties cannot be read" },
        { "ColumnProperties", Patched(53, { 2 }),
            "column 2 has 2 properties; columns with properties cannot be read" },
        { "TableProperty", Patched(55, { 1 }),
            "has 1 table property at offset 55; tables with properties cannot be read" },
    };
}

// ValuesIn takes the vector BadPackets builds when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Faults, TablePacketErrorTest, testing::ValuesIn(BadPackets()), CaseName());

// Every cut must fail with an EDatabaseError naming this table; anything else thrown escapes
// ErrorOf and fails the test.
TEST(TablePacketTest, EveryTruncationFailsCleanly)
{
    // Cuts of 0 to 56 bytes cover every byte boundary of the header, the descriptions and the
    // table properties.
    for (std::size_t length = 0; length < GoodPacket.size(); ++length)
        EXPECT_THAT(PacketError(Cut(length)), StartsWith(Expected(""))) << length << " bytes";
    auto stored = Stored(57, GoodPacket);
    for (std::size_t length = 0; length < stored.size(); ++length) {
        // Lengths run from 0 to 60, so the cuts fall inside the 4-byte length as well as inside
        // the packet.
        TBytes data(stored.begin(), stored.begin() + length);
        EXPECT_THAT(ErrorOf([&] { ReadStoredData(data, TableName); }), StartsWith(Expected("")))
            << length << " bytes";
    }
}

TEST(TablePacketTest, RefusesOversizedInputBeforeReadingIt)
{
    // One byte over MaxTablePacketSize, which the message gives as 1048576; only the size is
    // wrong, because the data starts with GoodPacket.
    TBytes huge(MaxTablePacketSize + 1);
    std::ranges::copy(GoodPacket, huge.begin());
    auto tooLarge = Expected("is 1048577 bytes long, too large: at most 1048576 bytes are read");
    EXPECT_EQ(PacketError(huge), tooLarge);
    // The stored length matches the huge packet, so the refusal comes from the size alone and
    // carries the same message.
    EXPECT_EQ(ErrorOf([&] { ReadStoredData(Stored(huge.size(), huge), TableName); }), tooLarge);
}

// Stored data that fails, with the detail expected after the table prefix.
struct TBadStoredDataCase : TCase {
    TBytes Bytes;
    std::string Error;
};

class StoredDataErrorTest : public testing::TestWithParam<TBadStoredDataCase> { };

TEST_P(StoredDataErrorTest, NamesTheTableAndTheFault)
{
    EXPECT_EQ(
        ErrorOf([&] { ReadStoredData(GetParam().Bytes, TableName); }), Expected(GetParam().Error));
}

// LengthHuge's 0xFFFFFFFF reads as 4294967295. BadPacket shows that the inner packet's error
// passes through with no stored-data wording.
INSTANTIATE_TEST_SUITE_P(Faults, StoredDataErrorTest,
    testing::Values(
        TBadStoredDataCase { "Empty", {}, "data is 0 bytes long, too short for its 4-byte length" },
        TBadStoredDataCase { "ShortOfLength", { 57, 0, 0 },
            "data is 3 bytes long, too short for its 4-byte length" },
        TBadStoredDataCase { "LengthTooSmall", Stored(56, GoodPacket),
            "data gives a length of 56 bytes, but 57 bytes follow it" },
        TBadStoredDataCase { "LengthTooLarge", Stored(58, GoodPacket),
            "data gives a length of 58 bytes, but 57 bytes follow it" },
        TBadStoredDataCase { "LengthHuge", Stored(0xFFFFFFFF, GoodPacket),
            "data gives a length of 4294967295 bytes, but 57 bytes follow it" },
        TBadStoredDataCase { "BadPacket", Stored(57, Patched(0, { 0 })),
            "starts with 00 19 E0 BD, not the signature 96 19 E0 BD" }),
    CaseName());

// Columns the writer must refuse, with the detail it reports.
struct TBadColumnsCase : TCase {
    TFieldDefs Columns;
    std::string Error;
};

class TablePacketWriterErrorTest : public testing::TestWithParam<TBadColumnsCase> { };

// Both writers must give the same message for each case.
TEST_P(TablePacketWriterErrorTest, RefusesWhatCouldNotBeReadBack)
{
    const auto& columns = GetParam().Columns;
    const auto& error = GetParam().Error;
    EXPECT_EQ(ErrorOf([&] { WriteTablePacket(columns, TableName); }), Expected(error));
    EXPECT_EQ(ErrorOf([&] { WriteStoredData(columns, TableName); }), Expected(error));
}

// TooManyColumns reports only the count of its 65536 default definitions. NegativeTextSize shows
// that a valid first column passes, and the message names the second column, with its name in
// brackets.
INSTANTIATE_TEST_SUITE_P(Faults, TablePacketWriterErrorTest,
    testing::Values(TBadColumnsCase { "NoColumns", {}, "needs at least one column" },
        TBadColumnsCase {
            "TooManyColumns", TFieldDefs(65536), "can hold at most 65535 columns, not 65536" },
        TBadColumnsCase {
            "EmptyName", { { "A", ftFloat }, { "", ftFloat } }, "column 2 has an empty name" },
        TBadColumnsCase { "DuplicateName", { { "Date1", ftDateTime }, { "DATE1", ftFloat } },
            "column 2 has the name 'DATE1', which column 1 already has" },
        TBadColumnsCase { "TabInName", { { "Tab\there", ftFloat } },
            "column 1 has byte 0x09 at position 4 of its name, which is not printable ASCII" },
        TBadColumnsCase { "Utf8Name",
            { { "Gr\xC3\xB6\xC3\x9F"
                "e",
                ftFloat } },
            "column 1 has byte 0xC3 at position 3 of its name, which is not printable ASCII" },
        TBadColumnsCase { "LongName", { { std::string(256, 'x'), ftFloat } },
            "column 1 has a name of 256 bytes; at most 255 fit" },
        TBadColumnsCase { "UnknownType", { { "A", static_cast<TFieldType>(7) } },
            "column 1 has field type 7, which it cannot hold" },
        TBadColumnsCase { "NegativeTextSize", { { "A", ftFloat }, { "Product", ftString, -1 } },
            "column 2 ('Product') has Size -1; a text takes 0 (no limit) to 16383 characters" },
        TBadColumnsCase { "TextSizeTooLarge", { { "Product", ftString, MaxStringSize + 1 } },
            "column 1 ('Product') has Size 16384; a text takes 0 (no limit) to 16383 characters" },
        TBadColumnsCase { "SizeOfAnInteger", { { "Count", ftInteger, 8 } },
            "column 1 ('Count') has Size 8, but an ftInteger takes none" },
        TBadColumnsCase { "DecimalsBeyondAFloats", { { "Price", ftFloat, 16 } },
            "column 1 ('Price') has Size 16; a float takes 0 to 15 decimals" }),
    CaseName());

// A decimal column's float keeps no scale in a packet, but the packet is written.
TEST(TablePacketTest, AFloatsDecimalsAreLeftOut)
{
    // On a float, Size is the count of decimals, which the writer takes from 0 to 15. Reading back
    // gives Size and Precision 0, so the packet keeps neither.
    TFieldDef price { "Price", ftFloat, 2 };
    price.Precision = 10;
    const auto columns = ReadTablePacket(WriteTablePacket({ price }, "Goods"), "Goods");
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].DataType, ftFloat);
    EXPECT_EQ(columns[0].Size, 0);
    EXPECT_EQ(columns[0].Precision, 0);
}

} // namespace
