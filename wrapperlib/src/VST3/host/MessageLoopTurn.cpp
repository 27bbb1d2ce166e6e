#include "MessageLoopTurn.h"

namespace Ondrel::WrapperLib {
namespace {

thread_local int tTurns = 0;
thread_local int tCallsToHost = 0;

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
    return tTurns > 0 && tCallsToHost == 0;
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
