#pragma once

#include "DeclarativeUI/IPlaceholder.h"
#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// TEMPORARY: the action made for a tag whose action class does not exist
// yet; it is registered by its title and has no signals and no slots.
class PlaceholderAction : public ISmartComponentListener, public Signals, public Slots, public IPlaceholder {
public:
    PlaceholderAction(const std::string& actionName, std::string className);
    const std::string& GetClassName() const { return mClassName; }

private:
    std::string mClassName;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
