// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

#include "db/DataSource.h"
#include "db/DateTimeField.h"
#include "db/NumericField.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Button.h"
#include "ui/DBEdit.h"
#include "ui/DBNavigator.h"
#include "ui/Form.h"

#include "ZtProgr.h"

#include <string>

// The program's one window: the record controls over the in-memory table,
// and a data-aware progress bar left unbound. Everything on it comes from its
// stored layout, which binds the fields and handlers below by name.
class TForm1 : public TForm {
public:
    using TForm::TForm;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TClientDataSet* ClientDataSet1 { nullptr };
    TDBEdit* DBEdit1 { nullptr };
    TDataSource* DataSource1 { nullptr };
    TDBNavigator* DBNavigator1 { nullptr };
    TButton* Button1 { nullptr };
    TDateTimeField* ClientDataSet1Date1 { nullptr };
    TFloatField* ClientDataSet1Numberic { nullptr };
    TZtDbProgress* ZtDbProgress1 { nullptr };

    void FormCreate(TObject* Sender);
    void ClientDataSet1Date1GetText(const TField* Sender, std::string& Text, bool DisplayText);
};

extern TForm1* Form1;
