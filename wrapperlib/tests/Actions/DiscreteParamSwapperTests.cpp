// The discrete parameter swapper as the controller builds it from the
// instrument's actions file: the selector's item chooses the proxy that
// mirrors the target both ways.
#include "ActionsTestSupport.h"

#include "Actions/DiscreteParamSwapper.h"

#include <gtest/gtest.h>

using Ondrel::WrapperLib::DiscreteParamSwapper;

namespace {

// Float proxies of T_A and data proxies of T_DATA.
constexpr char kSwapperParams[] =
    "<param name='S_P0' defaultvalnorm='0'/><param name='S_P1' defaultvalnorm='0'/>"
    "<param name='S_P2' defaultvalnorm='0'/><param name='S_D0' datasize='4'/><param name='S_D1' datasize='4'/>"
    "<param name='S_D2' datasize='4'/>";

// T_SEL has three items, reached here at 0, 0.5 and 1, so a swapper on it needs three proxies. The
// proxies are internal parameters, which the swapper requires of all but one of its parameters.
class DiscreteParamSwapperTest : public ControllerWithActions {
protected:
    // The proxies are added before Start so that the descriptions can find them by name, including
    // those read later through ReadAgain.
    void StartSwappers(const std::string& actions)
    {
        mContents.AddInternalParams(kSwapperParams);
        Start(actions);
    }
    // The swapper writes under a source tag of its own, which lets a test tell its mirrored writes
    // from those made by Set under tag 2. A missing swapper fails the test and yields 0.
    uint32_t SwapperTag() const
    {
        const DiscreteParamSwapper* swapper = Newest<DiscreteParamSwapper>();
        EXPECT_NE(swapper, nullptr);
        return swapper != nullptr ? swapper->GetSourceTag() : 0;
    }
};

// The prefix is completed with 0, 1 and 2, so S_P gives S_P0 to S_P2 in item order.
std::string Swapper(const std::string& target, const std::string& prefix)
{
    return "<discrete_param_swapper selector_param='T_SEL' target_param='" + target + "'><proxy_param title='" +
           prefix + "0'/><proxy_param title='" + prefix + "1'/><proxy_param title='" + prefix +
           "2'/></discrete_param_swapper>";
}

TEST_F(DiscreteParamSwapperTest, TheSelectedProxyMirrorsTheTargetBothWays)
{
    StartSwappers(Swapper("T_A", "S_P"));
    const auto tag = static_cast<int32_t>(SwapperTag());
    Set("T_A", 0.3f);
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_A", 0.3f), W(tag, "S_P0", 0.3f)}))
        << "until the selector moves, the first proxy is selected";

    Set("T_SEL", 0.5f);
    // Moving the selector copies the target to the newly selected proxy, not the other way round:
    // S_P1 takes the 0.3 held by T_A.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_SEL", 0.5f), W(tag, "S_P1", 0.3f)}));
    Set("T_A", 0.4f);
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_A", 0.4f), W(tag, "S_P1", 0.4f)}));
    Set("S_P1", 0.6f);
    // Exactly two writes are expected. The mirrored write to T_A must not come back to S_P1, or
    // the two parameters would keep answering each other.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "S_P1", 0.6f), W(tag, "T_A", 0.6f)}));
    Set("S_P0", 0.9f);
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(2, "S_P0", 0.9f)}) << "a proxy not selected";
    EXPECT_FLOAT_EQ(Value("T_A"), 0.6f);

    Set("T_SEL", 1.0f);
    // The new proxy takes 0.6 from the target, not the 0.9 left in S_P0. Three items times 1.0
    // would give index 3, one past the end, so the top of the range has to land on index 2.
    EXPECT_EQ(TakeWrites(), (std::vector<std::string>{W(2, "T_SEL", 1.0f), W(tag, "S_P2", 0.6f)}))
        << "1 selects the last proxy";
}

TEST_F(DiscreteParamSwapperTest, DataOnTheTargetIsCopiedAsData)
{
    StartSwappers(Swapper("T_DATA", "S_D"));
    // The second proxy is selected first, so the block has to arrive in S_D1.
    Set("T_SEL", 0.5f);
    const uint8_t bytes[] = {1, 2, 3, 4};
    ParamValue block = ParamValue::FromData(bytes, sizeof bytes);
    mController->SetParamValue(2, IdOf("T_DATA"), block);
    const auto& copied = ValueOf(IdOf("S_D1"));
    // Kind and size are asserted before the bytes are read, because the comparison below reads
    // four bytes from the pointer.
    ASSERT_FALSE(copied.IsFloat());
    ASSERT_EQ(copied.GetSize(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(copied.GetData()),
                                   static_cast<const uint8_t*>(copied.GetData()) + 4),
              std::vector<uint8_t>(bytes, bytes + 4));
}

TEST_F(DiscreteParamSwapperTest, DescriptionErrors)
{
    StartSwappers("");
    struct Case {
        std::string actions;
        std::string error;
    };
    // Some descriptions break two rules, which fixes the order of the checks. An unknown proxy or
    // a missing title is reported although one proxy for three items would fail as well, and an
    // unknown selector is reported although no proxy is given.
    const Case cases[] = {
        {"<discrete_param_swapper selector_param='T_SEL' target_param='T_A'><proxy_param title='S_P0'/>"
         "<proxy_param title='S_P1'/></discrete_param_swapper>",
         "[DISCRETE PARAM SWAPPER] You should specify as much proxy_param (2) as items number in selector_param (3)"},
        {"<discrete_param_swapper selector_param='T_SEL' target_param='T_A'><proxy_param title='S_P0'/>"
         "<proxy_param title='COARSE_TUNE_OSC1'/><proxy_param title='S_P2'/></discrete_param_swapper>",
         "ParamForcer (discrete_param_swapper) : Only one param should be vst (usualy the param used by engine), "
         "others should be internal"},
        {"<discrete_param_swapper selector_param='NONE' target_param='T_A'/>",
         "[DISCRETE PARAM SWAPPER] Selector: Unknown Param ID: NONE"},
        {"<discrete_param_swapper selector_param='T_SEL' target_param='NONE'/>",
         "[DISCRETE PARAM SWAPPER] Target: Unknown Param ID: "},
        {"<discrete_param_swapper selector_param='T_SEL' target_param='T_A'><proxy_param title='NONE'/>"
         "</discrete_param_swapper>",
         "[DISCRETE PARAM SWAPPER]  One of the Proxy Params ID undefined"},
        {"<discrete_param_swapper target_param='T_A'/>", "Attribute (selector_param) required not defined"},
        {"<discrete_param_swapper selector_param='T_SEL' target_param='T_A'><proxy_param/>"
         "</discrete_param_swapper>",
         "Attribute (title) required not defined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAgain(c.actions), c.error) << c.actions;

    // A refused swapper listens to nothing: the proxy registered before the host-visible one is free again.
    TakeWrites();
    // T_SEL has not moved, so S_P0 would be the selected proxy; a swapper still listening would
    // add a write to T_A.
    Set("S_P0", 0.7f);
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(2, "S_P0", 0.7f)});
}

} // namespace
