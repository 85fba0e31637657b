// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#pragma once

// A shown, active form over a table of two orders, for the data-aware
// controls: each test places its controls on it and shows it.

#include "RecordingMessageBoxes.h"

#include "db/DataSource.h"
#include "dbclient/ClientDataSet.h"
#include "ui/Button.h"
#include "ui/Form.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

struct TOrderForm {
    TOrderForm()
    {
        Table->SetName("Orders");
        Table->SetFieldDefs(
            { { "Product", TFieldType::ftString, 10 }, { "Quantity", TFieldType::ftFloat },
                { "Paid", TFieldType::ftBoolean }, { "Note", TFieldType::ftString, 12 } });
        Table->CreateDataSet();
        Source->SetDataSet(Table);
        Table->AppendRecord({ "Tea", 46.5, true, "Green" });
        Table->AppendRecord({ "Cocoa", 1234.5, std::nullopt, "" });
        Table->First();
        Button->SetParent(Form.get());
        Button->SetBounds(8, 200, 80, 24);
        Form->SetBounds(0, 0, 400, 240);
    }

    // Shows the form with first in the focus.
    void Show(TWinControl& first)
    {
        Form->Show();
        Form->Widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
        first.SetFocus();
        QCoreApplication::processEvents();
    }

    template <class T> T* Place(int top, const char* field)
    {
        auto* control = new T(Form.get());
        control->SetParent(Form.get());
        control->SetBounds(8, top, 200, 24);
        control->SetDataSource(Source);
        control->SetDataField(field);
        return control;
    }

    TField& Field(const char* name) const { return Table->FieldByName(name); }

    TRecordingMessageBoxes Boxes;
    std::unique_ptr<TForm> Form { std::make_unique<TForm>(nullptr) };
    TClientDataSet* Table { new TClientDataSet(Form.get()) };
    TDataSource* Source { new TDataSource(Form.get()) };
    TButton* Button { new TButton(Form.get()) };
};
