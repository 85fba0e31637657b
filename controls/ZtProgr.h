// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

/// \file
/// TZtDbProgress, a progress bar that shows a numeric field of the current record.

#pragma once

#include "ui/DataControl.h"
#include "ui/ProgressBar.h"

/// A progress bar that shows a numeric field of its data source's current
/// record as its position, and follows it as the table moves and the field
/// changes. The position is the field's integer value, so a float rounds to
/// the nearest whole number, halves to even, and an empty field counts as 0.
/// A value beyond either end of the range shows that end; NaN shows Min. Any
/// other field (a date-time, a text, a yes/no), a closed table or no field
/// shows Min. While it has a data source, a change of Min or Max takes the
/// value again within the new range.
///
/// It tells the user in a plain message box when its data source goes away
/// under it ("Data source set to nil"), and when a removal reaches it while
/// it has no data source ("Data source was already nil"). A data source
/// being destroyed unbinds the bar before its removal notice arrives, so its
/// end shows the second message.
class TZtDbProgress : public TDataControl<TProgressBar> {
public:
    /// Makes a bar bound to nothing, with the range 0 to 100.
    explicit TZtDbProgress(TComponent* owner);

    /// The class's description for stored layouts: its name, parent and what it publishes.
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    /// Raises when the source's open table lacks DataField, binding all the
    /// same. Unlike other data-aware controls, the bar keeps hearing of an
    /// earlier data source's end, to tell the user of it.
    void SetDataSource(TDataSource* dataSource) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void RangeChanged() override;
    void DataChanged() override { FieldLinkDataChange(nullptr); }

private:
    void FieldLinkDataChange(TObject* Sender);
};
