// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersForm.h"

#include "classes/Published.h"

#include <QtGlobal>

TOrdersForm* OrdersForm = nullptr;

namespace {

// The texts of OrdersForm.layout, for lupdate, which cannot read a layout. The
// form looks each up under its class name as the layout loads; a text added
// to the layout is added here too.
[[maybe_unused]] constexpr const char* LayoutTexts[] = {
    //: The window's caption: the orders it shows.
    QT_TRANSLATE_NOOP("TOrdersForm", "Orders"),
    //: CloseButton: closes the window.
    QT_TRANSLATE_NOOP("TOrdersForm", "Close"),
    //: PaidCheck: whether the order is paid; & marks its access key.
    QT_TRANSLATE_NOOP("TOrdersForm", "&Paid"),
    //: NotesLabel: names the notes on the order; & marks its access key.
    QT_TRANSLATE_NOOP("TOrdersForm", "&Notes"),
};

} // namespace

const TClassInfo& TOrdersForm::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TOrdersForm, TForm>("TOrdersForm")
              .AddField(PublishedField("OrdersTable", &TOrdersForm::OrdersTable))
              .AddField(PublishedField("OrdersSource", &TOrdersForm::OrdersSource))
              .AddField(PublishedField("OrdersNavigator", &TOrdersForm::OrdersNavigator))
              .AddField(PublishedField("ProductEdit", &TOrdersForm::ProductEdit))
              .AddField(PublishedField("QuantityEdit", &TOrdersForm::QuantityEdit))
              .AddField(PublishedField("QuantityBar", &TOrdersForm::QuantityBar))
              .AddField(PublishedField("PaidCheck", &TOrdersForm::PaidCheck))
              .AddField(PublishedField("NotesLabel", &TOrdersForm::NotesLabel))
              .AddField(PublishedField("NotesMemo", &TOrdersForm::NotesMemo))
              .AddField(PublishedField("CloseButton", &TOrdersForm::CloseButton))
              .AddMethod(PublishedMethod("FormCreate", &TOrdersForm::FormCreate))
              .AddMethod(PublishedMethod("CloseButtonClick", &TOrdersForm::CloseButtonClick));
    return info;
}

void TOrdersForm::FormCreate(TObject*)
{
    // The layout gives the table its fields; it starts empty, in memory.
    OrdersTable->CreateDataSet();
    OrdersTable->AppendRecord({ "Green tea", 20.0, true, "Loose leaf, in a tin" });
    OrdersTable->AppendRecord({ "Espresso beans", 45.0, false, "" });
    OrdersTable->AppendRecord(
        { "Cocoa powder", 70.0, std::nullopt, "Ask about the\nsize of the bag" });
}

void TOrdersForm::CloseButtonClick(TObject*)
{
    Close();
}
