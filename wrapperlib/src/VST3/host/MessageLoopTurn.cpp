/*
 * Counts per thread how deeply turns, host calls and calls to the host are nested, through guards
 * that raise a counter when built and lower it when destroyed; IsOwn needs a turn with both other
 * counters at zero.
 */
#include "MessageLoopTurn.h"

namespace Ondrel::WrapperLib {
namespace {

thread_local int tTurns = 0;
thread_local int tCallsToHost = 0;
thread_local int tHostCalls = 0;

} // namespace

MessageLoopTurn::MessageLoopTurn()
{
    ++tTurns;
}

MessageLoopTurn::~MessageLoopTurn()
{
    --tTurns;
}

bool MessageLoopTurn::IsOwn()
{
    return tTurns > 0 && tCallsToHost == 0 && tHostCalls == 0;
}

bool MessageLoopTurn::CallsHost()
{
    return tCallsToHost > 0;
}

bool MessageLoopTurn::InHostCall()
{
    return tHostCalls > 0;
}

// The flag is read before the increment below, so a nested HostCall sees at least 1 and is not
// outermost.
MessageLoopTurn::HostCall::HostCall() : mOutermost(tHostCalls == 0 && tCallsToHost == 0)
{
    ++tHostCalls;
}

MessageLoopTurn::HostCall::~HostCall()
{
    --tHostCalls;
}

MessageLoopTurn::CallingHost::CallingHost()
{
    ++tCallsToHost;
}

MessageLoopTurn::CallingHost::~CallingHost()
{
    --tCallsToHost;
}

} // namespace Ondrel::WrapperLib
