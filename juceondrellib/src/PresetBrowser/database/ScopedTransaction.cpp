/*
 * On scope exit, including by exception, undoes a begun but uncommitted transaction.
 */
#include "ScopedTransaction.h"

#include "Database.h"

namespace Ondrel::JuceOndrelLib {

ScopedTransaction::~ScopedTransaction()
{
    if (began && !committed)
        database.RollbackTransaction();
}

} // namespace Ondrel::JuceOndrelLib
