#include "DeclarativeUI/AccessibilityLayersManager.h"

#include "CException.h"

#include <set>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

void AccessibilityLayersManager::LoadAttributes(const void* /*node*/, const std::string& name, SShared& /*shared*/,
                                                const std::string& /*parentName*/, int /*level*/)
{
    mLayerNames.push_back(name);
}

void AccessibilityLayersManager::BuildLayers(SShared& /*shared*/)
{
    std::set<std::string> seen;
    for (const std::string& name : mLayerNames)
        if (!seen.insert(name).second)
            throw Ondrel::CException("Accessibility layer " + name + " defined twice", __FILE__, __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
