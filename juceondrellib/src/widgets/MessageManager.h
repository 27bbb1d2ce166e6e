#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "XmlForward.h"
#include "widgets/Tooltip.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The GUI's message panel; it also shows the tooltips of both managers.
// TEMPORARY: a plain component that keeps the last text and the hosted flag,
// until the windows and dialogs bring the real panel.
class MessageManager : public DeclarativeUI::SmartComponent, public ITooltipDisplay {
public:
    explicit MessageManager(const std::string& name) : SmartComponent(name) {}

    static std::unique_ptr<MessageManager> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void ShowTooltipText(const std::string& text) override { mShownText = text; }
    void HideTooltipText() override { mShownText.clear(); }
    const std::string& GetShownText() const { return mShownText; }
    void SetHosted(bool hosted) { mHosted = hosted; }
    bool IsHosted() const { return mHosted; }

private:
    std::string mShownText;
    bool mHosted = false;
};

} // namespace Ondrel::JuceOndrelLib
