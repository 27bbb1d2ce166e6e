#pragma once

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

} // namespace Ondrel::JuceOndrelLib
