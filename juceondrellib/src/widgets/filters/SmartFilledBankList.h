#pragma once

#include "widgets/filters/ISmartFilledBank.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "smartfilledbanklist": the preset browser's banks as a text list, each
// item with its bank menu.
class SmartFilledBankList : public ISmartFilledBank<SmartFilledComponent> {
public:
    using ISmartFilledBank::ISmartFilledBank;

    // The creator of "smartfilledbanklist": the filled-list attributes of the element and its style.
    static std::unique_ptr<SmartFilledBankList> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared);
    // Only the category's views are refreshed: the list shows no picture.
    void OnBankImageChanged(const std::string& imagePath) override;
};

} // namespace Ondrel::JuceOndrelLib
