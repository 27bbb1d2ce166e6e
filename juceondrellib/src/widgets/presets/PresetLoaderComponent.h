#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "Preset/manager/PresetPopupMenu.h"
#include "xml/XmlForward.h"

#include <memory>
#include <optional>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// "presetloader": shows a preset's name and, on a press, opens the preset
// menu; the pick becomes its preset, is shown (unless told not to) and is
// announced with "ComponentChanged". It loads nothing itself: the multi
// loader, or whatever the GUI connects, acts on the pick.
class PresetLoaderComponent : public DeclarativeUI::SmartComponent {
public:
    static constexpr const char* kOpenPopupSignal = "PresetLoader_OpenPopup";
    static constexpr const char* kHoveredSignal = "CurrentPresetNameHovered";

    PresetLoaderComponent(const std::string& name, Ondrel::IPresetManager& manager, int loadMode,
                          bool showMultiChildren);
    ~PresetLoaderComponent() override;

    // "mode" ("single", "multi", "all"), "display-multi-child" and
    // "display-preset-name" (exact booleans; another text throws).
    static std::unique_ptr<PresetLoaderComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         Ondrel::IPresetManager* manager);
    // The load mode of a "mode" text; 2 ("all") for anything unknown.
    static int LoadModeOf(const std::string& text);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void enablementChanged() override;

    void SetPreset(const PresetPopupMenu::Item& item, bool notify);
    // Adds "*" to the shown name while the manager's preset is modified.
    void RefreshModifiedMark();
    // The shown preset's name (with its part's name for a multi preset).
    std::string GetHoverText() const;

    PresetPopupMenu& GetPopupMenu() { return mPopupMenu; }
    bool GetDisplayPresetName() const { return mDisplayPresetName; }
    void SetDisplayPresetName(bool display) { mDisplayPresetName = display; }

private:
    // The menu's pick, once the menu closed.
    void OnMenuChoice(int chosen);

    Ondrel::IPresetManager& mPresetManager;
    bool mDisplayPresetName = true;
    PresetPopupMenu mPopupMenu;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mOpenPopupSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mHoveredSignal;
    std::optional<juce::Colour> mStoredForeground;
};

} // namespace Ondrel::JuceOndrelLib
