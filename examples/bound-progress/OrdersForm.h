// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Button.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBNavigator.h"
#include "ui/Form.h"
#include "ui/Label.h"

#include "ZtProgr.h"

// A few orders, each a product, its quantity, whether it is paid and notes on
// it: the navigator moves through them, the edits, the check box and the
// memo change the current one, and the bar shows its quantity out of 100.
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
    TDBCheckBox* PaidCheck { nullptr };
    TLabel* NotesLabel { nullptr };
    TDBMemo* NotesMemo { nullptr };
    TButton* CloseButton { nullptr };

    void FormCreate(TObject* Sender);
    void CloseButtonClick(TObject* Sender);
};

extern TOrdersForm* OrdersForm;
