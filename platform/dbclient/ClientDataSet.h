// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TClientDataSet, a table held in memory.

#pragma once

#include "db/DataSet.h"
#include "db/FieldDefs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TRowStore;

/// An in-memory table. It opens from a stored table packet (Data) or, through
/// CreateDataSet, from its field definitions. Every posted insert or edit and
/// every delete counts as a pending change; with no provider behind the
/// table, nothing applies them, and a refresh fails.
class TClientDataSet : public TDataSet {
public:
    /// Makes a closed table with no field definitions.
    explicit TClientDataSet(TComponent* owner);
    ~TClientDataSet() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// Opening from Data replaces them with the packet's columns. Each needs a
    /// name of its own, ignoring case, and a Size its kind takes; the setter
    /// raises and keeps the old definitions otherwise.
    const TFieldDefs& FieldDefs() const { return m_fieldDefs; }
    /// Sets the columns that CreateDataSet makes.
    void SetFieldDefs(TFieldDefs fieldDefs);
    /// Whether a layout keeps the field definitions; it changes nothing here.
    bool StoreDefs() const { return m_storeDefs; }
    /// Sets StoreDefs.
    void SetStoreDefs(bool storeDefs) { m_storeDefs = storeDefs; }
    /// The stored form of an empty table: a 32-bit little-endian byte count,
    /// then the packet. Checked when it is set; an open table reopens with it.
    void SetData(const std::vector<std::uint8_t>& data);
    /// Opens an empty table with the columns of FieldDefs; raises when there are none.
    void CreateDataSet();
    /// The number of pending changes; 0 by default.
    int ChangeCount() const override { return m_changeCount; }

protected:
    TFieldDefs InternalOpen() override;
    void InternalClose() override;
    std::size_t InternalRecordCount() const override;
    TFieldValue InternalValue(std::size_t record, std::size_t column) const override;
    void InternalReadRecord(std::size_t record, std::span<TFieldValue> values) const override;
    void InternalInsert(std::size_t record, std::span<const TFieldValue> values) override;
    void InternalUpdate(std::size_t record, std::span<const TFieldValue> values) override;
    void InternalDelete(std::size_t record) override;
    void InternalRefresh() override;

private:
    TFieldDefs m_fieldDefs;
    // The columns of the last Data set, if any.
    std::optional<TFieldDefs> m_packetColumns;
    std::unique_ptr<TRowStore> m_rows;
    int m_changeCount { 0 };
    bool m_storeDefs { false };
};
