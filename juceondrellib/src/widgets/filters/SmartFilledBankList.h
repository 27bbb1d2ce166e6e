#pragma once

#include "widgets/filters/ISmartFilledBank.h"
#include "widgets/filters/SmartFilledComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// "smartfilledbanklist": the preset browser's banks as a text list, each
// item with its bank menu.
class SmartFilledBankList : public ISmartFilledBank<SmartFilledComponent> {
public:
    using ISmartFilledBank::ISmartFilledBank;
    // Only the category's views are refreshed: the list shows no picture.
    void OnBankImageChanged(const std::string& imagePath) override;
};

} // namespace Ondrel::JuceOndrelLib
