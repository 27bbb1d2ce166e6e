#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class AccessibilityLayer;
class SShared;
class SmartComponent;

// The keyboard-navigation layers of a GUI and its keyboard shortcuts.
// TEMPORARY: the layer names read from the GUI XML, a root layer, layers and
// shortcuts added in code, and the shortcut text; reading the layers' content
// and shortcuts from the GUI XML comes with the UI actions subsystem.
class AccessibilityLayersManager {
public:
    static constexpr const char* kDefaultLayerName = "Main Layer";

    AccessibilityLayersManager();
    ~AccessibilityLayersManager();
    AccessibilityLayersManager(const AccessibilityLayersManager&) = delete;
    AccessibilityLayersManager& operator=(const AccessibilityLayersManager&) = delete;

    // Reads a layer node (its name is recorded; nothing is registered yet).
    void LoadAttributes(const void* node, const std::string& name, SShared& shared, const std::string& parentName,
                        int level);
    // Builds the layers of the finished GUI; a layer name used twice throws.
    void BuildLayers(SShared& shared);

    // The layer that Tab wraps around to; named by the default layer name.
    AccessibilityLayer& GetRootLayer() { return *mRootLayer; }
    // A new layer under parent (the root layer when null), owned by the manager.
    AccessibilityLayer& AddLayer(const std::string& name, AccessibilityLayer* parent = nullptr);

    // "Ctrl+", "Shift+", "Alt+" (JUCE's modifier bits 2, 1, 4, in that order)
    // and the lower case of the key code's low byte; empty (logged) for a code of 0 or less.
    static std::string GetShortcutString(int modifiers, int keyCode);
    // Throws Ondrel::CException when the text is already used.
    void AddShortcut(const std::string& text, SmartComponent& component);
    // The component registered for the text; null when none.
    SmartComponent* FindShortcut(const std::string& text) const;

    const std::string& GetDefaultLayerName() const { return mDefaultLayerName; }
    float GetScale() const { return mScale; }
    const std::vector<std::string>& GetLayerNames() const { return mLayerNames; }

private:
    std::string mDefaultLayerName = kDefaultLayerName;
    float mScale = 1.0f;
    std::vector<std::string> mLayerNames;
    std::unique_ptr<AccessibilityLayer> mRootLayer;
    std::vector<std::unique_ptr<AccessibilityLayer>> mLayers;
    std::map<std::string, SmartComponent*> mShortcuts;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
