#pragma once

#include "DeclarativeUI/builder/BasicShared.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

class BaseController;
class ISysexAction;
class OutputHWManager;
class SysexComponent;

// The context of one controller screen build: its constants, its named
// components and actions, and what the file's actions may connect.
class SysexShared : public JuceOndrelLib::BasicShared {
public:
    SysexShared(OutputHWManager& manager, BaseController* controller, SysexComponent& root);
    ~SysexShared() override;
    SysexShared(const SysexShared&) = delete;
    SysexShared& operator=(const SysexShared&) = delete;

    // Throw "[SYXML] '<name>' not found in components and actions." for an unknown name.
    JuceOndrelLib::DeclarativeUI::Signals& GetSignals(const std::string& name) override;
    JuceOndrelLib::DeclarativeUI::Slots& GetSlots(const std::string& name) override;

    // Takes the action and names it (an earlier entry of that name is replaced).
    ISysexAction& AddAction(std::unique_ptr<ISysexAction> action);

    // A file is hostile input: nested loops could make the walk of its elements last for hours.
    // Counts one step of the walk (a child element or a loop iteration); throws past the limit.
    static constexpr std::size_t kMaxWalkSteps = 65536;
    void CountWalkStep();

    std::map<std::string, SysexComponent*> mComponents;
    std::map<std::string, ISysexAction*> mActions;
    std::map<std::string, JuceOndrelLib::DeclarativeUI::Signals*> mSignals;
    std::map<std::string, JuceOndrelLib::DeclarativeUI::Slots*> mSlots;
    std::vector<std::unique_ptr<ISysexAction>> mOwnedActions;
    OutputHWManager& mManager;
    BaseController* mController;
    SysexComponent& mRoot;

private:
    std::size_t mWalkSteps = 0;
};

} // namespace Ondrel::WrapperLib
