// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "OrdersForm.h"

#include "ui/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr,
            "usage: orders-database [orders.sqlite | postgresql://user@host/name | "
            "service=name]\n");
        return 2;
    }
    if (argc == 2)
        OrdersDatabaseArgument = QString::fromLocal8Bit(argv[1]);
    Application->Initialize();
    Application->CreateForm(OrdersForm);
    return Application->Run();
}
