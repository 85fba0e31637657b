// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersForm.h"

#include "classes/Published.h"

TOrdersForm* OrdersForm = nullptr;

const TClassInfo& TOrdersForm::StaticClassInfo()
{
    static const TClassInfo info
        = MakeClassInfo<TOrdersForm, TForm>("TOrdersForm")
              .AddField(PublishedField("OrdersTable", &TOrdersForm::OrdersTable))
              .AddField(PublishedField("OrdersSource", &TOrdersForm::OrdersSource))
              .AddField(PublishedField("OrdersNavigator", &TOrdersForm::OrdersNavigator))
              .AddField(PublishedField("QuantityEdit", &TOrdersForm::QuantityEdit))
              .AddField(PublishedField("QuantityBar", &TOrdersForm::QuantityBar))
              .AddField(PublishedField("CloseButton", &TOrdersForm::CloseButton))
              .AddMethod(PublishedMethod("FormCreate", &TOrdersForm::FormCreate))
              .AddMethod(PublishedMethod("CloseButtonClick", &TOrdersForm::CloseButtonClick));
    return info;
}

void TOrdersForm::FormCreate(TObject*)
{
    // The layout gives the table its field; it starts empty, in memory.
    OrdersTable->CreateDataSet();
    for (double quantity : { 20.0, 45.0, 70.0 })
        OrdersTable->AppendRecord({ quantity });
}

void TOrdersForm::CloseButtonClick(TObject*)
{
    Close();
}
