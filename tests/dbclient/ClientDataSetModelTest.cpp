// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Long random sequences of table operations, each applied both to the table
// and to a plain model of what it should do; after every step the two must
// agree on state, position, flags, counts and the values shown. The table
// holds a text and a yes/no beside the program's date and number. A failure
// names the seed and the step. MODEL_TEST_RUNS=<n> runs n seeds instead of
// the default few.

#include "../FieldValues.h"

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/FieldDataLink.h"
#include "dbclient/ClientDataSet.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t DateColumn = 0;
constexpr std::size_t NumberColumn = 1;
constexpr std::size_t ProductColumn = 2;
constexpr std::size_t PaidColumn = 3;
constexpr std::size_t Columns = 4;
using TRow = std::array<TFieldValue, Columns>;

// Eight characters of a product take up to 32 bytes, more than a row holds
// itself, so its texts live both in the rows and out of them.
struct TMixedTable {
    TMixedTable()
    {
        Table->SetName("ClientDataSet1");
        Table->SetFieldDefs(
            { { "Date1", TFieldType::ftDateTime }, { "Numberic", TFieldType::ftFloat },
                { "Product", TFieldType::ftString, 8 }, { "Paid", TFieldType::ftBoolean } });
        Table->CreateDataSet();
        Source->SetDataSet(Table);
    }

    TField& Field(std::size_t column) const { return *Table->Fields()[column]; }

    TComponent Form { nullptr };
    TClientDataSet* Table { new TClientDataSet(&Form) };
    TDataSource* Source { new TDataSource(&Form) };
};

// A value the table takes, or refuses when Valid is false.
struct TCandidate {
    TFieldValue Value;
    bool Valid;
};

// What the table should do, written as plainly as possible.
struct TModel {
    std::vector<TRow> Rows;
    std::size_t Current { 0 };
    std::size_t InsertAt { 0 };
    TRow Buffer {};
    TDataSetState State { TDataSetState::dsBrowse };
    bool Bof { true };
    bool Eof { true };
    bool Modified { false };
    int ChangeCount { 0 };

    bool Editing() const { return IsEditingState(State); }
    bool Empty() const { return Rows.empty(); }

    TRow Shown() const
    {
        if (Editing())
            return Buffer;
        return Empty() ? TRow {} : Rows[Current];
    }

    int RecNo() const
    {
        if (State == TDataSetState::dsInsert)
            return static_cast<int>(InsertAt) + 1;
        return Empty() ? 0 : static_cast<int>(Current) + 1;
    }

    void EmptyFlags()
    {
        if (Empty()) {
            Current = 0;
            Bof = Eof = true;
        }
    }

    void CheckBrowseMode()
    {
        if (!Editing())
            return;
        if (Modified)
            Post();
        else
            Cancel();
    }

    // Returns false where the table must refuse.
    bool Post()
    {
        if (!Editing())
            return false;
        if (State == TDataSetState::dsInsert) {
            Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(InsertAt), Buffer);
            Current = InsertAt;
        } else {
            Rows[Current] = Buffer;
        }
        ++ChangeCount;
        State = TDataSetState::dsBrowse;
        Modified = false;
        Bof = Eof = false;
        return true;
    }

    void Cancel()
    {
        if (!Editing())
            return;
        bool wasInserting = State == TDataSetState::dsInsert;
        State = TDataSetState::dsBrowse;
        Modified = false;
        if (wasInserting)
            EmptyFlags();
    }

    void BeginInsert(std::size_t at)
    {
        InsertAt = at;
        Buffer = {};
        Modified = false;
        Bof = Eof = false;
        State = TDataSetState::dsInsert;
    }

    void Insert()
    {
        CheckBrowseMode();
        BeginInsert(Current);
    }

    void Append()
    {
        CheckBrowseMode();
        BeginInsert(Rows.size());
    }

    void Edit()
    {
        if (Editing())
            return;
        if (Empty())
            return Insert();
        Buffer = Rows[Current];
        Modified = false;
        State = TDataSetState::dsEdit;
    }

    bool Delete()
    {
        if (State == TDataSetState::dsInsert) {
            Cancel();
            return true;
        }
        if (Empty())
            return false;
        Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(Current));
        ++ChangeCount;
        State = TDataSetState::dsBrowse;
        Modified = false;
        if (Current >= Rows.size() && !Empty())
            Current = Rows.size() - 1;
        Bof = Eof = false;
        EmptyFlags();
        return true;
    }

    void First()
    {
        CheckBrowseMode();
        Current = 0;
        Bof = true;
        Eof = Empty();
    }

    void Last()
    {
        CheckBrowseMode();
        Current = Empty() ? 0 : Rows.size() - 1;
        Eof = true;
        Bof = Empty();
    }

    void MoveBy(int distance)
    {
        CheckBrowseMode();
        if (distance == 0 || (distance > 0 && Eof) || (distance < 0 && Bof))
            return;
        long long target = static_cast<long long>(Current) + distance;
        long long last = static_cast<long long>(Rows.size()) - 1;
        Bof = target < 0;
        Eof = target > last;
        Current = static_cast<std::size_t>(std::max(0LL, std::min(target, last)));
    }

    bool Write(std::size_t column, TFieldValue value)
    {
        if (!Editing())
            return false;
        Buffer[column] = value;
        Modified = true;
        return true;
    }

    // A refresh always fails, as no provider stands behind the table.
    bool Refresh()
    {
        CheckBrowseMode();
        return false;
    }

    bool AppendRecord(TRow values, bool valid)
    {
        Append();
        if (!valid) {
            Cancel();
            return false;
        }
        Buffer = values;
        Modified = true;
        return Post();
    }
};

// A date-time field takes only the years 1 to 9999.
bool ValidDate(const TFieldValue& value)
{
    return value.IsNull() || (value.Number() >= MinDateTime && value.Number() <= MaxDateTime);
}

class TSequence {
public:
    explicit TSequence(unsigned seed)
        : m_random(seed)
    {
        // Controls on every field read what they show at every data change,
        // so every state and position is also seen through the links.
        for (std::size_t column = 0; column < Columns; ++column) {
            auto* link = &m_links[column];
            link->SetFieldName(m_table.Field(column).FieldName());
            link->SetDataSource(m_table.Source);
            link->OnDataChange = [link](TObject*) {
                if (link->Field())
                    (void)link->Field()->DisplayText();
            };
        }
    }

    // Runs steps operations; returns a description of the first disagreement.
    std::string Run(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            std::string operation;
            bool expected = Step(operation);
            std::string problem = Compare(expected);
            if (!problem.empty())
                return "step " + std::to_string(step) + ", " + operation + ": " + problem;
        }
        std::string operation;
        bool expected = Scan(operation);
        std::string problem = Compare(expected);
        return problem.empty() ? problem : "final scan: " + problem;
    }

private:
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    TFieldValue RandomDate()
    {
        switch (Below(8)) {
        case 0:
            return std::nullopt;
        case 1:
            return 1e9; // beyond the year 9999: refused
        default:
            return Below(60000) - 1000 + Below(86400) / 86400.0;
        }
    }

    TFieldValue RandomNumber()
    {
        static const std::array<double, 6> special { std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(), -0.0, 1.1, 2.5, -1e300 };
        switch (Below(6)) {
        case 0:
            return std::nullopt;
        case 1:
            return special[static_cast<std::size_t>(Below(6))];
        default:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(m_random);
        }
    }

    TCandidate RandomProduct()
    {
        static const std::array<TCandidate, 9> products { {
            { std::nullopt, true },
            { "", true },
            { "Pen", true },
            { "\u00e4\u00f6\u00fc", true },
            { "\U0001F58A\U0001F58A\U0001F58A\U0001F58A\U0001F58A\U0001F58A\U0001F58A"
              "\U0001F58A",
                true },
            { "Notebook", true },
            { "Notebooks", false },
            { "\u65e5\u672c\u65e5\u672c\u65e5\u672c\u65e5\u672c\u65e5", false },
            { "Pen\xFF", false },
        } };
        return products[static_cast<std::size_t>(Below(static_cast<int>(products.size())))];
    }

    TCandidate RandomPaid()
    {
        static const std::array<TCandidate, 4> paid { {
            { std::nullopt, true },
            { true, true },
            { false, true },
            { 2, false },
        } };
        return paid[static_cast<std::size_t>(Below(static_cast<int>(paid.size())))];
    }

    // Runs one table call, noting whether it raised a platform error, and
    // passes on whether the model refused the same operation.
    bool Apply(const std::function<void()>& call, bool modelRefused)
    {
        try {
            call();
            m_raised = false;
        } catch (const Exception&) {
            m_raised = true;
        }
        return modelRefused;
    }

    // Applies one random operation to both; returns whether the model
    // expects the table to refuse it.
    bool Step(std::string& operation)
    {
        auto& table = *m_table.Table;
        switch (Below(16)) {
        case 0:
            operation = "First";
            m_model.First();
            return Apply([&] { table.First(); }, false);
        case 1:
            operation = "Last";
            m_model.Last();
            return Apply([&] { table.Last(); }, false);
        case 2:
        case 3: {
            int distance = Below(2) ? 1 : -1;
            if (Below(4) == 0)
                distance = Below(11) - 5;
            operation = "MoveBy(" + std::to_string(distance) + ")";
            m_model.MoveBy(distance);
            return Apply([&] { table.MoveBy(distance); }, false);
        }
        case 4:
            operation = "Insert";
            m_model.Insert();
            return Apply([&] { table.Insert(); }, false);
        case 5:
            operation = "Append";
            m_model.Append();
            return Apply([&] { table.Append(); }, false);
        case 6:
            operation = "Edit";
            m_model.Edit();
            return Apply([&] { table.Edit(); }, false);
        case 7:
            operation = "Post";
            return Apply([&] { table.Post(); }, !m_model.Post());
        case 8:
            operation = "Cancel";
            m_model.Cancel();
            return Apply([&] { table.Cancel(); }, false);
        case 9:
            operation = "Delete";
            return Apply([&] { table.Delete(); }, !m_model.Delete());
        case 10: {
            auto product = RandomProduct();
            auto paid = RandomPaid();
            TRow values { RandomDate(), RandomNumber(), product.Value, paid.Value };
            operation = "AppendRecord(" + Show(values[0]) + ", " + Show(values[1]) + ", "
                + Show(values[2]) + ", " + Show(values[3]) + ")";
            return Apply(
                [&] {
                    table.AppendRecord({ values[0], values[1], values[2], values[3] });
                },
                !m_model.AppendRecord(values, ValidDate(values[0]) && product.Valid && paid.Valid));
        }
        case 11: {
            auto value = RandomDate();
            return Write(operation, DateColumn, { value, ValidDate(value) });
        }
        case 12:
            return Write(operation, NumberColumn, { RandomNumber(), true });
        case 13:
            return Below(2) ? Write(operation, ProductColumn, RandomProduct())
                            : Write(operation, PaidColumn, RandomPaid());
        case 14:
            return WriteText(operation);
        default:
            if (Below(3) == 0)
                return Scan(operation);
            operation = "Refresh";
            return Apply([&] { table.Refresh(); }, !m_model.Refresh());
        }
    }

    bool Write(std::string& operation, std::size_t column, const TCandidate& candidate)
    {
        auto& field = m_table.Field(column);
        operation = field.FieldName() + " = " + Show(candidate.Value);
        return Apply([&] { field.SetValue(candidate.Value); },
            !(candidate.Valid && m_model.Write(column, candidate.Value)));
    }

    bool WriteText(std::string& operation)
    {
        struct TTypedText {
            std::size_t Column;
            const char* Text;
            TFieldValue Value;
            bool Valid;
        };
        static const std::array<TTypedText, 12> texts { {
            { DateColumn, "2003/03/03 00:00:00", 37683.0, true },
            { DateColumn, "2014/06/17 12:00", 41807.5, true },
            { DateColumn, "", std::nullopt, true },
            { DateColumn, "2003/02/30", std::nullopt, false },
            { NumberColumn, " 2.5 ", 2.5, true },
            { NumberColumn, "2,5", std::nullopt, false },
            { ProductColumn, "", "", true },
            { ProductColumn, " Ink ", " Ink ", true },
            { ProductColumn, "Ink cartridge", std::nullopt, false },
            { PaidColumn, "true", true, true },
            { PaidColumn, "", std::nullopt, true },
            { PaidColumn, "maybe", std::nullopt, false },
        } };
        auto& typed = texts[static_cast<std::size_t>(Below(static_cast<int>(texts.size())))];
        auto& field = m_table.Field(typed.Column);
        operation = field.FieldName() + ".Text = '" + typed.Text + "'";
        return Apply([&] { field.SetText(typed.Text); },
            !(typed.Valid && m_model.Write(typed.Column, typed.Value)));
    }

    // Walks the whole table as "First, then Next until Eof" and checks every record.
    bool Scan(std::string& operation)
    {
        operation = "scan";
        auto& table = *m_table.Table;
        m_model.First();
        Apply([&] { table.First(); }, false);
        std::size_t record = 0;
        while (!m_raised && !table.Eof()) {
            if (record >= m_model.Rows.size()) {
                m_scanProblem = "the table has more records than the model";
                break;
            }
            for (std::size_t column = 0; column < Columns; ++column) {
                auto value = table.Fields()[column]->Value();
                if (!SameValue(value, m_model.Rows[record][column]))
                    m_scanProblem = "record " + std::to_string(record + 1) + " holds " + Show(value)
                        + ", expected " + Show(m_model.Rows[record][column]);
            }
            if (!m_scanProblem.empty())
                break;
            m_model.MoveBy(1);
            table.Next();
            ++record;
        }
        if (m_scanProblem.empty() && !m_raised && record != m_model.Rows.size())
            m_scanProblem = "the scan met " + std::to_string(record) + " records";
        return false;
    }

    std::string Compare(bool expectedToRaise)
    {
        auto& table = *m_table.Table;
        std::ostringstream problem;
        if (!m_scanProblem.empty())
            problem << m_scanProblem;
        else if (m_raised != expectedToRaise)
            problem << (m_raised ? "raised an error the model did not expect"
                                 : "did not raise the expected error");
        else if (table.State() != m_model.State)
            problem << "state " << static_cast<int>(table.State()) << ", expected "
                    << static_cast<int>(m_model.State);
        else if (table.RecNo() != m_model.RecNo())
            problem << "RecNo " << table.RecNo() << ", expected " << m_model.RecNo();
        else if (table.RecordCount() != static_cast<int>(m_model.Rows.size()))
            problem << "RecordCount " << table.RecordCount() << ", expected "
                    << m_model.Rows.size();
        else if (table.Bof() != m_model.Bof || table.Eof() != m_model.Eof)
            problem << "Bof/Eof " << table.Bof() << table.Eof() << ", expected " << m_model.Bof
                    << m_model.Eof;
        else if (table.ChangeCount() != m_model.ChangeCount)
            problem << "ChangeCount " << table.ChangeCount() << ", expected "
                    << m_model.ChangeCount;
        else if (table.Modified() != m_model.Modified)
            problem << "Modified " << table.Modified() << ", expected " << m_model.Modified;
        else {
            auto shown = m_model.Shown();
            for (std::size_t column = 0; column < Columns; ++column) {
                auto value = table.Fields()[column]->Value();
                if (!SameValue(value, shown[column]))
                    problem << table.Fields()[column]->FieldName() << " shows " << Show(value)
                            << ", expected " << Show(shown[column]);
            }
        }
        return problem.str();
    }

    std::mt19937 m_random;
    TMixedTable m_table;
    std::array<TFieldDataLink, Columns> m_links;
    TModel m_model;
    bool m_raised { false };
    std::string m_scanProblem;
};

int Runs()
{
    const char* runs = std::getenv("MODEL_TEST_RUNS");
    return runs ? std::max(1, std::atoi(runs)) : 20;
}

TEST(ClientDataSetModelTest, RandomOperationsAgreeWithTheModel)
{
    for (int seed = 0; seed < Runs(); ++seed) {
        std::string problem = TSequence(static_cast<unsigned>(seed)).Run(3000);
        ASSERT_EQ(problem, "") << "seed " << seed;
    }
}

} // namespace
