#include "widgets/filters/SmartFilledBankImage.h"

#include "OndrelImageManager.h"
#include "PresetBrowser/SmartFilledController.h"

namespace Ondrel::JuceOndrelLib {

SmartFilledBankImage::SmartFilledBankImage(const std::string& name, const SFilledComponentData& data)
    : ISmartFilledBank(name, data)
{
    mArrowKeyNavigation = false;
}

std::unique_ptr<juce::AccessibilityHandler> SmartFilledBankImage::createAccessibilityHandler()
{
    return std::make_unique<SmartFilledBankImageAH>(*this);
}

void SmartFilledBankImage::SetupItem(DeclarativeUI::SmartComponent& item, const std::string& text, int index)
{
    SmartFilledWithImage::SetupItem(item, text, index);
    SetItemHelpSuffix(kItemHelpSuffix);
}

void SmartFilledBankImage::OnBankImageChanged(const std::string& imagePath)
{
    OndrelImageManager::GetInstance()->ReloadImage(imagePath);
    if (SmartFilledController* controller = GetController())
        controller->RefreshViews();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
