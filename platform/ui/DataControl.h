// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDataControl, what every data-aware control has in common.

#pragma once

#include "classes/Published.h"
#include "db/DataLink.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "db/FieldDataLink.h"

#include <memory>
#include <string>
#include <utility>

/// A control of kind TBase (a TWinControl) that shows one field of its data
/// source's current record: its DataSource and DataField, the link between
/// them, the removal of its data source, and its name for a screen reader,
/// the field's DisplayLabel unless the form or a label names it. A control
/// built on it says only what is its own: how it shows the field
/// (DataChanged), whether it can be changed (EditingChanged) and how it
/// writes what the user did (UpdateData).
template <class TBase> class TDataControl : public TBase {
public:
    /// The data source whose table the control shows, or null.
    TDataSource* DataSource() const { return m_link ? m_link->DataSource() : nullptr; }
    /// Binds the control to dataSource's table and watches for its end; raises
    /// when the open table has no field named DataField, binding all the same.
    virtual void SetDataSource(TDataSource* dataSource)
    {
        BindDataSource(*m_link, dataSource, *this);
    }
    /// The name of the field the control shows; empty by default.
    const std::string& DataField() const { return m_link->FieldName(); }
    /// Raises when the open table has no field of that name.
    void SetDataField(const std::string& dataField) { m_link->SetFieldName(dataField); }
    /// The link to the field; null only once the control is being destroyed.
    TFieldDataLink* FieldLink() const { return m_link.get(); }
    /// The field shown, or null while the table is closed or there is none.
    TField* Field() const { return m_link ? m_link->Field() : nullptr; }

protected:
    /// Makes the base control with args and a link bound to nothing.
    template <class... TArgs>
    explicit TDataControl(TComponent* owner, TArgs&&... args)
        : TBase(owner, std::forward<TArgs>(args)...)
        , m_link(std::make_unique<TFieldDataLink>())
    {
        m_link->SetControl(this);
        m_link->OnDataChange = [this](TObject*) {
            this->SetDefaultAccessibleName(FieldAccessibleName(Field()));
            DataChanged();
        };
        m_link->OnEditingChange = [this](TObject*) { EditingChanged(); };
        m_link->OnUpdateData = [this](TObject*) { UpdateData(); };
    }
    /// The link goes first, so that nothing reaches the control through it
    /// while the rest of the control is destroyed.
    ~TDataControl() override { m_link.reset(); }

    /// The description of T, a control on this base, publishing DataField and
    /// DataSource besides what TBase publishes.
    template <class T> static TClassInfo DataClassInfo(std::string name)
    {
        auto info = MakeClassInfo<T, TBase>(std::move(name));
        info.AddProperty(PublishedProperty("DataField", &TDataControl::SetDataField))
            .AddProperty(PublishedProperty("DataSource", &TDataControl::SetDataSource));
        return info;
    }

    /// The data source going away unbinds the control.
    void Notification(TComponent* component, TOperation operation) override
    {
        TBase::Notification(component, operation);
        if (operation == TOperation::opRemove && m_link && component == m_link->DataSource())
            SetDataSource(nullptr);
    }

    /// Shows the field again: another field or record, or its value changed.
    virtual void DataChanged() { }
    /// The table started or stopped editing, or the field can be written or not.
    virtual void EditingChanged() { }
    /// Writes what the user changed into the field; called only after the
    /// control marked the link modified.
    virtual void UpdateData() { }
    /// What a screen reader calls the control while the form and any label
    /// leave it unnamed: the field's DisplayLabel, or nothing without a field.
    virtual std::string FieldAccessibleName(const TField* field) const
    {
        return field ? field->DisplayLabel() : std::string();
    }

private:
    std::unique_ptr<TFieldDataLink> m_link;
};
