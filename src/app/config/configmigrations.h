#pragma once

#include <QString>

class Store;

// The numbered configuration migrations, run once each, in order, at start-up.
namespace configmigrations {

struct Migration
{
    int number = 0;
    const char *name = "";
    bool (*step)(Store &store, QString *error) = nullptr;
};

constexpr int kCurrentVersion = 3;

// Runs every step above the stored "schemaVersion"; a failed step stops the run, keeps the
// version of the last success and fills `error` with "migracao '<name>' falhou: <reason>".
bool run(Store &store, QString *error = nullptr);

// The same rule over a table of one's own (used by the tests).
bool runTable(Store &store, const Migration *table, int count, int currentVersion, QString *error);

} // namespace configmigrations
