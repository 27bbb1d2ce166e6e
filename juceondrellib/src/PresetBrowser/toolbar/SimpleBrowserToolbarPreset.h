#pragma once

#include "BrowserToolbarPreset.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The preset toolbar whose preset button opens a small filter menu instead
// of the preset list: all presets, one bank or one type (and, with
// "inline-delete", deleting the displayed preset after a confirmation).
// Previous and next then walk the narrowed list. Message thread only.
class SimpleBrowserToolbarPreset : public BrowserToolbarPreset {
public:
    // Which narrowing the menu applied last; it only decides the tick.
    enum ListFilterState : int { kAll = 0, kOneBank = 1, kOneType = 2 };
    static constexpr int kAllItem = 1;
    static constexpr int kDeleteItem = -1;

    using BrowserToolbarPreset::BrowserToolbarPreset;

    // The creator of "simple_browser_toolbar_preset": the plain toolbar's attributes.
    static std::unique_ptr<SimpleBrowserToolbarPreset> Create(const rapidxml::xml_node<char>* node,
                                                              const std::string& name, DeclarativeUI::SShared& shared,
                                                              IPresetManager* presetManager);

    // Shows the filter menu at the preset button; its choice is applied when it closes.
    void OpenPresetList() override;
    // The filter menu's item r: 1 all, 2 to B a bank, B+1 to T a type, negative delete.
    void ApplyFilterChoice(int result);

    int GetListFilterState() const { return mListFilterState; }
    const std::vector<std::string>& GetMenuBanks() const { return mBanks; }
    const std::vector<std::string>& GetMenuTypes() const { return mTypes; }

private:
    juce::PopupMenu BuildFilterMenu();
    void ConfirmDelete();
    bool DeleteConfirmed(const PresetDataId& preset);

    int mListFilterState = kAll;
    // What the last menu offered, for its choice.
    std::vector<std::string> mBanks;
    std::vector<std::string> mTypes;
};

} // namespace Ondrel::JuceOndrelLib
