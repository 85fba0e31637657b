// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDBCheckBox, a check box of a yes/no field of the current record.

#pragma once

#include "ui/DataControl.h"
#include "ui/WinControl.h"

#include <string>

class TDBCheckBoxWidget;

/// A yes/no field of the data source's current record as a check box; a tab
/// stop. Checked for true, unchecked for false, and in the third state,
/// partly checked, for an empty field. Space or a click toggles it (an empty
/// field becomes true), starting editing through the data source and
/// writing the field at once; it does nothing while the field cannot be
/// modified. Bound to a field of another kind it is disabled. A screen
/// reader calls it by its Caption, or by the field's DisplayLabel without one.
class TDBCheckBox : public TDataControl<TWinControl> {
public:
    /// Makes an unchecked box bound to nothing, without a caption.
    explicit TDBCheckBox(TComponent* owner);
    ~TDBCheckBox() override;

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// The text beside the box, "&" before its access key; empty by default.
    const std::string& Caption() const { return m_caption; }
    /// Sets the text, in the user's language when it comes from a layout.
    void SetCaption(const std::string& caption);
    /// Toggles the field, as Space or a click does.
    void Toggle();

protected:
    void DataChanged() override;
    void EnabledChanged() override;
    std::string FieldAccessibleName(const TField* field) const override;

private:
    TDBCheckBoxWidget* Box() const;
    // Bound to a field that is not a yes/no one.
    bool WrongKind() const;

    std::string m_caption;
};
