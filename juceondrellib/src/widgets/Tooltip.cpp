#include "widgets/Tooltip.h"

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void Tooltip::ShowTooltipText(const std::string& text)
{
    mText = text;
    setVisible(!text.empty());
}

void Tooltip::HideTooltipText()
{
    mText.clear();
    setVisible(false);
}

template <class Source>
void TooltipManager<Source>::Attach(DeclarativeUI::SmartComponent* component)
{
    component->AddListener(this);
}

template class TooltipManager<DeclarativeUI::SmartComponent>;
template class TooltipManager<DeclarativeUI::IViewControlled>;

std::string TextTooltipManager::TooltipText(DeclarativeUI::SmartComponent& source) const
{
    return source.mTooltip;
}

std::string ParamTooltipManager::TooltipText(DeclarativeUI::IViewControlled& source) const
{
    return source.GetTooltipName();
}

} // namespace Ondrel::JuceOndrelLib
