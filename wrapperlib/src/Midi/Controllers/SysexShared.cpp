/*
 * Keeps the name tables of a screen build and owns its actions. Lookups go through one template
 * that throws on an unknown name, so callers get a reference and need no null check.
 */
#include "Midi/Controllers/SysexShared.h"

#include "log/CException.h"
#include "Midi/Controllers/ISysexAction.h"

#include <string>

namespace Ondrel::WrapperLib {

namespace {

template <typename Map>
auto& FindNamed(Map& map, const std::string& name)
{
    const auto found = map.find(name);
    if (found == map.end())
        throw Ondrel::CException("[SYXML] '" + name + "' not found in components and actions.", __FILE__, __LINE__);
    return *found->second;
}

} // namespace

SysexShared::SysexShared(OutputHWManager& manager, BaseController* controller, SysexComponent& root)
    : mManager(manager), mController(controller), mRoot(root)
{
}

SysexShared::~SysexShared()
{
    // Actions are destroyed in reverse order of adding, while the name maps still exist.
    while (!mOwnedActions.empty())
        mOwnedActions.pop_back();
}

JuceOndrelLib::DeclarativeUI::Signals& SysexShared::GetSignals(const std::string& name)
{
    return FindNamed(mSignals, name);
}

JuceOndrelLib::DeclarativeUI::Slots& SysexShared::GetSlots(const std::string& name)
{
    return FindNamed(mSlots, name);
}

ISysexAction& SysexShared::AddAction(std::unique_ptr<ISysexAction> action)
{
    ISysexAction& added = *action;
    mOwnedActions.push_back(std::move(action));
    // On a repeated name the maps point to the newer action; the older one stays owned and alive
    // but is no longer found by name.
    mActions[added.GetName()] = &added;
    mSignals[added.GetName()] = &added;
    mSlots[added.GetName()] = &added;
    return added;
}

void SysexShared::CountWalkStep()
{
    // The count is not reset between walks, so components and actions share one budget: step 65536
    // passes and step 65537 throws.
    if (++mWalkSteps > kMaxWalkSteps)
        throw Ondrel::CException("[SYXML] Too many elements walked (at most " + std::to_string(kMaxWalkSteps) + ")",
                                 __FILE__, __LINE__);
}

} // namespace Ondrel::WrapperLib
