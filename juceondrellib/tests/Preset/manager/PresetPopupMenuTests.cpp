// The preset menu over a small preset database: the item table of the pack
// and type menus (consecutive ids, hidden and nameless presets, part items of
// multi presets), the instrument and mode filters, the order and ticks of
// the groups, the look-up of a choice and the characteristic group option.
#include "../../../../basictools/tests/ParamsLogRecorder.h"
#include "PresetMenuTestSupport.h"

#include "Preset/data/PresetData.h"
#include "Preset/manager/PresetPopupMenu.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/PopupMenuRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::PresetDataId;
using Ondrel::StubPresetManager;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetPopupMenu;
using Strings = std::vector<std::string>;

// Fills a small preset database through its base class and gives the tests readable views of a
// menu: lines for its items, names for its top level and names for the item table behind the ids.
// The menus are captured instead of opened, so no window is needed.
class PresetPopupMenuTest : public ::testing::Test, protected OrvexTest::PresetMenuDatabase {
protected:
    PresetPopupMenuTest() : mLog({"gui", "timing"})
    {
        // Lower-case order of the types: arp, Bass, Lead; byte order: Bass, Lead, arp.
        Add("Alpha", "Keys", true, "Bass");
        Add("Zulu", "Keys", true, "Bass");
        Add("bravo", "Keys", true, "arp");
        Add("Mike", "Mine", false, "Lead");
        Add("Nameless", "Mine", false, "Lead");
        Add("Ghost", "Ghosts", true, "Bass");
        // The row is added under a name first, so that this statement can find it, and then loses
        // it. It keeps its place in the item table but gets no visible item.
        Execute("UPDATE Preset_Id SET name = '' WHERE name = 'Nameless'");
        // "Ghost" is the one preset of its bank, so hiding it has to make the bank "Ghosts"
        // disappear from the pack menu too.
        Execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'Ghost'");
    }

    // The menu the next ShowPopupMenu shows, and the way to choose in it.
    struct Shown {
        juce::PopupMenu menu;
        PopupMenuRunner::Callback choose;
    };
    Shown Show(PresetPopupMenu& popup, int kind)
    {
        Shown shown;
        // Takes the place of the real display while this object lives. The lambda writes into the
        // local `shown`, so the menu has to be handed over during the ShowPopupMenu call below.
        PopupMenuRunner::ScopedShower shower(
            [&shown](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
                // A copy, so that the test can still walk through the menu after the popup has
                // built another one or is gone.
                shown.menu = menu;
                shown.choose = std::move(done);
            });
        // With true the menu is shown and the call returns 0 at once, as the choice arrives later
        // through the callback. With false the item table is prepared and the result is -1.
        EXPECT_EQ(popup.ShowPopupMenu(kind, true), 0);
        return shown;
    }
    // One line per entry: path of submenu names, "*" when ticked, "#id" for an item.
    static void Walk(const juce::PopupMenu& menu, const std::string& path, Strings& lines)
    {
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.isSeparator)
                continue;
            const std::string line = path + item.text.toStdString() + (item.isTicked ? "*" : "");
            if (item.subMenu != nullptr)
                Walk(*item.subMenu, line + "/", lines);
            else
                lines.push_back(line + "#" + std::to_string(item.itemID));
        }
    }
    static Strings Lines(const juce::PopupMenu& menu)
    {
        Strings lines;
        Walk(menu, "", lines);
        return lines;
    }
    // The top-level submenu names (ticked ones marked).
    static Strings TopLevel(const juce::PopupMenu& menu)
    {
        Strings names;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (!it.getItem().isSeparator)
                names.push_back(it.getItem().text.toStdString() + (it.getItem().isTicked ? "*" : ""));
        return names;
    }
    static Strings ItemNames(const PresetPopupMenu& popup)
    {
        Strings names;
        for (const PresetPopupMenu::Item& item : popup.mItems)
            names.push_back(item.preset.name + (item.part != 0 ? ":" + std::to_string(item.part) : ""));
        return names;
    }

    ParamsLogRecorder mLog;
};

TEST_F(PresetPopupMenuTest, ThePackMenuNumbersItsItemsConsecutivelyOverEverySection)
{
    PresetPopupMenu popup(mManager, 2, false);
    EXPECT_EQ(popup.ShowPopupMenu(PresetPopupMenu::kPackMenu, false), -1);
    const Strings prepared = ItemNames(popup);
    const Shown shown = Show(popup, PresetPopupMenu::kPackMenu);
    // The second build must replace the table, not add to it. Otherwise ids would no longer match
    // their entries when the menu is shown again.
    EXPECT_EQ(ItemNames(popup), prepared);
    EXPECT_EQ(TopLevel(shown.menu), (Strings{"All Packs", "Keys", "Mine"})); // the hidden bank has no menu
    const Strings lines = Lines(shown.menu);
    // Every table entry but the nameless preset's has an item, ids 1 to n in menu order.
    ASSERT_EQ(lines.size() + 4, prepared.size()); // the nameless preset: in "All Presets" and "Lead", twice
    // Item id n belongs to table index n - 1. When the next visible id is higher than expected,
    // the entries skipped must be nameless ones; any other gap stops the inner loop and fails the
    // comparison.
    int expectedId = 1;
    for (const std::string& line : lines) {
        const int id = std::stoi(line.substr(line.rfind('#') + 1));
        while (expectedId < id && prepared[static_cast<size_t>(expectedId - 1)].empty())
            ++expectedId; // a nameless entry takes an id
        EXPECT_EQ(id, expectedId) << line;
        ++expectedId;
    }
    for (const std::string& name : prepared)
        EXPECT_NE(name, "Ghost");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("All Packs/All Presets*/Alpha#", 0) == 0; }),
              1);
    // Two builds, each of three type menus: all banks, Keys, Mine.
    EXPECT_EQ(mLog.Count("Popup Menu : Pack : "), 2u);
    EXPECT_EQ(mLog.Count("Popup Menu : Types : "), 6u);
}

TEST_F(PresetPopupMenuTest, WithoutBanksThePackMenuHasNoSubmenu)
{
    Execute("DELETE FROM Preset_Id");
    PresetPopupMenu popup(mManager, 2, false);
    const Shown shown = Show(popup, PresetPopupMenu::kPackMenu);
    EXPECT_FALSE(shown.menu.containsAnyActiveItems());
    // "All Packs" is missing as well, so the menu is wholly empty and not a shell around empty
    // groups.
    EXPECT_TRUE(TopLevel(shown.menu).empty());
    EXPECT_TRUE(popup.mItems.empty());
}

TEST_F(PresetPopupMenuTest, TheCurrentPresetChoosesTheInstrumentAndModeFilters)
{
    // No instrument gives filter 105. Part 2 of instrument 50 takes the instrument of slots[1],
    // which is 13, as parts count from 1. Part 3 has no slot among the two and falls back to 50.
    // Instrument 5 keeps its own id although a part is chosen, and instrument 26 switches the mode
    // to 1.
    const struct {
        int instrument;
        int partIndex;
        int expectedInstrument;
        int expectedMode;
    } cases[] = {{0, 0, 105, 2}, {26, 0, 26, 1}, {50, 2, 13, 2}, {50, 3, 50, 2}, {5, 1, 5, 2}};
    for (const auto& c : cases) {
        Ondrel::PresetData& current = mManager.GetCurrentPreset();
        current.id.instrumentId = c.instrument;
        current.slots.assign(2, PresetDataId());
        current.slots[1].instrumentId = 13;
        mManager.SetCurrentPartIndex(c.partIndex);
        PresetPopupMenu popup(mManager, 2, false);
        // Preparing the table is enough, because the filters are worked out while the menu is
        // built. Nothing is shown here.
        popup.ShowPopupMenu(PresetPopupMenu::kTypeMenu, false);
        EXPECT_EQ(popup.mInstrumentFilter, c.expectedInstrument) << c.instrument << " " << c.partIndex;
        EXPECT_EQ(popup.mModeFilter, c.expectedMode) << c.instrument;
    }
}

TEST_F(PresetPopupMenuTest, MultiPresetsListTheirPartsOnlyWhenAsked)
{
    // The last argument makes "Choir" a multi preset and "Solo" a single one; both belong to
    // instrument 13, which the current preset selects below.
    Add("Choir", "Voices", true, "Pad", 13, 1);
    Add("Solo", "Voices", true, "Pad", 13, 0);
    mManager.GetCurrentPreset().id.instrumentId = 13;
    PresetPopupMenu without(mManager, 0, false);
    without.ShowPopupMenu(PresetPopupMenu::kTypeMenu, false);
    // The prefix test covers the preset itself as well as names with a part, such as "Choir:2".
    for (const std::string& name : ItemNames(without))
        EXPECT_EQ(name.rfind("Choir", 0), std::string::npos) << name;

    PresetPopupMenu with(mManager, 0, true);
    const Shown shown = Show(with, PresetPopupMenu::kTypeMenu);
    Strings parts;
    for (const std::string& line : Lines(shown.menu))
        if (line.rfind("All Presets*/Choir/", 0) == 0)
            parts.push_back(line);
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_EQ(parts[0].substr(0, parts[0].rfind('#')), "All Presets*/Choir/Voice 1");
    // The labels count from 1 and the table's parts from 0, so "Voice 1" is part 0. Each id must
    // lead back to its own part of the same preset.
    for (int part = 0; part < 12; ++part) {
        const int id = std::stoi(parts[static_cast<size_t>(part)].substr(parts[static_cast<size_t>(part)].rfind('#') + 1));
        EXPECT_EQ(with.mItems[static_cast<size_t>(id - 1)].preset.name, "Choir");
        EXPECT_EQ(with.mItems[static_cast<size_t>(id - 1)].part, part);
    }
    int chosen = -1;
    // Set while the menu is already showing. The choice still reaches it, so the callback is
    // looked up when the user chooses and not when the menu opens.
    with.SetChoiceCallback([&chosen](int result) { chosen = result; });
    const int third = std::stoi(parts[2].substr(parts[2].rfind('#') + 1));
    shown.choose(third);
    EXPECT_EQ(chosen, third);
    // The third line is part 2, counted from 0, and the log line gives the same index.
    EXPECT_EQ(with.mSelectedPart, 2);
    EXPECT_EQ(with.mSelectedPreset.name, "Choir");
    EXPECT_EQ(mLog.Count("presetselected on popupmenu : Name [ Choir ] - Pack [ Voices ] - Idx [ 2 ]"), 1u);
}

TEST_F(PresetPopupMenuTest, GroupsAreOrderedByNameUnlessTheOrderIsKept)
{
    PresetPopupMenu popup(mManager, 2, false);
    EXPECT_EQ(TopLevel(Show(popup, PresetPopupMenu::kTypeMenu).menu),
              (Strings{"All Presets*", "Bass", "Lead", "arp"}));
    // The same popup is built again, so the option is read at each build. Sorting by bytes puts
    // capitals first and "arp" last; the kept order ignores case and puts it first.
    popup.mPreserveTypeOrder = true;
    EXPECT_EQ(TopLevel(Show(popup, PresetPopupMenu::kTypeMenu).menu),
              (Strings{"All Presets*", "arp", "Bass", "Lead"}));

    // Subtypes: only types the table knows, each subtype a group of its presets.
    Add("Deep", "Keys", true, "Bass", 5, 0, "Sub Bass");
    PresetPopupMenu subtypes(mManager, 2, false);
    subtypes.mShowSubtypes = true;
    EXPECT_EQ(TopLevel(Show(subtypes, PresetPopupMenu::kTypeMenu).menu), (Strings{"All Presets*", "Sub Bass"}));
}

TEST_F(PresetPopupMenuTest, TicksFollowTheBrowsersFiltersAndTheShownPreset)
{
    PresetPopupMenu popup(mManager, 2, false);
    popup.mSelectedPreset.name = "Alpha";
    popup.mSelectedPreset.bank = "Keys";
    popup.mSelectedPreset.type = "Bass";
    popup.mSelectedPreset.isFactory = true;
    // Once the browser has filtered its list, the menus get a "Filter" group after "All Presets".
    // Menus built without this call, as in the test of the group order, do not have it.
    mBrowser->filterPresetList(true, true);

    // Not filtered, no type selected: "All Presets" ticked; the bank of the shown preset too.
    Shown shown = Show(popup, PresetPopupMenu::kPackMenu);
    EXPECT_EQ(TopLevel(shown.menu), (Strings{"All Packs", "Keys*", "Mine"}));
    Strings keys;
    for (const std::string& line : Lines(shown.menu))
        if (line.rfind("Keys*/", 0) == 0 && line.find("/Alpha") != std::string::npos)
            keys.push_back(line.substr(0, line.rfind('#')));
    // The shown preset is ticked in each group that lists it. The group "Bass" has no tick itself,
    // because group ticks follow the browser's selection and not the type of the preset.
    EXPECT_EQ(keys, (Strings{"Keys*/All Presets*/Alpha*", "Keys*/Filter/Alpha*", "Keys*/Bass/Alpha*"}));

    // One type selected is no filter: that type's entry is ticked.
    mBrowser->GetTypesController().SetSelectedNames({"Bass"});
    EXPECT_EQ(TopLevel(Show(popup, PresetPopupMenu::kTypeMenu).menu),
              (Strings{"All Presets", "Filter", "Bass*", "Lead", "arp"}));
    // A search text filters: only "Filter" is ticked.
    mBrowser->SetSearchText("a");
    EXPECT_EQ(TopLevel(Show(popup, PresetPopupMenu::kTypeMenu).menu),
              (Strings{"All Presets", "Filter*", "Bass", "Lead", "arp"}));
    EXPECT_TRUE(mBrowser->HasActiveFilters());
    mBrowser->SetSearchText("");
    // Two selected types count as a filter, whereas the single type above did not. The search text
    // is cleared first, so that it cannot be the reason.
    mBrowser->GetTypesController().SetSelectedNames({"Bass", "Lead"});
    EXPECT_TRUE(mBrowser->HasActiveFilters());
    mBrowser->GetTypesController().SetSelectedNames({});
    // The search text and the types are empty by now, so the scope alone takes the tick away from
    // "All Presets".
    mBrowser->GetModel().Settings().scope = 1; // favourites narrow the list too
    EXPECT_EQ(TopLevel(Show(popup, PresetPopupMenu::kTypeMenu).menu)[0], "All Presets");
}

TEST_F(PresetPopupMenuTest, AChoiceOutsideTheTableChangesNothing)
{
    PresetPopupMenu popup(mManager, 2, false);
    int chosen = -1;
    popup.SetChoiceCallback([&chosen](int result) { chosen = result; });
    Shown shown = Show(popup, PresetPopupMenu::kTypeMenu);
    // Drops the item table while the captured menu still offers its ids. Id 1 then has no entry:
    // the callback gets 0, the miss is logged and the selected preset stays as it was.
    popup.OnPresetManagerChanged(); // the manager changed while the menu was open
    shown.choose(1);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(mLog.Count("could not find the preset from index 1"), 1u);
    EXPECT_EQ(popup.mSelectedPreset.name, "");

    // Showing the menu again rebuilds the table, so the id that just failed is valid once more.
    shown = Show(popup, PresetPopupMenu::kTypeMenu);
    shown.choose(0); // dismissed
    EXPECT_EQ(chosen, 0);
    shown.choose(1);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(popup.mSelectedPreset.name, popup.mItems[0].preset.name);

    // A menu still open when its owner goes answers nothing.
    auto owned = std::make_unique<PresetPopupMenu>(mManager, 2, false);
    owned->SetChoiceCallback([&chosen](int result) { chosen = result; });
    shown = Show(*owned, PresetPopupMenu::kTypeMenu);
    // The chooser outlives the popup it came from. It must notice that and do nothing, since
    // reaching for the popup would use freed memory; -7 differs from every result used above, so
    // even a reported 0 would show.
    owned.reset();
    chosen = -7;
    shown.choose(1);
    EXPECT_EQ(chosen, -7);
}

TEST_F(PresetPopupMenuTest, CharacteristicGroupsTakeTheirValuesOrTheDefaults)
{
    PresetPopupMenu popup(mManager, 2, false);
    // A plus sign does not split: "Genre+Style" stays one name and "Rock+Jazz" one value.
    popup.SetMenuOptions(true, "Mood[Dark[Soft;Genre+Style|Pop;Rock+Jazz", false);
    ASSERT_EQ(popup.mCharacteristicGroups.size(), 2u);
    EXPECT_EQ(popup.mCharacteristicGroups[0].name, "Mood");
    EXPECT_EQ(popup.mCharacteristicGroups[0].values, (Strings{"Dark", "Soft"}));
    EXPECT_EQ(popup.mCharacteristicGroups[1].name, "Genre+Style");
    EXPECT_EQ(popup.mCharacteristicGroups[1].values, (Strings{"Pop", "Rock+Jazz"}));
    EXPECT_TRUE(popup.mShowSubtypes);
    // The new text replaces the two groups of the first call. A name without values still makes a
    // group, with an empty value list.
    popup.SetMenuOptions(false, "Mood", true);
    ASSERT_EQ(popup.mCharacteristicGroups.size(), 1u);
    EXPECT_TRUE(popup.mCharacteristicGroups[0].values.empty());
    // Separators without a name between them make no group, so the list ends up empty and not
    // filled with nameless groups.
    popup.SetMenuOptions(false, "[[", true);
    EXPECT_TRUE(popup.mCharacteristicGroups.empty());
}

// Builds each menu twice, with and without mShareBankRows, and demands equal results. The extra
// rows bring in several subtypes, banks and instruments, so that rows wrongly sorted into a group
// would show.
TEST_F(PresetPopupMenuTest, SharedBankRowsGiveTheMenusOfOneQueryPerSection)
{
    Add("Deep", "Keys", true, "Bass", 5, 0, "Sub Bass");
    Add("Wobble", "Keys", true, "Bass", 5, 0, "Hard Bass");
    Add("Echo", "Mine", false, "Bass", 5, 0, "Sub Bass");
    Add("Tape", "Mine", false, "Keys", 5, 0, "Lofi Keys");
    Add("Choir", "Voices", true, "Pad", 13, 1);
    Add("Solo", "Voices", true, "Pad", 13, 0);
    Add("Listed", "Keys", true, "Bass");
    Execute("UPDATE Preset_Id SET hide_in_browser = 3 WHERE name = 'Listed'"); // a playlist's own preset
    // Together with favoritesFirst this moves "Zulu" ahead of its alphabetical place, so both ways
    // of building have to agree on that order too.
    Execute("UPDATE Preset_Id SET favorite = 1 WHERE name = 'Zulu'");
    mBrowser->GetModel().Settings().favoritesFirst = true;

    const struct Case {
        const char* label;
        int instrument;
        int loadMode;
        bool multiChildren;
        bool subtypes;
        Strings subtypeForTypes;
        const char* groups;
    } cases[] = {
        {"types", 5, 2, false, false, {}, ""},
        {"subtypes", 5, 2, false, true, {}, ""},
        {"one type by subtypes", 5, 2, false, false, {"Bass"}, ""},
        {"multi parts", 13, 0, true, false, {}, ""},
        {"any instrument", 0, 1, false, false, {}, ""},
        {"characteristic groups", 5, 2, false, false, {}, "Mood[Dark;Genre|Pop"},
    };
    for (const Case& c : cases) {
        mManager.GetCurrentPreset().id.instrumentId = c.instrument;
        // Each call uses a new popup, so nothing from one way of building can leak into the other.
        // The selected preset is set to "Deep" so that its ticks take part in the comparison.
        const auto build = [&](bool shared, int kind) {
            PresetPopupMenu popup(mManager, c.loadMode, c.multiChildren);
            popup.mShareBankRows = shared;
            popup.mSelectedPreset.name = "Deep";
            popup.mSelectedPreset.bank = "Keys";
            popup.mSelectedPreset.type = "Bass";
            popup.mSelectedPreset.subtype = "Sub Bass";
            popup.mSelectedPreset.isFactory = true;
            popup.SetMenuOptions(c.subtypes, c.groups, false);
            popup.mSubtypeForTypes = c.subtypeForTypes;
            Strings content = Lines(Show(popup, kind).menu);
            // The table is added after the visible lines, because it also holds entries without an
            // item, such as the nameless preset. A difference there would shift ids without
            // changing any label.
            for (const PresetPopupMenu::Item& item : popup.mItems)
                content.push_back(item.preset.name + "|" + item.preset.bank + "|" + std::to_string(item.part));
            return content;
        };
        for (const int kind : {PresetPopupMenu::kPackMenu, PresetPopupMenu::kTypeMenu}) {
            const Strings shared = build(true, kind);
            // Guards the comparison below: two menus that were both empty would be equal as well.
            EXPECT_GT(shared.size(), 8u) << c.label;
            EXPECT_EQ(shared, build(false, kind)) << c.label << " kind " << kind;
        }
    }
}

TEST_F(PresetPopupMenuTest, WithoutABrowserControllerTheMenuThrows)
{
    StubPresetManager bare;
    PresetPopupMenu popup(bare, 2, false);
    // Thrown although the menu is just prepared and not shown, because building the table already
    // needs the browser's data.
    EXPECT_THROW(popup.ShowPopupMenu(PresetPopupMenu::kPackMenu, false), std::runtime_error);
    // The popup has registered itself with the manager once, and the exception does not undo that.
    EXPECT_EQ(bare.GetListeners().count(&popup), 1u);
}

} // namespace
