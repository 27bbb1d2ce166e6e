#include "widgets/sliders/WithSwitch.h"

#include "DeclarativeUI/AttributesMap.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib {

void WithSwitch::AddAttributesToMap(AttributesMap& map)
{
    map.DefImage<DeclarativeUI::SmartComponent>("switch-img", 0);
    map.DefReadWrite("switch-sensitivity", &WithSwitch::mSwitchSensitivity, 0.15f);
    map.DefReadWrite("switch-on-min", &WithSwitch::mSwitchOnMin, false);
    map.DefReadWrite("switch-on-state", &WithSwitch::mSwitchOnState, 1.0f);
    map.DefReadWrite("tooltip-on", &WithSwitch::mTooltipOn, std::string());
    map.DefReadWrite("tooltip-off", &WithSwitch::mTooltipOff, std::string());
}

} // namespace Ondrel::JuceOndrelLib
