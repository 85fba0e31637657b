// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include "ui/Form.h"

#include "ZtProgr.h"

// A few orders, each a product and its quantity: the navigator moves through
// them, the edits change the current one, and the bar shows its quantity out
// of 100.
// Everything on the form comes from OrdersForm.layout, which binds the
// fields and handlers below by name.
class TOrdersForm : public TForm {
public:
    using TForm::TForm;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TClientDataSet* OrdersTable { nullptr };
    TDataSource* OrdersSource { nullptr };
    TDBNavigator* OrdersNavigator { nullptr };
    TDBEdit* ProductEdit { nullptr };
    TDBEdit* QuantityEdit { nullptr };
    TZtDbProgress* QuantityBar { nullptr };
    TButton* CloseButton { nullptr };

    void FormCreate(TObject* Sender);
    void CloseButtonClick(TObject* Sender);
};

extern TOrdersForm* OrdersForm;
