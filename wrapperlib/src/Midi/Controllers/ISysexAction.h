#pragma once

#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

class SysexShared;

// An action a controller screen file declares: named signals and slots that
// live as long as the build's context.
class ISysexAction : public JuceOndrelLib::DeclarativeUI::Signals, public JuceOndrelLib::DeclarativeUI::Slots {
public:
    explicit ISysexAction(std::string_view name) : mName(name) {}
    ~ISysexAction() override = default;
    // Called once after the whole file was built.
    virtual void OnAllLoaded(SysexShared& /*shared*/) {}
    const std::string& GetName() const { return mName; }

protected:
    std::string mName;
};

} // namespace Ondrel::WrapperLib
