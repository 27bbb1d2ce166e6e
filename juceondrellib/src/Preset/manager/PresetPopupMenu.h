#pragma once

#include "IPresetManager.h"
#include "Preset/data/PresetDataId.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace juce {
class Component;
class PopupMenu;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// The menu a preset widget opens to pick a preset: packs (banks), then
// types, subtypes or characteristic groups, then the presets, with the
// browser's current result list as a "Filter" section. It remembers which
// preset each item stands for; a manager change drops that table. Menus are
// shown asynchronously: the choice is looked up when the menu closes and the
// owner hears of it through its choice callback.
class PresetPopupMenu : public IPresetManager::IListener {
public:
    struct Item {
        PresetDataId preset;
        // -1: an item of the "Filter" section; 0: a preset; n: part n of a multi.
        int part = 0;
    };
    struct CharacteristicGroup {
        std::string name;
        std::vector<std::string> values;
    };
    struct TypeEntry {
        std::string name;
        std::string type;
        std::string subtype;
        bool ticked = false;
    };
    // After a shown menu closed: the chosen id (0 dismissed or unknown).
    using ChoiceCallback = std::function<void(int)>;

    static constexpr int kPackMenu = 0;
    static constexpr int kTypeMenu = 1;

    PresetPopupMenu(IPresetManager& manager, int loadMode, bool showMultiChildren);
    ~PresetPopupMenu() override;
    PresetPopupMenu(const PresetPopupMenu&) = delete;
    PresetPopupMenu& operator=(const PresetPopupMenu&) = delete;

    void OnPresetManagerChanged() override { mItems.clear(); }
    void OnCurrentPresetChanged() override {}

    // Groups: "name[value[value;name|default;default" (see the toolbar's options).
    void SetMenuOptions(bool showSubtypes, const std::string& characteristicGroups, bool preserveTypeOrder);
    // Builds the menu of that kind; with `show` it is shown (at the anchor or
    // the mouse) and 0 is answered at once, else -1. Throws
    // std::runtime_error without a browser controller.
    int ShowPopupMenu(int kind, bool show);
    // Looks a chosen id up: the chosen preset and part are kept and logged.
    int TakeChoice(int chosen);
    void BuildTypeMenu(const std::string& bank, int bankKind, juce::PopupMenu& out);
    void AddPresetItems(const std::string& bank, int bankKind, const std::string& type, const std::string& subtype,
                        const std::vector<std::string>& characteristics, juce::PopupMenu& out);
    // The number of part items a multi preset of the instrument gets.
    static int PartCount(int instrumentId);

    void SetChoiceCallback(ChoiceCallback callback) { mOnChoice = std::move(callback); }
    int GetLoadMode() const { return mLoadMode; }

    IPresetManager& mPresetManager;
    int mLoadMode;
    bool mShowMultiChildren;
    int mInstrumentFilter = 60;
    int mModeFilter = 2;
    bool mShowFilterSection = true;
    bool mShowSubtypes = false;
    std::vector<CharacteristicGroup> mCharacteristicGroups;
    std::vector<std::string> mSubtypeForTypes;
    bool mPreserveTypeOrder = false;
    PresetDataId mSelectedPreset;
    int mSelectedPart = 0;
    std::vector<Item> mItems;
    int mFilterItemCount = 0;
    int mAllPresetsItemCount = 0;
    juce::Component* mAnchor = nullptr;
    // A type menu reads its bank's presets once and sorts them into its
    // sections; off, every section asks the database itself (the same rows).
    bool mShareBankRows = true;

private:
    PresetBrowserController& Browser() const;
    void ChooseFilters();
    // The presets of a section: from the bank's shared rows when they answer it.
    std::vector<PresetDataId> SectionPresets(const std::string& bank, int bankKind, const std::string& type,
                                             const std::string& subtype,
                                             const std::vector<std::string>& characteristics);

    // The bank rows of the type menu being built (null outside one).
    const std::vector<PresetDataId>* mBankRows = nullptr;

    ChoiceCallback mOnChoice;
    // Lets a menu still open when the object goes find out.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Ondrel::JuceOndrelLib
