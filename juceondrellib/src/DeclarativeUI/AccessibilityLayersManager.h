#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// The keyboard-navigation layers of a GUI.
// TEMPORARY: the layer names only, until the UI actions subsystem brings the
// layers themselves (titles, shortcuts and the actions they own).
class AccessibilityLayersManager {
public:
    static constexpr const char* kDefaultLayerName = "Main Layer";

    // Reads a layer node (its name is recorded; nothing is registered yet).
    void LoadAttributes(const void* node, const std::string& name, SShared& shared, const std::string& parentName,
                        int level);
    // Builds the layers of the finished GUI; a layer name used twice throws.
    void BuildLayers(SShared& shared);

    const std::string& GetDefaultLayerName() const { return mDefaultLayerName; }
    float GetScale() const { return mScale; }
    const std::vector<std::string>& GetLayerNames() const { return mLayerNames; }

private:
    std::string mDefaultLayerName = kDefaultLayerName;
    float mScale = 1.0f;
    std::vector<std::string> mLayerNames;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
