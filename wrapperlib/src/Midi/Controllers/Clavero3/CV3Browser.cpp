#include "Midi/Controllers/Clavero3/CV3Browser.h"

#include "CLog.h"

namespace Ondrel::WrapperLib {

CV3Browser::CV3Browser(const std::string& title, OutputHWManager& manager) : MidiControllerBrowser(title, manager) {}

void CV3Browser::ChangeState(uint32_t state, bool fromHistory)
{
    if (state >= kStateCount) {
        OLOG("controllers", CLog::kError, "[CV3Browser] Trying to set a state that does not exists. ", state);
        return;
    }
    SetState(state, fromHistory);
}

void CV3Browser::SetState(uint32_t state, bool fromHistory)
{
    OLOG("controllers", CLog::kDebug, "Set state ", state);
    if (mState == state)
        return;
    const uint32_t previous = mState;
    mState = state;
    PushState(previous, state, fromHistory);
}

void CV3Browser::PushState(uint32_t previous, uint32_t next, bool fromHistory)
{
    if (previous == next)
        return;
    if (!mGoingBack) {
        if (next == kBrowsingPresets)
            mStateHistory.clear();
        else
            mStateHistory.push_back(previous);
    }
    mChangingState = true;
    OnLeaveState(previous, next, fromHistory);
    OnEnterState(next);
    mChangingState = false;
    EmitInt("StateChanged", static_cast<int>(next));
}

} // namespace Ondrel::WrapperLib
