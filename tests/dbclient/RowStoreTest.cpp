// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "dbclient/RowStore.h"
#include "../CaseName.h"
#include "../FieldValues.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using TRow = std::vector<TFieldValue>;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::vector<TFieldType> Floats(std::size_t columns)
{
    return std::vector(columns, TFieldType::ftFloat);
}

// One row read both ways, whole and by column.
testing::AssertionResult RowIs(
    const TRowStore& store, std::size_t row, std::span<const TFieldValue> expected)
{
    TRow read(store.ColumnCount());
    store.ReadRow(row, read);
    for (std::size_t column = 0; column < expected.size(); ++column) {
        if (!SameValue(read[column], expected[column]))
            return testing::AssertionFailure()
                << "ReadRow(" << row << ") column " << column << " is " << Show(read[column])
                << ", expected " << Show(expected[column]);
        TFieldValue value = store.Value(row, column);
        if (!SameValue(value, expected[column]))
            return testing::AssertionFailure()
                << "Value(" << row << ", " << column << ") is " << Show(value) << ", expected "
                << Show(expected[column]);
    }
    return testing::AssertionSuccess();
}

template <typename Row>
testing::AssertionResult RowsAre(const TRowStore& store, const std::vector<Row>& expected)
{
    if (store.Count() != expected.size())
        return testing::AssertionFailure()
            << "Count() is " << store.Count() << ", expected " << expected.size();
    for (std::size_t row = 0; row < expected.size(); ++row)
        if (testing::AssertionResult result = RowIs(store, row, expected[row]); !result)
            return result;
    return testing::AssertionSuccess();
}

TEST(RowStoreTest, KeepsEveryValueExactly)
{
    const TRow row { std::nullopt, NaN, -0.0, 0.0, Inf, -Inf,
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
        std::bit_cast<double>(std::uint64_t { 0x7ff8'dead'beef'0001 }) };
    TRowStore store(Floats(row.size()));
    store.Insert(0, row);
    EXPECT_TRUE(RowIs(store, 0, row));

    // A rewrite replaces values and emptiness in both directions.
    const TRow swapped { 1.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt };
    store.WriteRow(0, swapped);
    EXPECT_TRUE(RowIs(store, 0, swapped));
}

TEST(RowStoreTest, KeepsEveryKindExactly)
{
    using enum TFieldType;
    const std::vector<TFieldType> columns { ftString, ftBoolean, ftString, ftInteger, ftString,
        ftBoolean, ftString, ftLargeint };
    constexpr auto Top = double(std::int64_t { 1 } << 53);
    const std::string ownRoom(23, 'r');
    const std::string pastIt(24, 'p');
    const std::string withNul("a\0b", 3);
    const std::vector<TRow> rows {
        { "", false, ownRoom, -7, pastIt, true, withNul, Top },
        { std::nullopt, std::nullopt, std::string(5000, 'x'), 0, std::nullopt, false, "", -Top },
        { "\u65e5\u672c\U0001F600", true, std::nullopt, std::nullopt, "", std::nullopt,
            std::string(100, '\0'), std::nullopt },
    };
    TRowStore store(columns);
    for (auto& row : rows)
        store.Insert(store.Count(), row);
    EXPECT_TRUE(RowsAre(store, rows));

    // Rewrites turn long texts short, short ones long and values empty, and back.
    std::vector<TRow> rewritten { rows[2], rows[0], rows[1] };
    for (std::size_t row = 0; row < rows.size(); ++row)
        store.WriteRow(row, rewritten[row]);
    EXPECT_TRUE(RowsAre(store, rewritten));
    store.Delete(1);
    rewritten.erase(rewritten.begin() + 1);
    EXPECT_TRUE(RowsAre(store, rewritten));
}

TEST(RowStoreTest, ColumnCountsAroundTheBitmapBytes)
{
    for (std::size_t columns : { 0, 1, 7, 8, 9, 17 }) {
        SCOPED_TRACE(testing::Message() << columns << " columns");
        TRowStore store(Floats(columns));
        EXPECT_EQ(store.ColumnCount(), columns);
        std::vector<TRow> expected;
        for (std::size_t row = 0; row < 5; ++row) {
            TRow values(columns);
            // Every column both empty and filled across the rows, last column included.
            for (std::size_t column = 0; column < columns; ++column)
                if ((row + column) % 2 == 0)
                    values[column] = static_cast<double>(row * 100 + column);
            store.Insert(row, values);
            expected.push_back(values);
        }
        EXPECT_TRUE(RowsAre(store, expected));
    }
}

TEST(RowStoreTest, InsertsAtBothEndsAndInTheMiddle)
{
    TRowStore store(Floats(2));
    std::vector<TRow> expected;
    struct TStep {
        std::size_t row;
        double value;
    };
    // Positions count from the rows inserted so far: front, back, middle.
    for (TStep step : { TStep { 0, 1 }, { 1, 2 }, { 0, 3 }, { 3, 4 }, { 2, 5 }, { 1, 6 } }) {
        TRow values { step.value, std::nullopt };
        store.Insert(step.row, values);
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(step.row), values);
    }
    EXPECT_TRUE(RowsAre(store, expected));
}

TEST(RowStoreTest, EmptiedStoreIsReusable)
{
    TRowStore store(Floats(2));
    // Enough rows for several blocks.
    for (std::size_t row = 0; row < 20'000; ++row)
        store.Insert(row, TRow { static_cast<double>(row), std::nullopt });
    // From the middle, so both block neighbours keep changing.
    while (store.Count() > 0)
        store.Delete(store.Count() / 2);
    EXPECT_EQ(store.Count(), 0u);

    store.Insert(0, TRow { std::nullopt, 7.0 });
    store.Insert(0, TRow { 8.0, std::nullopt });
    EXPECT_TRUE(RowsAre(store, std::vector<TRow> { { 8.0, std::nullopt }, { std::nullopt, 7.0 } }));
}

TEST(RowStoreTest, CursorWalksBothWaysAcrossBlocks)
{
    TRowStore store(Floats(1));
    constexpr std::size_t Rows = 30'000;
    for (std::size_t row = 0; row < Rows; ++row)
        store.Insert(row, TRow { static_cast<double>(row) });
    for (std::size_t row = 0; row < Rows; ++row)
        ASSERT_EQ(store.Value(row, 0), static_cast<double>(row));
    for (std::size_t row = Rows; row-- > 0;)
        ASSERT_EQ(store.Value(row, 0), static_cast<double>(row));
    // Jumps far away and back again.
    for (std::size_t row : { Rows - 1, std::size_t { 0 }, Rows / 2, std::size_t { 1 }, Rows - 2 })
        ASSERT_EQ(store.Value(row, 0), static_cast<double>(row));
}

// A text of a length drawn around the 23 bytes a row holds itself: empty, a
// row's own, just past it, far past it; multi-byte characters and NULs
// included, as the store takes bytes as they come.
std::string RandomText(std::mt19937& random)
{
    static const std::size_t Lengths[] = { 0, 1, 5, 22, 23, 24, 25, 40, 100, 1000 };
    auto length
        = Lengths[std::uniform_int_distribution<std::size_t>(0, std::size(Lengths) - 1)(random)];
    static const std::string Pieces[] = { "a", "Z", " ", std::string(1, '\0'), "\u00e4", "\u65e5" };
    std::string text;
    while (text.size() < length)
        text
            += Pieces[std::uniform_int_distribution<std::size_t>(0, std::size(Pieces) - 1)(random)];
    text.resize(length);
    return text;
}

TFieldValue RandomValue(TFieldType type, std::mt19937& random)
{
    auto below = [&](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    if (below(4) == 0)
        return {};
    switch (type) {
    case TFieldType::ftString:
        return RandomText(random);
    case TFieldType::ftBoolean:
        return below(2);
    case TFieldType::ftLargeint: {
        // Now and then an end of the range, else anything within it.
        constexpr auto Max = double(std::int64_t { 1 } << 53);
        if (below(8) == 0)
            return below(2) == 0 ? Max : -Max;
        return std::trunc(std::uniform_real_distribution<double>(-Max, Max)(random));
    }
    default:
        return static_cast<double>(below(1'000'000)) - 500'000.0;
    }
}

struct TRandomEditsCase : TCase {
    std::vector<TFieldType> Columns;
};

class RowStoreRandomTest : public testing::TestWithParam<TRandomEditsCase> { };

// Random edits at random places, checked against a plain vector of rows and
// their tags. The row count climbs well past a block's capacity and falls back
// to nothing, so blocks split, merge and disappear along the way, carrying
// long texts and tags with them.
TEST_P(RowStoreRandomTest, RandomEditsMatchAPlainVector)
{
    constexpr std::uint32_t Seed = 20240611;
    // Raise for a longer run.
    constexpr int Rounds = 1;
    constexpr std::size_t PeakRows = 16'000;
    constexpr int FullCheckEvery = 8192;
    const auto& columns = GetParam().Columns;

    std::mt19937 random(Seed);
    auto below = [&](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    // The reference keeps every row it makes and moves only their indexes
    // around, which keeps it cheap at tens of thousands of rows.
    std::vector<TRow> made;
    auto makeRow = [&] {
        TRow& values = made.emplace_back();
        for (auto type : columns)
            values.push_back(RandomValue(type, random));
        return static_cast<std::uint32_t>(made.size() - 1);
    };

    // A row of the store as the reference has it: which made row, and its tag.
    struct TModelRow {
        std::uint32_t Made;
        std::uint32_t Tag;
    };
    // Mostly tags of all 32 bits; now and then a row inserted without one.
    auto insertRow = [&](TRowStore& store, std::size_t row) {
        std::uint32_t values = makeRow();
        if (below(8) == 0) {
            store.Insert(row, made[values]);
            return TModelRow { values, 0 };
        }
        auto tag = static_cast<std::uint32_t>(random());
        store.Insert(row, made[values], tag);
        return TModelRow { values, tag };
    };

    TRowStore store(columns);
    std::vector<TModelRow> expected;
    int step = 0;
    auto at = [&] { return testing::Message() << "seed " << Seed << ", step " << step; };
    auto rowMatches = [&](std::size_t row) -> testing::AssertionResult {
        if (std::uint32_t tag = store.Tag(row); tag != expected[row].Tag)
            return testing::AssertionFailure()
                << "Tag(" << row << ") is " << tag << ", expected " << expected[row].Tag;
        return RowIs(store, row, made[expected[row].Made]);
    };
    auto allRowsMatch = [&] {
        for (std::size_t row = 0; row < expected.size(); ++row)
            if (testing::AssertionResult result = rowMatches(row); !result)
                return result;
        std::vector<std::pair<std::size_t, std::uint32_t>> tagged;
        store.ForEachTagged(
            [&](std::size_t row, std::uint32_t tag) { tagged.emplace_back(row, tag); });
        std::vector<std::pair<std::size_t, std::uint32_t>> expectedTagged;
        for (std::size_t row = 0; row < expected.size(); ++row)
            if (expected[row].Tag != 0)
                expectedTagged.emplace_back(row, expected[row].Tag);
        if (tagged != expectedTagged)
            return testing::AssertionFailure()
                << "ForEachTagged visits " << tagged.size() << " rows, expected "
                << expectedTagged.size() << " in row order";
        return testing::AssertionSuccess();
    };

    for (int round = 0; round < Rounds; ++round) {
        // Appends fill blocks, so the first random inserts split them.
        while (expected.size() < PeakRows / 2)
            expected.push_back(insertRow(store, store.Count()));
        for (bool growing : { true, false }) {
            while (growing ? expected.size() < PeakRows : !expected.empty()) {
                ++step;
                // Out of six: four inserts to one delete on the way up, the
                // other way round on the way down, and one write of the values
                // or of the tag.
                std::size_t choice = below(6);
                bool insert = growing ? choice < 4 : choice == 0;
                bool remove = growing ? choice == 4 : choice < 5;
                std::size_t row;
                if (insert || expected.empty()) {
                    // The ends now and then, as a cursor on the first or last record would.
                    std::size_t where = below(8);
                    row = where == 0 ? 0
                        : where == 1 ? expected.size()
                                     : below(expected.size() + 1);
                    expected.insert(
                        expected.begin() + static_cast<std::ptrdiff_t>(row), insertRow(store, row));
                } else if (remove) {
                    row = below(expected.size());
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(row));
                    store.Delete(row);
                } else if (below(2) == 0) {
                    row = below(expected.size());
                    // The tag stays with the new values.
                    expected[row].Made = makeRow();
                    store.WriteRow(row, made.back());
                } else {
                    row = below(expected.size());
                    expected[row].Tag = static_cast<std::uint32_t>(random());
                    store.SetTag(row, expected[row].Tag);
                }

                ASSERT_EQ(store.Count(), expected.size()) << at();
                // The edited place and its neighbours, then a row anywhere.
                for (std::size_t near = row == 0 ? 0 : row - 1;
                     near < std::min(row + 2, expected.size()); ++near)
                    ASSERT_TRUE(rowMatches(near)) << at();
                if (!expected.empty()) {
                    ASSERT_TRUE(rowMatches(below(expected.size()))) << at();
                }
                if (step % FullCheckEvery == 0) {
                    ASSERT_TRUE(allRowsMatch()) << at();
                }
            }
            ASSERT_TRUE(allRowsMatch()) << at();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, RowStoreRandomTest,
    testing::Values(TRandomEditsCase { "Numbers", Floats(5) },
        TRandomEditsCase { "MixedKinds",
            { TFieldType::ftInteger, TFieldType::ftString, TFieldType::ftBoolean,
                TFieldType::ftDateTime, TFieldType::ftString, TFieldType::ftLargeint } },
        // Yes/no values are bits after the columns' own: these spread over
        // three bytes of the bitmap.
        TRandomEditsCase { "ManyYesNo",
            { TFieldType::ftBoolean, TFieldType::ftFloat, TFieldType::ftBoolean,
                TFieldType::ftBoolean, TFieldType::ftInteger, TFieldType::ftBoolean,
                TFieldType::ftBoolean, TFieldType::ftBoolean, TFieldType::ftBoolean,
                TFieldType::ftBoolean, TFieldType::ftBoolean, TFieldType::ftString } }),
    CaseName());

} // namespace
