#include "widgets/filters/SmartFilledBankList.h"

#include "PresetBrowser/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

void SmartFilledBankList::OnBankImageChanged(const std::string&)
{
    if (SmartFilledController* controller = GetController())
        controller->RefreshViews();
}

} // namespace Ondrel::JuceOndrelLib
