/*
 * Owns the layers and maps shortcut texts to components. Layer names are gathered first by
 * LoadAttributes and then checked for duplicates by BuildLayers, which creates no layers; those
 * come from AddLayer, whose names go unchecked. Shortcut lookup is by exact text, so a registered
 * text has to be spelled the way GetShortcutString writes it to match that method's result.
 */
#include "DeclarativeUI/AccessibilityLayersManager.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/AccessibilityLayer.h"

#include <cctype>
#include <set>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// mDefaultLayerName is declared before mRootLayer, so it is already set when the root layer is
// named from it.
AccessibilityLayersManager::AccessibilityLayersManager()
    : mRootLayer(std::make_unique<AccessibilityLayer>(this, mDefaultLayerName))
{
}

AccessibilityLayersManager::~AccessibilityLayersManager() = default;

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

AccessibilityLayer& AccessibilityLayersManager::AddLayer(const std::string& name, AccessibilityLayer* parent)
{
    // Held by unique_ptr, so the returned reference and the parent's pointer stay valid when
    // mLayers grows.
    mLayers.push_back(std::make_unique<AccessibilityLayer>(this, name));
    AccessibilityLayer& layer = *mLayers.back();
    (parent != nullptr ? *parent : *mRootLayer).AddChildLayer(layer);
    return layer;
}

std::string AccessibilityLayersManager::GetShortcutString(int modifiers, int keyCode)
{
    if (keyCode <= 0) {
        OLOG("common", CLog::kError, keyCode, " : Invalid key code, cannot create a shortcut string");
        return {};
    }
    std::string text;
    if ((modifiers & 2) != 0)
        text += "Ctrl+";
    if ((modifiers & 1) != 0)
        text += "Shift+";
    if ((modifiers & 4) != 0)
        text += "Alt+";
    // Modifiers 3 with key code 83 ('S') give "Ctrl+Shift+s"; the mask keeps the value in the
    // range tolower accepts.
    text += static_cast<char>(std::tolower(keyCode & 0xff));
    return text;
}

void AccessibilityLayersManager::AddShortcut(const std::string& text, SmartComponent& component)
{
    // emplace leaves an existing entry untouched, so the first component keeps the shortcut when
    // this throws.
    if (!mShortcuts.emplace(text, &component).second)
        throw Ondrel::CException("[AccessibilityLayersManager] The shortcut " + text + " is already used ", __FILE__,
                                 __LINE__);
}

SmartComponent* AccessibilityLayersManager::FindShortcut(const std::string& text) const
{
    const auto found = mShortcuts.find(text);
    return found != mShortcuts.end() ? found->second : nullptr;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
