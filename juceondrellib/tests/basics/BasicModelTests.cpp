/*
 * Tests the parameter side of a tool GUI, where a singleton table of descriptions feeds the
 * controllers, the GUI builder and the preset wrapper. A test enters descriptions by id, reads or
 * writes them through one of these classes, then checks the table, the notified bindings or the
 * log. A controller looks its id up in the table and answers 0.5 where there is no entry. The
 * fixture empties the table after each of its tests, and the last test follows the life of the two
 * shared managers.
 */
#include "BuildPassTestSupport.h"
#include "log/CException.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "Midi/BasicMidiAssignmentManager.h"
#include "Preset/data/PresetData.h"
#include "basics/BasicParameterController.h"
#include "basics/BasicParametersDescriptors.h"
#include "basics/BasicPresetManager.h"
#include "basics/BasicPresetParamWrapper.h"
#include "basics/BasicUIBuilder.h"
#include "widgets/sliders/core/ISlider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::BasicMidiAssignmentManager;
using Ondrel::JuceOndrelLib::BasicParamDescription;
using Ondrel::JuceOndrelLib::BasicParameterController;
using Ondrel::JuceOndrelLib::BasicParametersDescriptors;
using Ondrel::JuceOndrelLib::BasicPresetManager;
using Ondrel::JuceOndrelLib::BasicPresetParamWrapper;
using Ondrel::JuceOndrelLib::BasicUIBuilder;

BasicParametersDescriptors& Descriptors()
{
    return *BasicParametersDescriptors::GetInstance();
}

// Fixture entries of the description table, removed again afterwards.
class DescriptionTable : public testing::Test {
protected:
    // The table outlives the test object. An entry named Cutoff left behind would keep the lookup
    // in ParameterNamesResolveOrFailLoudly from throwing.
    void TearDown() override { Descriptors().Clear(); }
    static BasicParamDescription Entry(uint32_t id, const std::string& name, float value,
                                       std::vector<std::string> items = {})
    {
        BasicParamDescription description;
        description.mId = id;
        description.mName = name;
        description.mValue = value;
        description.mItems = std::move(items);
        return description;
    }
};

// A binding that counts the updates it is told of and answers its own value text.
class CountingBinding : public DUI::IViewControlled {
public:
    CountingBinding() : IViewControlled(nullptr, {}, nullptr) {}
    void UpdateViewFromModel(DUI::ParamId) override { ++updates; }
    std::string GetValueText(DUI::ParamId id) override { return "own text " + std::to_string(id); }
    int updates = 0;
};

// A tool GUI built by BasicUIBuilder over a root of its own.
class ToolGui : private OrvexTest::RootHolder, public BasicUIBuilder {
public:
    // RootHolder has to stay first in the base list: bases are constructed in that order, and
    // BasicUIBuilder is given the component from mRoot in its own constructor.
    ToolGui() : RootHolder(200, 100), BasicUIBuilder(mRoot.get(), 0) {}
    bool Build(const std::string& body)
    {
        // BuildUI reads from a file, so the body is wrapped in a components element and written to
        // the resource folder first.
        const std::string path = mResources.Write(
            "gui.xml", OrvexTest::GuiFile("<components x='0' y='0'>" + body + "</components>"));
        return BuildUI(path, "", "", false, nullptr);
    }
    template <class T>
    T* Find(const std::string& name)
    {
        // Looks up the title given in the XML. An unknown title and a component of another type
        // both give null, so callers check the pointer first.
        const auto found = GetShared().mComponents.find(name);
        return found == GetShared().mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

private:
    ResourceFolderFixture mResources;
};

TEST_F(DescriptionTable, AKnobOfAToolGuiShowsTheNeutralValueAndTurningItChangesNothing)
{
    ToolGui gui;
    ASSERT_TRUE(gui.Build("<softknob title='k' param='' x='0' y='0' w='40' h='40'/>")) << gui.GetLastError();
    auto* knob = gui.Find<Ondrel::JuceOndrelLib::ISlider>("k");
    ASSERT_NE(knob, nullptr);
    DUI::IParameterController& controller = knob->GetParameterControllerAt(0);
    auto* basic = dynamic_cast<BasicParameterController*>(&controller);
    ASSERT_NE(basic, nullptr);
    EXPECT_FLOAT_EQ(controller.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(basic->GetPlainValue(), 0.5f);
    EXPECT_EQ(controller.GetValueText(), knob->GetValueText(controller.GetBoundParamId()));

    // Another binding of the same parameter would hear of a real change.
    CountingBinding witness;
    // Constructing a controller with the witness registers it for the knob's own parameter, so an
    // update caused by either write below would be counted.
    BasicParameterController other(controller.GetBoundParamId(), &witness);
    knob->SetParamIdValue(controller.GetBoundParamId(), true, 0.9f);
    controller.SetValue(true, 0.8f);
    EXPECT_FLOAT_EQ(controller.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(other.GetValue(), 0.5f);
    EXPECT_EQ(witness.updates, 0);
}

TEST_F(DescriptionTable, ValueIndexValueTextAndPlainValue)
{
    Descriptors().SetEntry(Entry(1, "Wave", 1.0f, {"a", "b", "c", "d"}));
    Descriptors().SetEntry(Entry(2, "Wave0", 0.0f, {"a", "b", "c", "d"}));
    Descriptors().SetEntry(Entry(3, "Plain", 1.0f));
    BasicParamDescription discrete = Entry(4, "Steps", 0.6f, {"x", "y", "z"});
    discrete.mIsDiscrete = true;
    discrete.mUnit = "st";
    Descriptors().SetEntry(discrete);
    // Range 100 to 500, flipped: 0.25 becomes 0.75, and 100 + 0.75 * 400 gives the plain value 400
    // expected below.
    BasicParamDescription ranged = Entry(5, "Cutoff", 0.25f);
    ranged.mMapping.SetRange(100.0f, 500.0f);
    ranged.mMapping.SetFlipped(true);
    Descriptors().SetEntry(ranged);

    struct Case {
        uint32_t id;
        int index;
        float plain;
        std::string text;
    };
    // With items the value picks one: of four, 1.0 gives the last index 3; of three, 0.6 gives
    // index 1. The discrete entry 4 has 1 as its plain value too, not 0.6, and its text is the
    // item followed by the unit. Ids 3 and 5 have no items, so the index is 0 and the text comes
    // from the owner.
    const Case cases[] = {
        {1, 3, 1.0f, "d"}, {2, 0, 0.0f, "a"}, {3, 0, 1.0f, "own text 3"}, {4, 1, 1.0f, "y st"},
        {5, 0, 400.0f, "own text 5"},
    };
    CountingBinding owner;
    for (const Case& c : cases) {
        BasicParameterController controller(c.id, &owner);
        EXPECT_EQ(controller.GetValueIndex(), c.index) << c.id;
        EXPECT_EQ(controller.GetValueText(), c.text) << c.id;
        EXPECT_FLOAT_EQ(controller.GetPlainValue(), c.plain) << c.id;
    }
    BasicParameterController unowned(3, nullptr);
    EXPECT_EQ(unowned.GetValueText(), "");
}

TEST_F(DescriptionTable, WritesReachOnlyTableEntriesAndTheirBindings)
{
    Descriptors().SetEntry(Entry(7, "Level", 0.1f));
    CountingBinding first;
    CountingBinding second;
    BasicParameterController a(7, &first);
    BasicParameterController b(7, &second);
    // The first argument decides about notification: with true, each binding of id 7 hears of the
    // write, the writer's own included; the later write with false leaves the counts alone.
    a.SetValue(true, 0.75f);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.75f);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    a.SetValue(false, 0.25f);
    EXPECT_EQ(second.updates, 1);
    const char bytes[] = {'a', 'b', 'c'};
    // The array has no terminating zero, so the length 3 bounds the text. The data goes to the
    // shared entry, which is why the other controller can read it.
    b.SetData(bytes, 3, true);
    EXPECT_TRUE(a.IsDataParam());
    EXPECT_EQ(a.GetValueAsString(), "abc");
    EXPECT_EQ(first.updates, 2);

    // Moving a controller moves its binding's registration.
    b.SetParamId(8);
    a.SetValue(true, 0.5f);
    EXPECT_EQ(second.updates, 2);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.5f); // the default description
    // Entry 7 and the default description both stand at 0.5 now. Writing 0.9 tells them apart: it
    // would stick in entry 7, but id 8 has no entry to take it.
    b.SetValue(true, 0.9f);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.5f);
}

TEST_F(DescriptionTable, ParameterNamesResolveOrFailLoudly)
{
    LogLines log;
    ToolGui gui;
    bool internal = false;
    EXPECT_EQ(gui.GetParamIdFromName("c", "", internal), 0);
    try {
        gui.GetParamIdFromName("c", "Cutoff", internal);
        ADD_FAILURE() << "no exception";
    } catch (const Ondrel::CException& error) {
        // rfind with start 0 can match at position 0 only, so this tests the beginning and leaves
        // open what follows the bracket.
        EXPECT_EQ(std::string(error.what()).rfind("Param not found: Cutoff(", 0), 0u) << error.what();
    }
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().category, "gui");
    EXPECT_EQ(log.Lines().back().message, "Param not found: Cutoff");

    log.Clear();
    gui.ListParameters();
    EXPECT_TRUE(log.Lines().empty());

    Descriptors().SetEntry(Entry(0, "Zero", 0.5f));
    Descriptors().SetEntry(Entry(2, "Cutoff", 0.25f));
    EXPECT_EQ(gui.GetParamIdFromName("c", "Cutoff", internal), 2);
    // Two entries give two lines, but for ids 0 and 1: the listing goes by the number of entries,
    // and the gap at id 1 shows the default 0.5.
    gui.ListParameters();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].message, "Param: Zero                 - Id:0      - Val: 0.5   ");
    EXPECT_EQ(log.Lines()[1].message, "Param:                      - Id:1      - Val: 0.5   ");
}

TEST_F(DescriptionTable, PresetWrapperAnswersFromTheDescriptions)
{
    // Keeps the shared manager alive for the whole test; as the first local it is released last.
    const BasicPresetManager::Ref reference;
    auto* wrapper = dynamic_cast<BasicPresetParamWrapper*>(BasicPresetManager::GetInstance()->GetPresetParamWrapper());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetPresetManager(), BasicPresetManager::GetInstance());
    const std::pair<int, const char*> versions[] = {{3, "2.2"}, {6, "3.3"}, {60, "1.1.1.1"}, {7, ""}, {0, ""}};
    for (const auto& [id, text] : versions)
        EXPECT_EQ(wrapper->GetInstrumentVersion(id), text) << id;
    EXPECT_TRUE(wrapper->GetParamIds(0, 0).empty());
    EXPECT_FALSE(BasicPresetManager::GetInstance()->IsSoundDesignMode());

    Descriptors().SetEntry(Entry(4, "Level", 0.1f));
    Descriptors().SetEntry(Entry(5, "Sample", 0.1f));
    Ondrel::PresetData preset;
    // Descriptions and preset meet by name. Sample is present as text and as number, and the text
    // wins: entry 5 gets data while its value stays 0.1.
    preset.parameters["Level"] = 0.7f;
    preset.textParameters["Sample"] = "kick.wav";
    preset.parameters["Sample"] = 0.3f;
    wrapper->ReadParameter(preset, 4);
    wrapper->ReadParameter(preset, 5);
    wrapper->ReadParameter(preset, 9); // no entry: nothing
    EXPECT_FLOAT_EQ(Descriptors().Describe(4).mValue, 0.7f);
    EXPECT_FALSE(Descriptors().Describe(4).mHasData);
    EXPECT_TRUE(Descriptors().Describe(5).mHasData);
    EXPECT_FLOAT_EQ(Descriptors().Describe(5).mValue, 0.1f);
    EXPECT_EQ(wrapper->GetParamIds(0, 0), (std::vector<unsigned>{4, 5}));

    Ondrel::PresetData written;
    written.parameters["Level"] = 0.0f;
    wrapper->WriteParameter(written, 4);
    wrapper->WriteParameter(written, 5);
    // Writing differs from reading here: an id without an entry still stores the default
    // description's 0.5 in the preset.
    wrapper->WriteParameter(written, 9);
    EXPECT_FLOAT_EQ(written.parameters.at("Level"), 0.7f);
    EXPECT_EQ(written.textParameters.at("Sample"), "kick.wav");
    EXPECT_EQ(written.parameters.count("Sample"), 0u);
    EXPECT_FLOAT_EQ(written.parameters.at(""), 0.5f);
}

TEST(BasicMidiAssignmentManager, AnswersOfTheSubstituteManager)
{
    BasicMidiAssignmentManager manager;
    EXPECT_FALSE(manager.IsAftertouchController(128));
    EXPECT_FALSE(manager.IsPitchBendController(129));
    EXPECT_TRUE(manager.IsCompatibleLayout(16, 130));
    EXPECT_FALSE(manager.IsMidiLearnActive());
    // The setters keep nothing: learning stays off and no parameter becomes selected. Ids are
    // unsigned, so "none" is minus one cast to uint32_t, 4294967295.
    manager.SetMidiLearnActive(true);
    EXPECT_FALSE(manager.IsMidiLearnActive());
    EXPECT_EQ(manager.GetParamSelectedForMidiLearn(), static_cast<uint32_t>(-1));
    manager.SelectParamForMidiLearn(3, true);
    EXPECT_EQ(manager.GetParamSelectedForMidiLearn(), static_cast<uint32_t>(-1));
    EXPECT_EQ(manager.GetMidiAssignParamId(), static_cast<uint32_t>(-1));
    EXPECT_EQ(manager.GetAssignmentChangedParamId(), static_cast<uint32_t>(-1));
    EXPECT_EQ(manager.GetParamName(3), "");
}

TEST(BasicUIBuilder, TheLastBuilderReleasesTheSharedManagersAndANewOneMakesFreshOnes)
{
    ASSERT_FALSE((BasicPresetManager::RefCount() > 0));
    ASSERT_FALSE((BasicMidiAssignmentManager::RefCount() > 0));
    auto first = std::make_unique<ToolGui>();
    const Ondrel::IPresetManager* presets = first->GetPresetManager();
    EXPECT_EQ(presets, BasicPresetManager::GetInstance());
    EXPECT_EQ(first->GetMidiAssignmentManager(), BasicMidiAssignmentManager::GetInstance());
    auto second = std::make_unique<ToolGui>();
    EXPECT_EQ(second->GetPresetManager(), presets);
    // Closed in either order, the survivor's managers stay valid (AddressSanitizer would see a use after free).
    first.reset();
    // One builder is left, so the count must not have reached zero; the calls below go through
    // managers that the first builder already used.
    ASSERT_TRUE((BasicPresetManager::RefCount() > 0));
    EXPECT_FALSE(second->GetPresetManager()->IsSoundDesignMode());
    EXPECT_EQ(second->GetMidiAssignmentManager()->GetParamName(1), "");
    EXPECT_TRUE(second->Build("<softknob title='k' param='' x='0' y='0' w='40' h='40'/>")) << second->GetLastError();
    second.reset();
    EXPECT_FALSE((BasicPresetManager::RefCount() > 0));
    EXPECT_FALSE((BasicMidiAssignmentManager::RefCount() > 0));
    // Only the counts are checked: a fresh manager may get the address of the released one, so
    // comparing pointers would prove nothing.
    ToolGui third;
    EXPECT_TRUE((BasicPresetManager::RefCount() > 0));
    EXPECT_TRUE((BasicMidiAssignmentManager::RefCount() > 0));
}

} // namespace
