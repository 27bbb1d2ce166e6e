/*
 * Runs work between a begin and a commit, with a scoped object whose destructor rolls back on an
 * early return or an exception.
 */
#include "ScopedTransaction.h"

#include "Database.h"

namespace Ondrel::JuceOndrelLib {

ScopedTransaction::~ScopedTransaction()
{
    if (began && !committed)
        database.RollbackTransaction();
}

int RunInTransaction(Database& database, const std::function<int()>& work)
{
    // The open transaction's owner alone commits or rolls back; a failure in here reaches it only
    // through the returned code.
    if (database.InTransaction())
        return work();
    ScopedTransaction transaction(database);
    transaction.began = database.BeginTransaction();
    if (!transaction.began)
        return database.LastFailureCode();
    // A statement that failed inside leaves the change part done: nothing of it is committed.
    const uint64_t failuresBefore = database.FailureCount();
    if (const int code = work(); code != 0)
        return code;
    if (database.FailureCount() != failuresBefore)
        return database.LastFailureCode();
    // The result is read before the destructor runs, so the rollback after a failed commit comes
    // too late to change it.
    transaction.committed = database.CommitTransaction();
    return transaction.committed ? 0 : database.LastFailureCode();
}

} // namespace Ondrel::JuceOndrelLib
