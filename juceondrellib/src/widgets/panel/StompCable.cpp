/*
 * Reads the two required slot numbers from the XML node and builds the component around them; the
 * values are stored as given, without a range check, and are fixed from construction on.
 */
#include "widgets/panel/StompCable.h"

#include "widgets/panel/SlotParameters.h"

namespace Ondrel::JuceOndrelLib {

StompCable::StompCable(const std::string& name, int fromSlot, int toSlot)
    : SmartComponent(name), mFromSlot(fromSlot), mToSlot(toSlot)
{
}

std::unique_ptr<StompCable> StompCable::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared&)
{
    const int from = SlotParameters::ReadRequiredDecimal(node, "from-slot");
    const int to = SlotParameters::ReadRequiredDecimal(node, "to-slot");
    return std::make_unique<StompCable>(name, from, to);
}

} // namespace Ondrel::JuceOndrelLib
