/*
 * Creates the text form of the bank list from its parsed attributes and answers a changed bank
 * picture by refreshing the controller's views.
 */
#include "widgets/filters/SmartFilledBankList.h"

#include "PresetBrowser/filters/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<SmartFilledBankList> SmartFilledBankList::Create(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    return std::make_unique<SmartFilledBankList>(name, ParseSimpleFilledComponentAttributes(node, shared));
}

void SmartFilledBankList::OnBankImageChanged(const std::string&)
{
    // The image path is not needed here, and a list without a controller has nothing to refresh.
    if (SmartFilledController* controller = GetController())
        controller->RefreshViews();
}

} // namespace Ondrel::JuceOndrelLib
