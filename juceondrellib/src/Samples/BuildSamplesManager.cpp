/*
 * Maps the address of a build context to its samples manager for the lifetime of a scope object;
 * neither of the two is owned.
 */
#include "Samples/BuildSamplesManager.h"

#include <map>

namespace Ondrel::JuceOndrelLib {

namespace {

std::map<const DeclarativeUI::SShared*, ISamplesManager*>& Registered()
{
    static std::map<const DeclarativeUI::SShared*, ISamplesManager*> table;
    return table;
}

} // namespace

ScopedBuildSamplesManager::ScopedBuildSamplesManager(const DeclarativeUI::SShared& shared, ISamplesManager* manager)
    : mShared(shared)
{
    // Use one scope at a time per context: a second one overwrites the entry, and the first to end
    // erases it.
    Registered()[&shared] = manager;
}

ScopedBuildSamplesManager::~ScopedBuildSamplesManager() { Registered().erase(&mShared); }

ISamplesManager* GetBuildSamplesManager(const DeclarativeUI::SShared& shared)
{
    const auto found = Registered().find(&shared);
    return found == Registered().end() ? nullptr : found->second;
}

} // namespace Ondrel::JuceOndrelLib
