#pragma once

#include "widgets/filters/ISmartFilledBank.h"
#include "widgets/filters/SmartFilledWithImage.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "smartfilledbankimage": the preset browser's banks as image tiles, reached
// one by one with Tab (no arrow keys), each with its bank menu.
class SmartFilledBankImage : public ISmartFilledBank<SmartFilledWithImage> {
public:
    static constexpr const char* kItemHelpSuffix =
        ": preset bank. Navigate through banks with Tab, Press Enter to select one or Escape to stop browsing.";

    // The container is skipped by assistive technology; its items are not.
    class SmartFilledBankImageAH : public SmartComponentAH {
    public:
        explicit SmartFilledBankImageAH(SmartComponent& c) : SmartComponentAH(c, juce::AccessibilityRole::ignored) {}
    };

    explicit SmartFilledBankImage(const std::string& name, const SFilledComponentData& data = {});

    // The creator of "smartfilledbankimage": the filled-list attributes and the image layout.
    static std::unique_ptr<SmartFilledBankImage> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void SetupItem(DeclarativeUI::SmartComponent& item, const std::string& text, int index) override;
    // Reloads the picture, refreshes the category's views and repaints.
    void OnBankImageChanged(const std::string& imagePath) override;
};

} // namespace Ondrel::JuceOndrelLib
