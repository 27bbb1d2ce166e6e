// The parameter information modifier as the controller builds it from the
// instrument's actions file: a selector's item gives another parameter its
// name, mapping, unit and default, in this instance only.
#include "ActionsTestSupport.h"
#include "SecondOrvexInstance.h"

#include "Actions/ParamInfoModifier.h"
#include "Params/BaseParameter.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParamValueText.h"
#include "mapping/PotardMappingVariant.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamInfoModifier;

namespace {

// Switches a selector parameter and reads back how the modifier then describes a second parameter:
// its name, unit, mapping and default. Of collects that description from the live controller, and
// TitleRestarts counts the host calls that announce it. The selector's normalized value is scaled
// by its number of steps and truncated to pick a child, so the cases walk through the items, a
// value between two items and values past the last child. The remaining cases cover refused nodes
// and a second instance on the same host, which must not change.
class ParamInfoModifierTest : public ControllerWithActions {
protected:
    struct Description {
        std::string name;
        std::string unit;
        float mappingMax;
        float defaultValue;
    };
    Description Of(const std::string& name)
    {
        const uint32_t id = IdOf(name);
        const auto* parameter = mController->GetParameter(id);
        EXPECT_NE(parameter, nullptr) << name;
        return {parameter->GetName(), mController->GetParamUnit(id), mController->GetParamMapping(id).GetMax(),
                parameter->GetDefaultValue()};
    }
    int TitleRestarts() const
    {
        // The whole text has to match, so a restart whose flags combine the titles with others is
        // not counted.
        const auto calls = mHandler.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(),
                                           "restart " + std::to_string(Steinberg::Vst::kParamTitlesChanged)));
    }
};

// Three items, three children; the destination is host-visible.
constexpr char kModifier[] =
    "<param_info_modifier src='T_SEL' dest='COARSE_TUNE_OSC1'>"
    "<child name='Rate' unit='Hz' mapping='linear' mapping-min='0' mapping-max='200' defaultvalmapped='100'/>"
    "<child name='' unit='st' defaultvalnorm='0.25'/>"
    "<child name='Third' reset_on_change='' defaultvalnorm='0.75'/>"
    "</param_info_modifier>";

TEST_F(ParamInfoModifierTest, TheSelectedItemsChildDescribesTheDestination)
{
    Start(kModifier);
    const Description before = Of("COARSE_TUNE_OSC1");
    EXPECT_EQ(before.unit, mController->GetParamDescriptor(IdOf("COARSE_TUNE_OSC1")).mUnit)
        << "nothing is applied at creation";

    // Three items make two steps: 0.0 picks child 0, 0.5 gives 1 and 1.0 gives 2.
    Set("T_SEL", 0.0f);
    Description now = Of("COARSE_TUNE_OSC1");
    EXPECT_EQ(now.name, "Rate");
    EXPECT_EQ(now.unit, "Hz");
    EXPECT_FLOAT_EQ(now.mappingMax, 200.0f);
    EXPECT_FLOAT_EQ(now.defaultValue, 0.5f); // 100 on 0..200
    EXPECT_EQ(TitleRestarts(), 2) << "the host re-reads its parameter's information for its title and its units";

    Set("T_SEL", 0.5f);
    now = Of("COARSE_TUNE_OSC1");
    EXPECT_EQ(now.name, "Osc 1 Coarse Tune") << "an empty name gives the descriptor's back";
    EXPECT_EQ(now.unit, "st");
    EXPECT_FLOAT_EQ(now.mappingMax, 200.0f) << "a child without mapping keeps the last one";
    EXPECT_FLOAT_EQ(now.defaultValue, 0.25f);

    // Drops the earlier writes so that the list below holds this one switch. Its first entry is
    // the selector's own move, since Set uses tag 2 by default too.
    TakeWrites();
    Set("T_SEL", 1.0f);
    EXPECT_EQ(Of("COARSE_TUNE_OSC1").name, "Third");
    // Reset on change with a default: the destination goes to it under tag 2.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_SEL", 1.0f), W(2, "COARSE_TUNE_OSC1", 0.75f)}));

    // 0.49 of two steps truncates to the first child; whoever made the change.
    Set("T_SEL", 0.49f, BaseController::kSourceMidi);
    EXPECT_EQ(Of("COARSE_TUNE_OSC1").name, "Rate");
}

TEST_F(ParamInfoModifierTest, DefaultsResetsAndChildrenPastTheItems)
{
    // In the first node 300 lies past the mapping's 200, so the default becomes 1.0 instead of
    // 1.5.
    Start("<param_info_modifier src='T_SEL' dest='T_A'>"
          "<child name='x' mapping='linear' mapping-min='0' mapping-max='200' defaultvalmapped='300'/>"
          "<child name='y' reset_on_change=''/><child name='z'/></param_info_modifier>"
          "<param_info_modifier src='T_SEL5' dest='T_B'><child name='1'/><child name='2'/><child name='3'/>"
          "</param_info_modifier>");
    const auto& actions = mController->GetSlot(0, 0).mActions;
    const auto& infos = dynamic_cast<const ParamInfoModifier&>(*actions.front()).GetInfos();
    ASSERT_EQ(infos.size(), 3u);
    // A missing default would read as -1 here and fail the comparison, as no normalized value is
    // negative.
    EXPECT_FLOAT_EQ(infos[0].mDefaultValue.value_or(-1.0f), 1.0f) << "a mapped default is limited to the range";

    // reset_on_change without a default changes the description only.
    TakeWrites();
    Set("T_SEL", 0.5f);
    EXPECT_EQ(Of("T_A").name, "y");
    EXPECT_EQ(TakeWrites().size(), 1u);

    // Five items, three children: item 4 has no child; nothing changes, logged once.
    Set("T_SEL5", 0.25f);
    EXPECT_EQ(Of("T_B").name, "2");
    // Five items make four steps. 0.25 gave index 1, 1.0 gives 4 and 0.9 gives 3.6, cut to 3;
    // children exist for 0 to 2. Going through 3 makes the second 1.0 a new change, so the single
    // line for index 4 shows that a repeat is not logged.
    Set("T_SEL5", 1.0f);
    Set("T_SEL5", 0.9f);
    Set("T_SEL5", 1.0f);
    EXPECT_EQ(Of("T_B").name, "2");
    const auto lines = mLog.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("[DISCRETE PARAM CONVERTER] no child for index 4") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(ParamInfoModifierTest, DescriptionErrors)
{
    Start("");
    // A default is either normalized or given in the mapping's units. The second form needs a
    // mapping to be turned into 0 to 1, so it is refused without one, and so are both forms
    // together.
    const std::pair<const char*, std::string> cases[] = {
        {"<param_info_modifier src='T_SEL' dest='T_A'><for src='I' from='1' to='2'/></param_info_modifier>",
         "[DISCRETE PARAM CONVERTER] Unknown node for"},
        {"<param_info_modifier src='T_SEL' dest='T_A'><child name='P' defaultvalnorm='0' defaultvalmapped='1'/>"
         "</param_info_modifier>",
         "Param P: can't have both defaultvalnorm and defaultvalmapped."},
        {"<param_info_modifier src='T_SEL' dest='T_A'><child name='P' defaultvalmapped='1'/></param_info_modifier>",
         "Param P: can't defaultvalmapped without a mapping."},
        {"<param_info_modifier src='T_SEL' dest='T_A'><child/></param_info_modifier>",
         "Attribute (name) required not defined"},
        {"<param_info_modifier dest='T_A'/>", "Attribute (src) required not defined"},
        {"<param_info_modifier src='T_SEL'/>", "Attribute (dest) required not defined"},
        {"<param_info_modifier src='T_SEL' dest='NOPE'/>", "[DISCRETE PARAM CONVERTER] Unknown param NOPE"},
    };
    // The controller from Start is read again for each row; a failed read leaves it usable for the
    // next.
    for (const auto& [node, error] : cases)
        EXPECT_EQ(ReadAgain(node), error) << node;
}

TEST_F(ParamInfoModifierTest, AnotherInstanceKeepsItsOwnValueTexts)
{
    // The oscillator's coarse knob reads in hertz in its low range, in semitones otherwise.
    Start("<param_info_modifier src='RANGE_OSC1' dest='COARSE_TUNE_OSC1'>"
          "<child name='Osc 1 Rate' unit='Hz' mapping='linear' mapping-min='0.3' mapping-max='30'/>"
          "<child name=''/><child name=''/><child name=''/><child name=''/></param_info_modifier>");
    // Both instances get the same host object, so a description kept in shared state would show up
    // in the other one.
    SecondOrvexInstance other(&mHost);
    ASSERT_TRUE(other.mStarted);
    const uint32_t id = IdOf("COARSE_TUNE_OSC1");
    // The value is fixed at 1.0, so a changed text comes from the description that instance holds
    // and not from a moved parameter.
    const auto text = [&](const Ondrel::WrapperLib::IParamManager& manager) {
        return Ondrel::WrapperLib::GetParamValueText(manager, id, ParamValue::FromFloat(1.0f), true);
    };
    const std::string otherBefore = text(*other.Get());
    const std::string ownBefore = text(*mController);
    // 0.0 selects the first child, whose mapping ends at 30, so the full value 1.0 must now read
    // as 30.
    Set("RANGE_OSC1", 0.0f);
    EXPECT_NE(text(*mController), ownBefore);
    EXPECT_NE(text(*mController).find("30"), std::string::npos) << text(*mController);
    EXPECT_EQ(text(*other.Get()), otherBefore);
    EXPECT_EQ(other->GetParamUnit(id), mController->GetParamDescriptor(id).mUnit);
}

} // namespace
