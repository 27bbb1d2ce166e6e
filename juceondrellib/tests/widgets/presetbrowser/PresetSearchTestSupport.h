/*
 * Fills a browser controller with presets in the fixture's constructor and builds the widgets from
 * XML only when a test calls Build. Build also sets the raw pointers to the page, bar, dialog and
 * chips, so Search, Pills and Pill must come after it. Search sets the bar's text and fires its
 * timer callback by hand, leaving the suggestions in the dialog for Pills and Pill to read. Loads,
 * announcements and the bar's signals each collect in a list that a test compares with what it
 * expects.
 */
#pragma once

// A preset browser page with the search field, its suggestion dialog and the
// active-filter chips, over a real browser controller and a database of five
// presets (banks and types chosen for the suggestions' limits and fitting).
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "ResultListTestSupport.h"
#include "TextBoxTestSupport.h"

#include "../../basictools/tests/TemporaryFolder.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/filters/ActiveFiltersModel.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/presetbrowser/ActiveFiltersComponent.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/presetbrowser/SearchResultComponent.h"
#include "widgets/presetbrowser/SearchResultDialog.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::ActiveFiltersComponent;
using Ondrel::JuceOndrelLib::PresetBrowser;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::SearchResultComponent;
using Ondrel::JuceOndrelLib::SearchResultDialog;
using Ondrel::JuceOndrelLib::SmartSearchBarPresetBrowser;

class LoadRecorder : public Ondrel::StubPresetManager {
public:
    bool LoadPresetFromInfo(const Ondrel::PresetLoader::PresetToLoadInfo& info) override
    {
        // Only the path is kept, and the caller is told that the load worked, so no preset file
        // has to exist under "/presets/".
        loads.push_back(info.path);
        return true;
    }
    // Nothing here empties the list, so it grows over a whole test and back() is the latest load.
    std::vector<std::string> loads;
};

// These two repeat item-text-color and item-text-color-active, which DialogXml spells out as text;
// change them together.
inline constexpr juce::uint32 kItemText = 0xFF111111u;
inline constexpr juce::uint32 kItemTextActive = 0xFFEE0000u;

// The dialog's eight zones, each with its container; `skip` leaves one named part out.
inline std::string DialogXml(const std::string& skip = {}, const std::string& tag = "search-result-dialog")
{
    std::string zones;
    int y = 0;
    for (const char* zone : SearchResultDialog::ZoneNames()) {
        const std::string name = zone;
        const std::string result = "<flex-horizontal title='" + name + " Filter Result' x='0' y='10' w='400' h='45'/>";
        // Leaving out a zone keeps its container as a direct child of the dialog, so just the zone
        // itself is missing. y does not advance, so later zones move up: without the third zone,
        // the fourth sits at y 120 instead of 180.
        if (name + " Filter Zone" == skip) {
            zones += result;
            continue;
        }
        // When `skip` names the container, the zone is still written, but empty.
        zones += "<component title='" + name + " Filter Zone' x='0' y='" + std::to_string(y) +
                 "' w='400' h='60'>" + (name + " Filter Result" == skip ? std::string() : result) + "</component>";
        y += 60;
    }
    // The title does not depend on the tag, so passing "component" gives a part that is found by
    // its name but has the wrong type. The height of 480 is eight zones of 60.
    return "<" + tag + " title='SearchResultDialog' x='0' y='0' w='400' h='480' item-bg-color='0xFF222222'"
           " item-text-color='0xFF111111' item-text-color-active='0xFFEE0000' hover-bg-color='0xFF333333'>" +
           zones + "</" + tag + ">";
}

// The suggestions open at y 390, which is 360 + 30, and are as wide as the bar, so the bounds
// expected by the tests follow from these numbers.
inline const std::string kSearchBar = "<smartsearchbarpresetbrowser title='searchbar' x='0' y='360' w='400' h='30'/>";

inline std::string Toggle(const std::string& title)
{
    return "<button title='" + title + "' x='0' y='0' w='20' h='20' monostable='0'/>";
}

inline std::string PageXml(const std::string& chipsAttributes = {})
{
    // The dialog is written as a child of the page, yet the tests find it under the root once the
    // build is done.
    return kMessagePopupXml + "<presetbrowser title='Preset Browser' x='0' y='0' w='1000' h='700'>" +
           Toggle("Packs Filter Button") + Toggle("Types Filter Button") + kSearchBar +
           "<button title='clear_searchbar_button' x='0' y='330' w='20' h='20' monostable='1'/>" +
           "<activefilterscomponent title='Active Filters' x='420' y='360' w='500' h='30' item-h='24'"
           " dynamic-width='1' cross='1' not-matching='show' text-color-active='0xFFFF0000'" +
           chipsAttributes + "/>" + DialogXml() +
           "<zoomablecomponent title='PRL View' x='0' y='400' w='400' h='250' attached_comp='PRL Body'"
           " zooming='false'><presetbrowserresultlist title='PRL Body' x='0' y='0' w='400' h='250'" +
           kListStyle + "/></zoomablecomponent>"
           "<component title='Grid Filter Panel' x='420' y='0' w='300' h='300'>"
           "<smartfilledcomponent title='List Packs Filter' x='0' y='0' w='300' h='150' item-h='20'/>"
           "<smartfilledcomponent title='List Types Filter' x='0' y='150' w='300' h='150' item-h='20'/>"
           "</component></presetbrowser>";
}

class PresetSearchFixture : public ::testing::Test {
protected:
    PresetSearchFixture()
    {
        auto owned = std::make_unique<PresetBrowserController>(mFolder.Path() + "/db.db3", &mManager,
                                                               std::vector<std::string>{"Orvex V3"});
        // Taken before the move, which leaves `owned` null; the manager then owns the controller.
        mBrowser = owned.get();
        mManager.SetPresetBrowserController(std::move(owned));
        mBrowser->Initialize(false, false, false);
        // The same 5 is the current preset's instrument and the one Add gives to its presets; keep
        // the three in step.
        mBrowser->GetModel().AddInstruments({5});
        mManager.GetCurrentPreset().id.instrumentId = 5;
        mBrowser->SetAnnouncer([this](const std::string& text) { mAnnounced.push_back(text); });
        // Four types and three banks contain "as", one more than the limits of three and two that
        // the tests expect. "Rock'n Roll" brings a quote into a searched name, and "Keys" is both
        // a bank and a type, so one name can be active in two categories.
        Add("Alpha", "Bass Bank", "Bass");
        Add("Beta", "Brass Bank", "Brass");
        Add("Gamma", "Glass Bank", "Bassoon Extra Long");
        Add("Delta", "Rock'n Roll", "Bass Lead");
        Add("Epsilon", "Keys", "Keys");
    }
    void Add(const std::string& name, const std::string& bank, const std::string& type,
             const std::string& subtype = "Sub")
    {
        Ondrel::PresetDataId preset;
        preset.name = name;
        preset.bank = bank;
        preset.type = type;
        preset.subtype = subtype;
        preset.soundDesigner = "Anna";
        preset.instrumentId = 5;
        mBrowser->GetModel().AddOrUpdatePreset(preset, "/presets/" + name, 1700000000);
    }
    void Build(const std::string& chipsAttributes = {})
    {
        mBench = std::make_unique<ButtonBench>(&mManager, 1000, 700);
        // A failed ASSERT_TRUE returns from Build only, not from the test, and the pointers below
        // are then not set.
        ASSERT_TRUE(mBench->Build(PageXml(chipsAttributes))) << mBench->Error();
        page = &mBench->Get<PresetBrowser>("Preset Browser");
        bar = &mBench->Get<SmartSearchBarPresetBrowser>("searchbar");
        dialog = &mBench->Get<SearchResultDialog>("SearchResultDialog");
        chips = &mBench->Get<ActiveFiltersComponent>("Active Filters");
        // Runs before the journal exists, so signals from this first filtering are not recorded.
        mBrowser->filterPresetList(true, true);
        mJournal = std::make_unique<TextBoxJournal>(*bar);
        for (const char* name : {"FilterValidatedVoid", "DeleteKeyPressed", "SearchChanged"})
            mJournal->WatchVoid(name);
        // Tests compare whole journals, so watching another signal can change the lists they
        // expect.
        mJournal->WatchInt("FilterValidated");
        mJournal->WatchInt("IsEmpty");
    }
    // Types the text and lets the search delay run out.
    void Search(const std::string& text)
    {
        bar->SetText(text);
        // Calling the callback directly runs the search at once, without a message loop or a wait.
        bar->timerCallback(SmartSearchBarPresetBrowser::kSearchTimer);
    }
    std::vector<std::string> Pills(size_t zone) const
    {
        std::vector<std::string> texts;
        for (const auto& entry : dialog->GetResultContainer(zone)->GetSmartChildren())
            texts.push_back(entry.child->GetText());
        return texts;
    }
    SearchResultComponent& Pill(const std::string& text) const
    {
        // Returns the first match in the dialog's order, so of two pills with equal text the later
        // one is out of reach. No match throws, which fails the test with the missing text.
        for (SearchResultComponent* pill : dialog->GetResults())
            if (pill->GetText() == text)
                return *pill;
        throw std::runtime_error("no pill " + text);
    }
    // The index runs on across the zones: after searching "as", Bass is 0, Brass 1 and Bass Bank
    // 2.
    size_t IndexOf(const std::string& text) const { return static_cast<size_t>(Pill(text).GetIndex()); }
    std::vector<std::string> ChipNames() const { return mBrowser->GetActiveFiltersModel().GetFilterNames(); }
    void Select(Ondrel::JuceOndrelLib::SmartFilledController& category, const std::string& name)
    {
        category.ToggleSelection(name, true, true, true);
    }
    static juce::KeyPress Key(int code) { return juce::KeyPress(code); }

    // Members are destroyed in reverse order, so the journal goes before the widgets it watches,
    // the widgets before the manager and its controller, and JUCE shuts down last.
    juce::ScopedJuceInitialiser_GUI mGui;
    TemporaryFolder mFolder;
    LoadRecorder mManager;
    PresetBrowserController* mBrowser = nullptr;
    std::unique_ptr<ButtonBench> mBench;
    std::unique_ptr<TextBoxJournal> mJournal;
    std::vector<std::string> mAnnounced;
    PresetBrowser* page = nullptr;
    SmartSearchBarPresetBrowser* bar = nullptr;
    SearchResultDialog* dialog = nullptr;
    ActiveFiltersComponent* chips = nullptr;
};

} // namespace OrvexTest
