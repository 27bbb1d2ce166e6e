// The browser page's active-filter chips against what the user picks and removes: the chips shown
// are the active filters, once each, whatever was picked, removed or cleared before.
#include "PresetSearchTestSupport.h"

#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SimpleFilledComponent.h"
#include "widgets/filters/SmartFilledTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace ActiveFilterChipsTesting {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::EditableButton;
using Ondrel::JuceOndrelLib::SimpleFilledComponent;
using Ondrel::JuceOndrelLib::SmartFilledTypes;
using Strings = std::vector<std::string>;

// The page of the search tests with the shipped kind of Types panel: each type with its subtypes.
std::string PageWithTypesPanel()
{
    std::string xml = PageXml();
    const std::string plain = "<smartfilledcomponent title='List Types Filter' x='0' y='150' w='300' h='150' item-h='20'/>";
    const size_t at = xml.find(plain);
    if (at != std::string::npos)
        xml.replace(at, plain.size(),
                    "<smartfilledtypes title='List Types Filter' x='0' y='150' w='300' h='150' item-h='110'"
                    " elem-by-row='1' element-resize='1' element-bounds='0,0,300,104' display-title-out-of-element='1'"
                    " title-bounds='8,4,200,20'/>");
    return xml;
}

class ActiveFilterChips : public PresetSearchFixture {
protected:
    ActiveFilterChips()
    {
        Add("Ring Cathedral", "Pads and Keys", "Pad", "Atmosphere");
        Add("Night Air", "Pads and Keys", "Pad", "Atmosphere");
        Add("Soft Choir", "Pads and Keys", "Pad", "Choir");
        Add("Tine Keys", "Pads and Keys", "Keys", "Bells");
    }
    void BuildWithTypesPanel()
    {
        mBench = std::make_unique<ButtonBench>(&mManager, 1000, 700);
        ASSERT_TRUE(mBench->Build(PageWithTypesPanel())) << mBench->Error();
        page = &mBench->Get<PresetBrowser>("Preset Browser");
        chips = &mBench->Get<ActiveFiltersComponent>("Active Filters");
        types = &mBench->Get<SimpleFilledComponent>("List Types Filter");
        mBrowser->filterPresetList(true, true);
    }
    static EditableButton& ItemNamed(const SimpleFilledComponent& list, const std::string& text)
    {
        for (EditableButton* item : list.GetItemButtons())
            if (item->isVisible() && item->GetText() == text)
                return *item;
        throw std::runtime_error("no item " + text + " in " + list.getName().toStdString());
    }
    static juce::Component* Below(juce::Component& parent, const std::string& name)
    {
        for (juce::Component* child : parent.getChildren()) {
            if (child->getName().toStdString() == name)
                return child;
            if (juce::Component* found = Below(*child, name))
                return found;
        }
        return nullptr;
    }
    // A click on the type (with ctrl: added to the types picked before).
    void PickType(const std::string& type, bool add)
    {
        const juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier |
                                      (add ? juce::ModifierKeys::ctrlModifier : 0));
        Click(ItemNamed(*types, type), true, mods);
    }
    void PickSubtype(const std::string& type, const std::string& subtype)
    {
        auto* list = dynamic_cast<SimpleFilledComponent*>(
            Below(*types, "List Types Filter" + std::string(SmartFilledTypes::kSubtypesMiddle) + type));
        ASSERT_NE(list, nullptr) << "no subtype list of " << type;
        Click(ItemNamed(*list, subtype));
    }
    // The chips the user sees, in their order.
    Strings Shown() const
    {
        Strings texts;
        for (size_t i = 0; i < chips->GetItemSlotCount(); ++i)
            if (chips->GetItem(i)->isVisible())
                texts.push_back(chips->GetItem(i)->GetText());
        return texts;
    }
    // A click on the shown chip of that text (its cross is part of it).
    void RemoveChip(const std::string& text) { Click(ItemNamed(*chips, text)); }
    // What ALL runs when it leaves the liked presets, a tag or the user presets.
    void ClearAll() { mBrowser->ClearAllFilters(true); }
    size_t Results() const { return page->mResultList->Records().size(); }

    SimpleFilledComponent* types = nullptr;
};

struct Step {
    enum Kind { kType, kAddType, kSubtype, kRemove, kAll } kind;
    std::string name;
    std::string type = {};
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
    Strings chipsAfter;
    size_t resultsAfter;
};

// Nine presets: the five of the search tests (types Bass, Brass, Bass Lead, Keys, and one outside the
// catalogue), three Pads (two Atmosphere, one Choir) and one Keys.
const Sequence kSequences[] = {
    {"a type and its subtype, the type removed: the subtype stays, once",
     {{Step::kType, "Pad"}, {Step::kSubtype, "Atmosphere", "Pad"}, {Step::kRemove, "Pad"}},
     {"Atmosphere"}, 2},
    {"then the subtype removed too: nothing left",
     {{Step::kType, "Pad"}, {Step::kSubtype, "Atmosphere", "Pad"}, {Step::kRemove, "Pad"}, {Step::kRemove, "Atmosphere"}},
     {}, 9},
    {"two types, the first removed",
     {{Step::kType, "Pad"}, {Step::kAddType, "Keys"}, {Step::kRemove, "Pad"}}, {"Keys"}, 2},
    {"two types, the second removed, then a new type",
     {{Step::kType, "Pad"}, {Step::kAddType, "Keys"}, {Step::kRemove, "Keys"}, {Step::kAddType, "Bass"}},
     {"Pad", "Bass"}, 4},
    {"after a removal and ALL, a new type shows its chip alone",
     {{Step::kType, "Pad"}, {Step::kSubtype, "Atmosphere", "Pad"}, {Step::kRemove, "Pad"}, {Step::kAll, ""},
      {Step::kType, "Keys"}},
     {"Keys"}, 2},
    {"a plain click on another type replaces the type and its subtype",
     {{Step::kType, "Pad"}, {Step::kSubtype, "Choir", "Pad"}, {Step::kType, "Keys"}}, {"Keys"}, 2},
    {"three chips, the middle one removed, then the others",
     {{Step::kType, "Pad"}, {Step::kAddType, "Keys"}, {Step::kAddType, "Bass"}, {Step::kRemove, "Keys"},
      {Step::kRemove, "Bass"}, {Step::kRemove, "Pad"}},
     {}, 9},
};

TEST_F(ActiveFilterChips, TheChipsShownAreTheActiveFiltersAfterEveryPickAndRemoval)
{
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.what);
        BuildWithTypesPanel();
        ClearAll();
        ASSERT_TRUE(Shown().empty());
        for (const Step& step : sequence.steps) {
            switch (step.kind) {
            case Step::kType: PickType(step.name, false); break;
            case Step::kAddType: PickType(step.name, true); break;
            case Step::kSubtype: PickSubtype(step.type, step.name); break;
            case Step::kRemove: RemoveChip(step.name); break;
            case Step::kAll: ClearAll(); break;
            }
            EXPECT_EQ(Shown(), ChipNames()) << "after " << step.name << ": the chips shown are not the active filters";
        }
        EXPECT_EQ(ChipNames(), sequence.chipsAfter);
        EXPECT_EQ(Shown(), sequence.chipsAfter);
        EXPECT_EQ(Results(), sequence.resultsAfter);
        mBench.reset();
    }
}

} // namespace ActiveFilterChipsTesting
