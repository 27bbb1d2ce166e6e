/*
 * Looks up text-style numbers by name and replaces a screen's zones with an independent copy.
 */
#include "Tutorials/TutorialRecords.h"

#include "DeclarativeUI/builder/SharedConstants.h"

namespace Ondrel::JuceOndrelLib::Tutorials {

bool FindTextStyle(const std::string& name, int32_t& style)
{
    const auto& table = TextStyle::IdByName();
    const auto found = table.find(name);
    if (found == table.end())
        return false;
    // Written only on a match, so the caller's previous value survives an unknown name.
    style = found->second;
    return true;
}

void ReplaceZones(Screen& screen, const std::vector<Zone>& zones)
{
    screen.zones = zones;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
