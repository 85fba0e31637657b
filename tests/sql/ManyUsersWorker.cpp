// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// One of many users of a table of counters: each round it adds to a few of
// them and saves, and where another user was in the way it refreshes and
// adds again. At the end it prints what it committed, a line per counter.
//
//   many_users_worker <driver> <database> <host> <user> <options> <seed> <rounds>

#include "ProvidedTable.h"

#include "db/Field.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

constexpr int Counters = 10;

bool GoTo(TClientDataSet& table, int id)
{
    for (table.First(); !table.Eof(); table.Next()) {
        if (table.FieldByName("id").AsInteger() == id)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr,
            "usage: many_users_worker <driver> <database> <host> <user> <options> <seed> "
            "<rounds>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    TProvidedTable provided("counters");
    provided.Connection->SetDriverName(argv[1]);
    provided.Connection->SetDatabaseName(argv[2]);
    provided.Connection->SetHostName(argv[3]);
    provided.Connection->SetUserName(argv[4]);
    provided.Connection->SetConnectOptions(argv[5]);
    std::mt19937 random(static_cast<unsigned>(std::atoi(argv[6])));
    const int rounds = std::atoi(argv[7]);
    auto* table = provided.Table;
    std::set<int> conflicted;
    table->OnReconcileError
        = [&](TClientDataSet&, EReconcileError& error, TUpdateKind, TReconcileAction& action) {
              if (!error.IsConflict())
                  std::fprintf(stderr, "not a conflict: %s\n", error.Message().c_str());
              conflicted.insert(static_cast<int>(error.OldValues()[0].Number()));
              action = TReconcileAction::raSkip;
          };
    std::map<int, long long> committed;
    std::uniform_int_distribution<int> counter(1, Counters);
    std::uniform_int_distribution<int> amount(1, 9);
    try {
        table->Open();
        for (int round = 0; round < rounds; ++round) {
            std::map<int, int> todo;
            while (todo.size() < 3)
                todo.emplace(counter(random), amount(random));
            // Bounded, so that a fault shows as a failed run rather than a hang.
            for (int attempt = 0; attempt < 50 && !todo.empty(); ++attempt) {
                table->CancelUpdates();
                table->Refresh();
                for (auto [id, add] : todo) {
                    if (!GoTo(*table, id))
                        throw EDatabaseError("counter " + std::to_string(id) + " is gone");
                    table->Edit();
                    auto& total = table->FieldByName("total");
                    total.SetAsInteger(total.AsInteger() + add);
                    table->Post();
                }
                conflicted.clear();
                try {
                    table->ApplyUpdates(-1);
                } catch (const EDatabaseError& error) {
                    // Nothing of it stands: a lock held too long, say.
                    std::fprintf(stderr, "round %d: %s\n", round, error.Message().c_str());
                    continue;
                }
                for (auto it = todo.begin(); it != todo.end();) {
                    if (conflicted.contains(it->first)) {
                        ++it;
                        continue;
                    }
                    committed[it->first] += it->second;
                    it = todo.erase(it);
                }
            }
            if (!todo.empty()) {
                std::fprintf(stderr, "round %d: gave up\n", round);
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    for (auto [id, total] : committed)
        std::printf("%d %lld\n", id, total);
    return 0;
}
