#pragma once

#include "LayerDescription.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class AccessibilityLayer;
class SShared;
class SmartComponent;

// Turns the GUI's "accessibilitylayer" nodes into the keyboard-navigation
// tree, gives components their accessibility texts and holds the keyboard
// shortcuts. One per UI builder: the nodes are read while the actions are
// built, the layers are built once the whole GUI is loaded.
class AccessibilityLayersManager {
public:
    static constexpr const char* kDefaultLayerName = "Main Layer";

    // A key combination and the component it focuses.
    struct ShortcutEntry {
        std::string text;
        SmartComponent* component = nullptr;
        // Shift 1, Ctrl 2, Alt 4, Cmd 8.
        int modifiers = 0;
        // Lower case.
        int key = 0;
    };

    AccessibilityLayersManager();
    ~AccessibilityLayersManager();
    AccessibilityLayersManager(const AccessibilityLayersManager&) = delete;
    AccessibilityLayersManager& operator=(const AccessibilityLayersManager&) = delete;

    // Reads one "accessibilitylayer" node (a rapidxml node) and its nested
    // layers; the components found get their texts and shortcuts now.
    void LoadAttributes(const void* node, const std::string& name, SShared& shared, const std::string& parentName,
                        int position);
    // Builds the layers of the finished GUI, registers them in the action
    // table by name (unless an action has it) and links them.
    void BuildLayers(SShared& shared);
    // Takes the layers' names out of the action table (before the manager goes).
    void UnregisterLayers(SShared& shared) const;

    // The root of the tree; null until built.
    AccessibilityLayer* GetRootLayer() const { return mRootLayer; }
    // A layer made in code under parent (under the root layer, made when
    // missing, when null; the root itself for the root's name).
    AccessibilityLayer& AddLayer(const std::string& name, AccessibilityLayer* parent = nullptr);
    // The built layer of that name; null when none.
    AccessibilityLayer* FindLayer(const std::string& name) const;

    // "Ctrl+", "Shift+", "Alt+" (JUCE's modifier bits 2, 1, 4, in that order)
    // and the lower case of the key code's low byte; empty (logged) for a code of 0 or less.
    static std::string GetShortcutString(const int& modifiers, const int& keyCode);
    // Stores the shortcut as written (its last character in lower case);
    // unknown tokens are logged. Throws Ondrel::CException when the text is already used.
    void AddShortcut(const std::string& text, SmartComponent& component);
    // The component registered for the normalised text; null when none.
    SmartComponent* FindShortcut(const std::string& text) const;
    const std::unordered_map<std::string, ShortcutEntry>& GetShortcuts() const { return mShortcuts; }

    const std::string& GetDefaultLayerName() const { return mRootLayerName; }
    const std::map<std::string, LayerDescription>& GetDescriptions() const { return mDescriptions; }
    // The declared layers' names, in name order.
    std::vector<std::string> GetLayerNames() const;

private:
    void LoadLayer(const void* node, const std::string& name, SShared& shared, const std::string& parentName,
                   int position, int depth);
    void LoadComponent(const void* node, SShared& shared, LayerDescription& description);
    void StoreDescription(LayerDescription description);
    // Whether following the parent names from parentName comes back to name.
    bool NestsInItself(const std::string& name, const std::string& parentName) const;

    std::map<std::string, std::unique_ptr<AccessibilityLayer>> mLayers;
    std::map<std::string, LayerDescription> mDescriptions;
    AccessibilityLayer* mRootLayer = nullptr;
    std::string mRootLayerName = kDefaultLayerName;
    std::unordered_map<std::string, ShortcutEntry> mShortcuts;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
