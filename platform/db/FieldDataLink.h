// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TFieldDataLink, a data link to one field of the table.

#pragma once

#include "classes/NotifyEvent.h"
#include "db/DataLink.h"

#include <string>
#include <string_view>

class TComponent;

/// Joins one control to one field of the table behind a data source. The
/// field is looked up by name whenever the link becomes active or the name
/// changes; a name the open table lacks raises "Control: Field 'X' not found".
class TFieldDataLink : public TDataLink {
public:
    /// The name of the field the link binds; empty by default.
    const std::string& FieldName() const { return m_fieldName; }
    /// Binds the field of that name, looked up in the open table.
    void SetFieldName(std::string_view fieldName);
    /// The bound field, or null while inactive or unbound.
    TField* Field() const { return m_field; }
    /// The control the link serves; its name heads the link's errors.
    TComponent* Control() const { return m_control; }
    /// Sets the control the link serves.
    void SetControl(TComponent* control) { m_control = control; }
    /// There is a field, and it and its table can be written.
    bool CanModify() const;
    /// Starts editing when the field can be modified; returns Editing().
    bool Edit();
    /// The control's text differs from the field's, to be written back on the
    /// next update of the record. The link clears it itself once the field's
    /// data is shown again or written back, so a control only ever sets it.
    bool Modified() const { return m_modified; }
    /// Marks the control's text as changed.
    void SetModified() { m_modified = true; }
    /// Shows the field's data again, dropping what the control changed.
    void Reset() { RecordChanged(nullptr); }

    /// The control shows the field's data again: another field or record, or
    /// the field's value changed.
    TNotifyEvent OnDataChange;
    /// The table started or stopped editing.
    TNotifyEvent OnEditingChange;
    /// The control writes its data into the field.
    TNotifyEvent OnUpdateData;
    /// The link became active or inactive.
    TNotifyEvent OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* field);
    void Notify(const TNotifyEvent& event);

    std::string m_fieldName;
    TField* m_field { nullptr };
    TComponent* m_control { nullptr };
    bool m_modified { false };
};
