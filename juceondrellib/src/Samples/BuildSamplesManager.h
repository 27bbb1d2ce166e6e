#pragma once

namespace Ondrel::JuceOndrelLib {

class ISamplesManager;
namespace DeclarativeUI {
class SShared;
}

// TEMPORARY: the samples manager of a GUI build, until the build context
// carries it as a member of its own (a change to the header that nearly every
// object includes, left for a quiet build). The editor registers the manager
// of the part it shows around its build; the sample browsers read it while
// they are created. Message thread only.
class ScopedBuildSamplesManager {
public:
    ScopedBuildSamplesManager(const DeclarativeUI::SShared& shared, ISamplesManager* manager);
    ~ScopedBuildSamplesManager();
    ScopedBuildSamplesManager(const ScopedBuildSamplesManager&) = delete;
    ScopedBuildSamplesManager& operator=(const ScopedBuildSamplesManager&) = delete;

private:
    const DeclarativeUI::SShared& mShared;
};

// The manager registered for the build of that context; null when none.
ISamplesManager* GetBuildSamplesManager(const DeclarativeUI::SShared& shared);

} // namespace Ondrel::JuceOndrelLib
