// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersForm.h"

#include "ui/Application.h"

int main()
{
    Application->Initialize();
    Application->CreateForm(OrdersForm);
    return Application->Run();
}
