#pragma once

#include <functional>

namespace Ondrel::JuceOndrelLib {

class Database;

// Rolls back a transaction that its owner began and did not commit. It begins
// nothing itself: the owner sets `began` from Database::BeginTransaction (or
// leaves it false inside a batch of its own) and `committed` from
// Database::CommitTransaction.
struct ScopedTransaction {
    explicit ScopedTransaction(Database& database) : database(database) {}
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    Database& database;
    bool committed = false;
    bool began = false;
};

// Runs `work` as one transaction of the calling thread's connection (inside the one it has open,
// if any): committed when `work` answers 0 and none of its statements failed, else rolled back;
// nothing of it runs when the transaction cannot begin. The result of the first statement that
// failed, the commit's included (0 when everything went through); the connection's last failure then
// tells its cause.
int RunInTransaction(Database& database, const std::function<int()>& work);

} // namespace Ondrel::JuceOndrelLib
