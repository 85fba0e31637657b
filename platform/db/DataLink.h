// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDataLink, through which a control hears its data source's table.

#pragma once

#include "db/DataEvent.h"
#include "rtl/Object.h"

class TComponent;
class TDataSet;
class TDataSource;
class TField;

/// A control's end of a data source: it turns the table's data events into
/// the calls below, which subclasses override. Unbinds itself when destroyed,
/// which must not happen from inside one of its own calls.
class TDataLink : public TObject {
public:
    TDataLink() = default;
    ~TDataLink() override;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    /// The data source the link is bound to, or null.
    TDataSource* DataSource() const { return m_dataSource; }
    /// Binds the link to dataSource, leaving its old one.
    void SetDataSource(TDataSource* dataSource);
    /// The data source's table, or null.
    TDataSet* DataSet() const;
    /// Bound to an enabled data source whose table is open.
    bool Active() const { return m_active; }
    /// Active, and the table is in edit or insert state.
    bool Editing() const { return m_editing; }
    /// Starts editing through the data source; returns Editing().
    bool Edit();
    /// Asks the control to write its data into the table now.
    void UpdateRecord();

protected:
    /// Called when Active changes.
    virtual void ActiveChanged() { }
    /// Called when Editing changes.
    virtual void EditingChanged() { }
    /// Called when a field of the current record changed, or with null for the whole record.
    virtual void RecordChanged(TField*) { }
    /// Called when anything may have changed; shows the whole record again by default.
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    /// Called when the table moved by the given distance to another record.
    virtual void DataSetScrolled(int) { DataSetChanged(); }
    /// Called when the table's fields changed.
    virtual void LayoutChanged() { DataSetChanged(); }
    /// Called when the control should write what the user typed into the field.
    virtual void UpdateData() { }
    /// Called before the table leaves the current record.
    virtual void CheckBrowseMode() { }

private:
    friend class TDataSource;

    void DataEvent(TDataEvent event, TField* field, int distance);
    // Works out Active and Editing again and reports what changed.
    void UpdateState();

    TDataSource* m_dataSource { nullptr };
    bool m_active { false };
    bool m_editing { false };
};

/// Binds a control's link to dataSource. The control stops watching the old
/// source and watches the new one, so that it hears of its end: watching comes
/// first, as binding can raise and still bind.
void BindDataSource(TDataLink& link, TDataSource* dataSource, TComponent& control);
