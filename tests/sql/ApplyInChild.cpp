// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// A program that appends orders to the table of an SQLite file and applies
// them, telling its parent on standard output when the apply starts and when
// it has ended, so that the parent can kill it in between.
//
//   apply_in_child <file> <orders>

#include "ProvidedTable.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: apply_in_child <file> <orders>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    TProvidedTable provided("Orders");
    provided.Connection->SetDatabaseName(argv[1]);
    auto* table = provided.Table;
    try {
        table->Open();
        int orders = std::atoi(argv[2]);
        for (int i = 0; i < orders; ++i)
            table->AppendRecord({ std::nullopt, "Order " + std::to_string(i), double(i) });
        std::printf("applying\n");
        std::fflush(stdout);
        table->ApplyUpdates(0);
        std::printf("applied\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
