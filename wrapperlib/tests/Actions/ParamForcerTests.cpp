// Forced and proxied parameters as the controller builds them from the
// instrument's actions file, and the contract every action keeps: its own
// source tag from the controller's counter, and no notification once its
// part's actions were rebuilt.
#include "ActionsTestSupport.h"

#include "Actions/ActionsParameterControllerGenerator.h"
#include "Actions/ParamForcer.h"
#include "Actions/ProxyParam.h"
#include "GUI/JucedGuiParamController.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using Ondrel::WrapperLib::ActionsParameterControllerGenerator;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedGuiParamController;
using Ondrel::WrapperLib::ParamForcer;
using Ondrel::WrapperLib::ProxyParam;

namespace {

// Builds a controller from action nodes given as text, moves parameters under chosen source tags
// and compares the writes that follow. Start lays down the actions, Set makes a move under kUser
// unless another tag is given, and TakeWrites hands over the writes recorded since it was last
// called. Each expected entry joins a tag, a parameter id and a value, so a test sees who wrote
// and in which order. The later cases check how tags are handed out and that a rebuilt part drops
// its listeners.
constexpr int32_t kUser = BaseController::kSourceController;

using ParamForcerTest = ControllerWithActions;

TEST_F(ParamForcerTest, WritesItsValueBackToTheParameterThatMoved)
{
    Start("<param_forcer val='0.5'><multiple_params param='T_A'/><multiple_params param='T_B'/></param_forcer>"
          "<param_forcer val='0.25'/>");
    // The slot keeps its actions in file order, so front is the forcer with two parameters. The
    // list holds a base type, and the cast yields null for another kind, which the next line turns
    // into a stop before the pointer is used.
    const ParamForcer* forcer = dynamic_cast<const ParamForcer*>(mController->GetSlot(0, 0).mActions.front().get());
    ASSERT_NE(forcer, nullptr);
    const auto tag = static_cast<int32_t>(forcer->GetSourceTag());

    // One call leaves two entries: the user's 0.8 comes first, then the forcer answers with 0.5 on
    // the same parameter under its own tag. T_B stays at 0.0 because a forcer touches the member
    // that moved, not its whole list.
    Set("T_A", 0.8f);
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(kUser, "T_A", 0.8f), W(tag, "T_A", 0.5f)}));
    EXPECT_FLOAT_EQ(Value("T_A"), 0.5f);
    EXPECT_FLOAT_EQ(Value("T_B"), 0.0f);
    // Also a move onto the forced value is written back.
    Set("T_B", 0.5f);
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(kUser, "T_B", 0.5f), W(tag, "T_B", 0.5f)}));
    // The forcer without parameters listens to nothing.
    Set("T_C", 0.9f);
    EXPECT_EQ(TakeWrites().size(), 1u);
}

TEST_F(ParamForcerTest, ValTextsAndDescriptionErrors)
{
    Start("");
    // ReadAgain gives back the message of a failed read, or an empty text when the node was built.
    // The value counts only in that second case, so the 0 in the failing rows is filler.
    struct Case {
        const char* node;
        std::string error;
        float value; // of a built forcer
    };
    // Text after a leading number is ignored, so '0.7abc' reads as 0.7, and an empty val reads as
    // 0. An absent val is an error of its own.
    const Case cases[] = {
        {"<param_forcer val='0.7abc'><multiple_params param='T_A'/></param_forcer>", "", 0.7f},
        {"<param_forcer val=''/>", "", 0.0f},
        {"<param_forcer val='1.5'/>", "ParamForcer: val attribute's value must be 0 <= x <= 1, but is 1.500000", 0},
        {"<param_forcer val='-0.1'/>", "ParamForcer: val attribute's value must be 0 <= x <= 1, but is -0.100000", 0},
        {"<param_forcer><multiple_params param='T_A'/></param_forcer>", "ParamForcer: you must specify a val ", 0},
        // The parameter list is read first: its error comes before the value's.
        {"<param_forcer val='7'><multiple_params param='NOPE'/></param_forcer>", "ParamForcer: unknown param ", 0},
        {"<param_forcer val='0.5'><multiple_params/></param_forcer>", "Attribute (param) required not defined", 0},
        {"<proxy_param><multiple_params param='T_A'/><multiple_params param='NOPE'/></proxy_param>",
         "ParamForcer: unknown param ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAgain(c.node), c.error) << c.node;
        if (c.error.empty()) {
            ASSERT_NE(Newest<ParamForcer>(), nullptr) << c.node;
            EXPECT_FLOAT_EQ(Newest<ParamForcer>()->GetValue(), c.value) << c.node;
        }
    }
}

using ProxyParamTest = ControllerWithActions;

TEST_F(ProxyParamTest, ACopyGoesToEveryMemberThatDiffers)
{
    Start("<proxy_param><multiple_params param='COARSE_TUNE_OSC1'/><multiple_params param='T_A'/>"
          "<multiple_params param='T_B'/></proxy_param>"
          "<proxy_param><multiple_params param='T_DATA'/><multiple_params param='T_DATA2'/></proxy_param>");
    const auto& actions = mController->GetSlot(0, 0).mActions;
    const auto tag = static_cast<int32_t>(dynamic_cast<const ProxyParam&>(*actions.front()).GetSourceTag());

    // The members are written in the order of the node, COARSE_TUNE_OSC1 before T_B, and T_A is
    // left out because it already holds the 0.3.
    Set("T_A", 0.3f);
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(kUser, "T_A", 0.3f), W(tag, "COARSE_TUNE_OSC1", 0.3f),
                                                      W(tag, "T_B", 0.3f)}));
    // A member already at the value is not written.
    Set("T_B", 0.7f, tag);
    // The move above carried the proxy's own tag, so it was not copied: T_B is at 0.7 and the
    // others still at 0.3. Emptying the record keeps that write out of the next comparison, in
    // which just T_A still differs from 0.7.
    TakeWrites();
    Set("COARSE_TUNE_OSC1", 0.7f);
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(kUser, "COARSE_TUNE_OSC1", 0.7f), W(tag, "T_A", 0.7f)}));
    EXPECT_FLOAT_EQ(Value("T_B"), 0.7f);

    // A data value is copied as data.
    const char bytes[4] = {1, 2, 3, 4};
    ParamValue data = ParamValue::FromData(bytes, sizeof bytes);
    mController->SetParamValue(kUser, IdOf("T_DATA"), data);
    const auto dataTag = dynamic_cast<const ProxyParam&>(*actions.back()).GetSourceTag();
    // A data write is recorded with the word data in place of a number, so this shows order, tags
    // and ids; the bytes are compared below.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{std::to_string(kUser) + " " + std::to_string(IdOf("T_DATA")) +
                                                          " data",
                                                      std::to_string(dataTag) + " " + std::to_string(IdOf("T_DATA2")) +
                                                          " data"}));
    const auto record = mController->GetParamValueRecord(IdOf("T_DATA2"));
    ASSERT_TRUE(record.has_value());
    // The size must match before memcmp runs, as it reads four bytes from both sides.
    ASSERT_EQ(record->mSize, sizeof bytes);
    EXPECT_EQ(std::memcmp(record->mData, bytes, sizeof bytes), 0);
}

TEST_F(ProxyParamTest, TwoHostVisibleMembersAreRefusedAndLeaveNoListener)
{
    Start("");
    // T_A is an internal parameter and the other two are visible to the host, one more than a
    // proxy may hold. The single write after the refusal shows that nothing built on the way is
    // still listening to T_A.
    EXPECT_EQ(ReadAgain("<proxy_param><multiple_params param='T_A'/><multiple_params param='COARSE_TUNE_OSC1'/>"
                        "<multiple_params param='RANGE_OSC1'/></proxy_param>"),
              "ParamForcer: Only one param should be vst(usualy the param used by engine) , others should be internal ");
    Set("T_A", 0.4f);
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(kUser, "T_A", 0.4f)});
}

using ActionContract = ControllerWithActions;

TEST_F(ActionContract, ActionsTakeTheirTagsFromTheControllersCounterAfterTheGuiControllers)
{
    Start("");
    ActionsParameterControllerGenerator generator(mController);
    const uint32_t id = IdOf("COARSE_TUNE_OSC1");
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController> first(
        generator.CreateParameterController(static_cast<int>(id), nullptr, nullptr));
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController> second(
        generator.CreateParameterController(static_cast<int>(IdOf("T_A")), nullptr, nullptr));
    auto& firstBinding = dynamic_cast<JucedGuiParamController&>(*first);
    auto& secondBinding = dynamic_cast<JucedGuiParamController&>(*second);
    // Each registered itself as it was made: the counter's first two tags.
    EXPECT_EQ(firstBinding.GetSourceTag(), 13u);
    EXPECT_EQ(secondBinding.GetSourceTag(), 14u);

    // The generator's controller is the GUI's kind over the id and its descriptor.
    EXPECT_EQ(firstBinding.GetParamId(), id);
    EXPECT_EQ(first->GetDescriptorName(), mController->GetParamDescriptor(id).mName);
    EXPECT_EQ(generator.GetPresetManager(), mController->GetPresetManager());
    // The call asks for T_B, yet the controller stays on the id it was made with.
    generator.RebindParameterController(first.get(), static_cast<int>(IdOf("T_B")));
    EXPECT_EQ(firstBinding.GetParamId(), id);

    ASSERT_EQ(ReadAgain("<param_forcer val='0.5'><multiple_params param='T_B'/></param_forcer>"
                        "<proxy_param><multiple_params param='T_A'/><multiple_params param='T_C'/></proxy_param>"),
              "");
    Set("T_B", 0.9f);
    Set("T_A", 0.6f);
    // Tags 13 and 14 went to the two GUI controllers, so the nodes take 15 and 16 in file order.
    const int32_t forcer = 15;
    const int32_t proxy = 16;
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(kUser, "T_B", 0.9f), W(forcer, "T_B", 0.5f),
                                                      W(kUser, "T_A", 0.6f), W(proxy, "T_C", 0.6f)}));
    // A notification that carries the action's own tag is its own write coming back.
    Set("T_B", 0.9f, forcer);
    Set("T_A", 0.1f, proxy);
    // Two moves, two entries: T_B keeps 0.9 instead of going back to 0.5, and T_C is not sent 0.1.
    // Without this check a forcer would answer its own writes without end.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(forcer, "T_B", 0.9f), W(proxy, "T_A", 0.1f)}));
}

TEST_F(ActionContract, APartsRebuiltActionsHearNothingOfTheirOldParameters)
{
    Start("<param_forcer val='0.5'><multiple_params param='T_A'/></param_forcer>"
          "<preset_parameters_lock lock='T_LOCK'><param name='T_B'/></preset_parameters_lock>");
    // With the instrument, part 1 reads the same file too.
    ASSERT_TRUE(mController->ReloadParameters(1, BaseController::kOwnInstrumentId, 0));
    const uint32_t partOne = Ondrel::WrapperLib::ParamIds::AddPart(IdOf("T_A"), 1);
    ASSERT_EQ(mController->GetSlot(0, 1).mActions.size(), 1u);
    ASSERT_EQ(mController->GetSlot(0, 1).mPresetLocks.size(), 1u);
    ParamValue moved = ParamValue::FromFloat(0.8f);
    TakeWrites();
    mController->SetParamValue(kUser, partOne, moved);
    EXPECT_EQ(TakeWrites().size(), 2u) << "part 1's forcer holds its T_A";

    WriteActions("");
    Ondrel::WrapperLib::SlotData part = mController->MakeSlotData(0, 1);
    // Reading the now empty actions replaces what part 1 held, locks included; the old forcer has
    // to leave T_A's listeners at this point.
    mController->CreateAndAddAllParamActions(part, "Orvex V3");
    EXPECT_TRUE(mController->GetSlot(0, 1).mActions.empty());
    EXPECT_TRUE(mController->GetSlot(0, 1).mPresetLocks.empty());
    moved = ParamValue::FromFloat(0.8f);
    mController->SetParamValue(kUser, partOne, moved);
    EXPECT_EQ(TakeWrites().size(), 1u);
    EXPECT_FLOAT_EQ(mController->GetParamNormalizedValue(partOne), 0.8f);
    // The forcer of part 0 is still there.
    Set("T_A", 0.8f);
    EXPECT_FLOAT_EQ(Value("T_A"), 0.5f);
}

} // namespace
