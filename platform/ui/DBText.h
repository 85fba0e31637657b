// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TDBText, a label showing a field of the current record.

#pragma once

#include "ui/DataControl.h"
#include "ui/WinControl.h"

class QLabel;

/// Shows the display text of one field of the data source's current record,
/// and follows the record; no tab stop. A screen reader reads the text
/// shown, as for any label.
class TDBText : public TDataControl<TWinControl> {
public:
    /// Makes an empty label bound to nothing.
    explicit TDBText(TComponent* owner);

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

protected:
    void DataChanged() override;
    std::string FieldAccessibleName(const TField*) const override { return {}; }

private:
    QLabel* Label() const;
};
