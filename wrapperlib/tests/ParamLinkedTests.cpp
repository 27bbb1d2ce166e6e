// Linked parameters as the controller builds them from the instrument's
// actions file: a group moving together, reversed members as the complement,
// switched by a link parameter, one-way and re-applied after preset loads.
#include "ActionsTestSupport.h"

#include "Actions/ParamLinked.h"

#include <gtest/gtest.h>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamLinked;

namespace {

std::string Group(const std::string& attributes)
{
    return "<param_linked " + attributes +
           "><param name='T_A' master='1'/><param name='T_B'/><param name='T_C' reverse='true'/></param_linked>";
}

class ParamLinkedTest : public ControllerWithActions {
protected:
    // The group's values after name is moved to value (the members are written only when they change).
    std::vector<float> Move(const std::string& name, float value, const std::vector<std::string>& group)
    {
        Set(name, value);
        std::vector<float> values;
        for (const std::string& member : group)
            values.push_back(Value(member));
        return values;
    }
    std::vector<float> MoveAbc(const std::string& name, float value) { return Move(name, value, {"T_A", "T_B", "T_C"}); }
};

using Values = std::vector<float>;

TEST_F(ParamLinkedTest, TheGroupMovesTogetherReversedMembersAsTheComplement)
{
    Start(Group(""));
    ASSERT_EQ(mController->GetSlot(0, 0).mLinkedParams.size(), 1u);
    EXPECT_EQ(MoveAbc("T_A", 0.25f), (Values{0.25f, 0.25f, 0.75f}));
    EXPECT_EQ(MoveAbc("T_C", 0.125f), (Values{0.875f, 0.875f, 0.125f}));
}

TEST_F(ParamLinkedTest, OneWayOnlyMastersDrive)
{
    Start(Group("unidirectional='true'"));
    EXPECT_EQ(MoveAbc("T_B", 0.5f), (Values{0.0f, 0.5f, 0.25f}));
    EXPECT_EQ(MoveAbc("T_A", 0.25f), (Values{0.25f, 0.25f, 0.75f}));
}

TEST_F(ParamLinkedTest, TheLinkParameterSwitchesTheGroup)
{
    Start("<param_linked link='T_LOCK'><param name='T_A' master='1'/><param name='T_B'/></param_linked>");
    const std::vector<std::string> group = {"T_A", "T_B"};
    EXPECT_EQ(Move("T_A", 0.25f, group), (Values{0.25f, 0.0f})) << "off until the link moves";
    EXPECT_EQ(Move("T_LOCK", 0.5f, group), (Values{0.25f, 0.25f})) << "switched on: the first member's value";
    Set("T_B", 0.5f, BaseController::kSourceStoreOnly);
    EXPECT_EQ(Move("T_LOCK", 0.75f, group), (Values{0.25f, 0.5f})) << "between two positive values nothing";
    EXPECT_EQ(Move("T_B", 0.625f, group), (Values{0.625f, 0.625f}));
    EXPECT_EQ(Move("T_LOCK", 0.0f, group), (Values{0.625f, 0.625f}));
    EXPECT_EQ(Move("T_B", 0.125f, group), (Values{0.625f, 0.125f}));
}

TEST_F(ParamLinkedTest, AfterAPresetLoadTheLinksAreReapplied)
{
    Start(Group(""));
    // A preset of the group out of step: A 0.3, B 0.9, C 0.1.
    mController->SetPresetLoadingFlag(true);
    Set("T_B", 0.9f, BaseController::kSourceStoreOnly);
    Set("T_C", 0.1f, BaseController::kSourceStoreOnly);
    Set("T_A", 0.3f, BaseController::kSourceStoreOnly);
    mController->SetPresetLoadingFlag(false);
    mController->ReapplyLinkedParams(0);
    EXPECT_FLOAT_EQ(Value("T_B"), 0.3f);
    EXPECT_FLOAT_EQ(Value("T_C"), 0.7f);
}

TEST_F(ParamLinkedTest, DescriptionErrors)
{
    Start("");
    EXPECT_EQ(ReadAgain("<param_linked polyvane='1'><x/></param_linked>"), "");
    EXPECT_TRUE(mController->GetSlot(0, 0).mLinkedParams.empty()) << "a link of the multi-part host yields none";
    struct Case {
        std::string actions;
        std::string error;
    };
    const Case cases[] = {
        {"<param_linked link='T_DATA'><param name='T_A'/></param_linked>",
         "[ParamLinked] Link param must be a float param"},
        {"<param_linked><x/></param_linked>", "[ParamLinked] Unknown node x"},
        {"<param_linked><param name='COARSE_TUNE_OSC1'/></param_linked>",
         "ParamLinked must be used with internal parameters only"},
        {"<param_linked link='T_LOCK'><param name='T_A' reverse='1'/></param_linked>",
         "[ParamLinked] reverse and link_param does not work well together"},
        {"<param_linked/>", "[ParamLinked] Found no parameters to link "},
        {"<param_linked><param name='NONE'/></param_linked>", "[ParamLinked] param not found: NONE"},
        {"<param_linked><param/></param_linked>", "Attribute (name) required not defined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAgain(c.actions), c.error) << c.actions;
}

} // namespace
