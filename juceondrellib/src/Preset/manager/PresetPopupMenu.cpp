/*
 * Builds nested popup menus of presets, by pack, type, subtype or characteristic, and turns the
 * chosen item back into a preset. Each menu build empties a shared item list and fills it section
 * by section; an item's id is its position in that list plus one. Sections must therefore append
 * entries in the order in which they hand out ids, and the list must stay unchanged until the
 * choice is taken. The choice arrives through a callback, which updates the selection used for the
 * ticks of the next menu.
 */
#include "PresetPopupMenu.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "text/StringUtils.h"
#include "Utils/PopupMenuRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {
namespace {

// Filter value for a preset whose instrument id is 0. It lies above the limit of the effect test
// in BuildTypeMenu, so the instrument table is used for it.
constexpr int kAnyInstrument = 105;
constexpr int kMaxColumns = 5;

std::vector<std::string> SplitPieces(const std::string& text, const char* separator)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, separator, false);
    return pieces;
}

// A plus sign joins several characteristic names in the options text; "Warm+Dark" is shown as
// "Warm Dark".
std::string Spaced(const std::string& text)
{
    return StringUtils::ReplaceAll(text, "+", " ");
}

// Decides the tick of a preset item. Instrument and factory flag are not compared, so two presets
// that agree in type, name and bank are both ticked.
bool SameShownPreset(const PresetDataId& preset, const PresetDataId& selected)
{
    return preset.type == selected.type && preset.name == selected.name && preset.bank == selected.bank;
}

} // namespace

// Registers this object with the manager; the destructor undoes it, so the manager has to outlive
// the menu.
PresetPopupMenu::PresetPopupMenu(IPresetManager& manager, int loadMode, bool showMultiChildren)
    : mPresetManager(manager), mLoadMode(loadMode), mShowMultiChildren(showMultiChildren)
{
    mPresetManager.AddListener(this);
}

// Clears the shared flag first, so that a menu callback still pending returns without touching the
// destroyed object, then leaves the manager's listeners.
PresetPopupMenu::~PresetPopupMenu()
{
    *mAlive = false;
    mPresetManager.RemoveListener(this);
}

// Throws when the manager has no browser controller yet, so building a menu requires that the
// controller was created before.
PresetBrowserController& PresetPopupMenu::Browser() const
{
    PresetBrowserController* browser = mPresetManager.FindPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *browser;
}

// Number of part entries offered below a multi preset. With 0, the part loop in AddPresetItems
// adds neither items nor ids.
int PresetPopupMenu::PartCount(int instrumentId)
{
    switch (instrumentId) {
    case 1:
    case 7:
    case 50:
    case 60:
        return 2;
    case 13:
        return 12;
    case 26:
        return 10;
    default:
        return 0;
    }
}

// Parses text such as "Bass[Warm[Dark;Pad|Soft;Hard". Semicolons separate the groups, brackets
// introduce a group's own values, and the part after the bar lists the values for groups without
// any. Here Bass gets Warm and Dark, and Pad gets Soft and Hard.
void PresetPopupMenu::SetMenuOptions(bool showSubtypes, const std::string& characteristicGroups,
                                     bool preserveTypeOrder)
{
    mShowSubtypes = showSubtypes;
    mPreserveTypeOrder = preserveTypeOrder;
    // Cleared before the early return below, so that a text without groups brings back the menu by
    // type.
    mCharacteristicGroups.clear();
    const std::vector<std::string> parts = SplitPieces(characteristicGroups, "|");
    const std::vector<std::string> defaults = parts.size() >= 2 ? SplitPieces(parts[1], ";") : std::vector<std::string>();
    if (parts.empty())
        return;
    for (const std::string& piece : SplitPieces(parts[0], ";")) {
        std::vector<std::string> tokens = SplitPieces(piece, "[");
        if (tokens.empty())
            continue; // no group name
        CharacteristicGroup group;
        group.name = tokens[0];
        // The first token is the group name, so the values start at the second; a name alone
        // leaves the list empty and takes the defaults.
        group.values.assign(tokens.begin() + 1, tokens.end());
        if (group.values.empty())
            group.values = defaults;
        mCharacteristicGroups.push_back(std::move(group));
    }
}

// Takes the instrument from the current part of a multi-part preset, or from the preset itself.
// Parts count from 1 and slots from 0, so part 2 reads slots[1]; part 0 or a part without a slot
// falls back to the whole preset.
void PresetPopupMenu::ChooseFilters()
{
    const PresetData& current = mPresetManager.GetCurrentPreset();
    const PresetDataId* identity = &current.id;
    const int part = mPresetManager.GetCurrentPartIndex();
    if (InstrumentCatalogue::IsMultiPart(identity->instrumentId) && part >= 1 &&
        static_cast<size_t>(part) <= current.slots.size())
        identity = &current.slots[static_cast<size_t>(part - 1)];
    mInstrumentFilter = identity->instrumentId == 0 ? kAnyInstrument : identity->instrumentId;
    mModeFilter = mInstrumentFilter == 26 ? 1 : 2;
}

// Builds the menu and, if asked, shows it. It returns -1 when the menu was just built and 0 once
// it was handed over for showing; the user's choice comes later through mOnChoice, not through
// this return value.
int PresetPopupMenu::ShowPopupMenu(int kind, bool show)
{
    // Restarts the ids at 1, so ids from an earlier menu no longer refer to the right items.
    mItems.clear();
    ChooseFilters();
    juce::PopupMenu menu;
    if (kind == kTypeMenu) {
        BuildTypeMenu("", 2, menu);
    } else if (kind == kPackMenu) {
        CTiming timing("Popup Menu : Pack", CLog::kInfo, true, "timing");
        PresetBrowserController& browser = Browser();
        // Bank kind 0 asks for factory banks and 1 for user banks; 2 with an empty bank name
        // stands for all banks together.
        const std::vector<std::string> factory = browser.GetVisibleBankNames(0, mModeFilter, mInstrumentFilter);
        const std::vector<std::string> user = browser.GetVisibleBankNames(1, mModeFilter, mInstrumentFilter);
        juce::PopupMenu all;
        BuildTypeMenu("", 2, all);
        if (all.containsAnyActiveItems())
            menu.addSubMenu("All Packs", std::move(all), true, nullptr, false);
        menu.addSeparator();
        const auto addBanks = [&](const std::vector<std::string>& banks, int bankKind) {
            for (const std::string& bank : banks) {
                juce::PopupMenu types;
                BuildTypeMenu(bank, bankKind, types);
                // A bank without active items is left out. Entries it may have added to mItems
                // stay there, and later ids continue after them.
                if (types.containsAnyActiveItems())
                    menu.addSubMenu(bank, std::move(types), true, nullptr,
                                    bank == mSelectedPreset.bank && mSelectedPreset.isFactory == (bankKind == 0));
            }
        };
        addBanks(factory, 0);
        menu.addSeparator();
        addBanks(user, 1);
    }
    if (!show)
        return -1;
    juce::PopupMenu::Options options;
    if (mAnchor != nullptr)
        options = options.withTargetComponent(mAnchor)
                      .withItemThatMustBeVisible(0)
                      .withMinimumWidth(mAnchor->getWidth())
                      .withMaximumNumColumns(kMaxColumns);
    // The callback can run after this object is gone, so it holds a weak reference to the flag and
    // tests it before using `this`.
    std::weak_ptr<bool> alive = mAlive;
    PopupMenuRunner::Show(menu, options, [this, alive](int chosen) {
        const auto living = alive.lock();
        if (!living || !*living)
            return;
        const int result = TakeChoice(chosen);
        if (mOnChoice)
            mOnChoice(result);
    });
    return 0;
}

// Translates a menu id into the selection. Zero and negative values are passed back and leave the
// selection as it was, as does an id beyond the list, which is logged and returned as 0.
int PresetPopupMenu::TakeChoice(int chosen)
{
    if (chosen <= 0)
        return chosen;
    if (static_cast<size_t>(chosen) > mItems.size()) {
        OLOG("gui", CLog::kError, "could not find the preset from index ", chosen);
        return 0;
    }
    // Ids start at 1: a choice of 1 is mItems[0].
    const Item& item = mItems[static_cast<size_t>(chosen - 1)];
    mSelectedPreset = item.preset;
    mSelectedPart = item.part;
    OLOG("gui", CLog::kNotice, "presetselected on popupmenu : Name [ ", mSelectedPreset.name, " ] - Pack [ ",
         mSelectedPreset.bank, " ] - Idx [ ", mSelectedPart, " ]");
    return chosen;
}

// Fills the menu in the order all presets, filter results, then types or characteristic groups.
// Each section adds to mItems as it is built, so moving one changes the ids of those after it. The
// finished menu replaces whatever `out` held.
void PresetPopupMenu::BuildTypeMenu(const std::string& bank, int bankKind, juce::PopupMenu& out)
{
    CTiming timing("Popup Menu : Types", CLog::kInfo, true, "timing");
    PresetBrowserController& browser = Browser();
    std::vector<std::string> types = browser.GetTypeNames(mModeFilter, bank, bankKind, mInstrumentFilter);
    std::vector<PresetDataId> bankRows;
    // One query for the whole bank can serve all type and subtype sections, which SectionPresets
    // then cuts out of these rows.
    if (mShareBankRows)
        bankRows = browser.GetPresetsByTypesAndPacks(mModeFilter, bank, bankKind, "", mInstrumentFilter, "", {}, true);
    mBankRows = mShareBankRows ? &bankRows : nullptr;
    // Resets the member pointer on any exit, including an exception. It is declared after bankRows
    // and so destroyed before it, which means the pointer does not outlive the rows.
    struct Release {
        const std::vector<PresetDataId>*& rows;
        ~Release() { rows = nullptr; }
    } release{mBankRows};
    const bool noTypeSelected = browser.GetTypesController().GetSelectedCount() == 0;
    const bool noSubtypeSelected = browser.GetSubtypesController().GetSelectedCount() == 0;
    // Collects the reasons against ticking a type or "All Presets". It is widened further down, so
    // its value depends on where it is read.
    bool filtered = browser.HasActiveFilters();

    juce::PopupMenu menu;
    juce::PopupMenu all;
    AddPresetItems(bank, bankKind, "", "", {}, all);
    filtered = filtered || browser.GetListMode() == 1 || browser.GetListMode() == 2;
    if (all.containsAnyActiveItems())
        menu.addSubMenu("All Presets", std::move(all), true, nullptr, noTypeSelected && !filtered);
    menu.addSeparator();
    // Total so far; it is subtracted again after the filter section to get that section's size.
    mAllPresetsItemCount = static_cast<int>(mItems.size());

    if (mShowFilterSection) {
        const std::vector<PresetResultRow>& rows = browser.GetModel().ResultRows();
        mItems.reserve(mItems.size() + rows.size());
        juce::PopupMenu filter;
        int id = static_cast<int>(mItems.size()) + 1;
        for (const PresetResultRow& row : rows) {
            // A row without a name gets no visible item, but still takes an id and an entry.
            // Skipping just one of the two would shift the ids that follow.
            if (!row.identity.name.empty())
                filter.addItem(id, row.identity.name, true, SameShownPreset(row.identity, mSelectedPreset));
            mItems.push_back({row.identity, -1});
            ++id;
        }
        if (filter.containsAnyActiveItems())
            menu.addSubMenu("Filter", std::move(filter), true, nullptr, filtered);
    }
    menu.addSeparator();
    mFilterItemCount = static_cast<int>(mItems.size()) - mAllPresetsItemCount;

    if (mCharacteristicGroups.empty()) {
        // The range test comes first so that the catalogue is not asked about 105, the value for
        // any instrument.
        const bool effects = mInstrumentFilter <= 104 && InstrumentCatalogue::IsEffect(static_cast<uint32_t>(mInstrumentFilter));
        const TypeSubtypeTable::Table& table = effects ? TypeSubtypeTable::Effects() : TypeSubtypeTable::Instruments();
        std::vector<TypeEntry> entries;
        // Lists the subtypes of each known type instead of the types; types missing from the table
        // are left out. The tick needs a selected subtype and no active filter.
        if (mShowSubtypes) {
            filtered = filtered || noSubtypeSelected;
            for (const std::string& type : types) {
                const auto known = table.find(type);
                if (known == table.end())
                    continue;
                for (const std::string& subtype : known->second)
                    entries.push_back({subtype, type, subtype, !filtered && subtype == mSelectedPreset.subtype});
            }
        } else {
            // Types named in mSubtypeForTypes are replaced by their subtypes. With the types Bass
            // and Pad, Bass being named and having Sub and Acid, the entries are Sub, Acid and
            // Pad.
            for (const std::string& name : mSubtypeForTypes) {
                const auto used = std::find(types.begin(), types.end(), name);
                if (used == types.end())
                    continue;
                if (const auto known = table.find(name); known != table.end())
                    for (const std::string& subtype : known->second)
                        entries.push_back({subtype, name, subtype,
                                           !filtered && !noTypeSelected && subtype == mSelectedPreset.subtype});
                // Without this the type would appear a second time in the loop over the remaining
                // types.
                types.erase(used);
            }
            filtered = filtered || noTypeSelected;
            for (const std::string& type : types)
                entries.push_back({type, type, "", !filtered && type == mSelectedPreset.type});
        }
        // The stable sort keeps entries with equal labels, such as one subtype name under two
        // types, in the order they were added.
        if (!mPreserveTypeOrder)
            std::stable_sort(entries.begin(), entries.end(),
                             [](const TypeEntry& a, const TypeEntry& b) { return a.name < b.name; });
        for (const TypeEntry& entry : entries) {
            juce::PopupMenu presets;
            AddPresetItems(bank, bankKind, entry.type, entry.subtype, {}, presets);
            if (presets.containsAnyActiveItems())
                menu.addSubMenu(entry.name, std::move(presets), true, nullptr, entry.ticked);
        }
    } else {
        // A group without values lists its presets directly; otherwise it gets "All Presets" and
        // one submenu per value that has active items.
        for (const CharacteristicGroup& group : mCharacteristicGroups) {
            const std::vector<std::string> names = SplitPieces(group.name, "+");
            juce::PopupMenu groupMenu;
            if (group.values.empty()) {
                AddPresetItems(bank, bankKind, "", "", names, groupMenu);
            } else {
                juce::PopupMenu allOfGroup;
                AddPresetItems(bank, bankKind, "", "", names, allOfGroup);
                if (allOfGroup.containsAnyActiveItems())
                    groupMenu.addSubMenu("All Presets", std::move(allOfGroup), true, nullptr, noTypeSelected);
                for (const std::string& value : group.values) {
                    std::vector<std::string> characteristics = SplitPieces(value, "+");
                    // Joins the value's names with the group's: the value "Soft" in the group
                    // "Warm+Dark" queries Soft, Warm and Dark.
                    characteristics.insert(characteristics.end(), names.begin(), names.end());
                    juce::PopupMenu valueMenu;
                    AddPresetItems(bank, bankKind, "", "", characteristics, valueMenu);
                    if (valueMenu.containsAnyActiveItems())
                        groupMenu.addSubMenu(Spaced(value), std::move(valueMenu), true, nullptr, false);
                }
            }
            if (groupMenu.containsAnyActiveItems())
                menu.addSubMenu(Spaced(group.name), std::move(groupMenu), true, nullptr, false);
        }
    }
    out = std::move(menu);
}

// Picks the source for one section: the shared rows if they can answer it, the plain preset list
// for all banks without conditions, or a query of its own. Characteristics are not filtered here,
// so those sections go to the browser.
std::vector<PresetDataId> PresetPopupMenu::SectionPresets(const std::string& bank, int bankKind,
                                                         const std::string& type, const std::string& subtype,
                                                         const std::vector<std::string>& characteristics)
{
    const bool everyBank = bankKind == 2 && bank.empty();
    const bool wholeBank = type.empty() && subtype.empty() && characteristics.empty();
    // The shared rows are the bank's presets in list order: a type or subtype
    // section is the subsequence the database would answer for it.
    if (mBankRows != nullptr && characteristics.empty() && !(everyBank && wholeBank)) {
        if (wholeBank)
            return *mBankRows;
        std::vector<PresetDataId> section;
        // An empty type or subtype puts no condition on the rows, and the order of the shared rows
        // is kept.
        for (const PresetDataId& preset : *mBankRows)
            if ((type.empty() || preset.type == type) && (subtype.empty() || preset.subtype == subtype))
                section.push_back(preset);
        return section;
    }
    PresetBrowserController& browser = Browser();
    if (everyBank && wholeBank)
        return browser.GetPresets(mModeFilter, mInstrumentFilter);
    return browser.GetPresetsByTypesAndPacks(mModeFilter, bank, bankKind, type, mInstrumentFilter, subtype,
                                             characteristics, true);
}

// Replaces `out` with the items of one section and appends their entries to mItems. While the loop
// runs, `id` equals the size of mItems plus the size of `added` plus one; each branch has to keep
// that.
void PresetPopupMenu::AddPresetItems(const std::string& bank, int bankKind, const std::string& type,
                                     const std::string& subtype, const std::vector<std::string>& characteristics,
                                     juce::PopupMenu& out)
{
    std::vector<PresetDataId> presets = SectionPresets(bank, bankKind, type, subtype, characteristics);
    // Playlist presets are dropped before ids are given out, so they leave no gap.
    presets.erase(std::remove_if(presets.begin(), presets.end(),
                                 [](const PresetDataId& preset) { return preset.playlistPreset != 0; }),
                  presets.end());
    const int parts = PartCount(mInstrumentFilter);
    // Reserves just for the first section, with room for one entry per part; later sections grow
    // the list as needed.
    if (mItems.empty())
        mItems.reserve(presets.size() * static_cast<size_t>(std::max(parts, 1)));
    out = juce::PopupMenu();
    std::vector<Item> added;
    int id = static_cast<int>(mItems.size()) + 1;
    added.reserve(presets.size());
    for (PresetDataId& preset : presets) {
        // An unnamed preset is not shown but keeps its place in the list and its id.
        if (preset.name.empty()) {
            added.push_back({std::move(preset), 0});
            ++id;
        } else if (mLoadMode == 0 && preset.mode == 1) {
            // Skipped multi presets add no entry, so the id must not advance here.
            if (!mShowMultiChildren)
                continue;
            juce::PopupMenu partMenu;
            const bool sameName = preset.name == mSelectedPreset.name;
            // Gives each part its own id and its own copy of the preset. With two parts and a next
            // id of 5, part 0 gets 5 and part 1 gets 6.
            for (int part = 0; part < parts; ++part) {
                const std::string label =
                    InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(part),
                                                              static_cast<uint32_t>(mInstrumentFilter))
                        .second;
                partMenu.addItem(id, label, true, sameName && part == mSelectedPart);
                added.push_back({preset, part});
                ++id;
            }
            out.addSubMenu(preset.name, std::move(partMenu), true, nullptr, sameName);
        } else {
            // The item has to be added before the next line moves the preset away, since its name
            // is read here.
            out.addItem(id, preset.name, true, SameShownPreset(preset, mSelectedPreset));
            added.push_back({std::move(preset), 0});
            ++id;
        }
    }
    mItems.insert(mItems.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

} // namespace Ondrel::JuceOndrelLib
