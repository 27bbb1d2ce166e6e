// The preset parameter wrapper's copy of one voice group into another, as the
// voice group manager asks it: group numbers in names, the values taken from
// the source and equal groups refused.
#include "ActionsTestSupport.h"

#include "Preset/data/IPresetParamWrapper.h"
#include "PresetManager/PresetParamWrapper.h"

#include <gtest/gtest.h>

#include <string>

using Ondrel::WrapperLib::PresetParamWrapper;

namespace {

// Groups 1 and 3 have both Cut and Res, so a copy from 1 to 3 finds a partner for each source
// parameter; group 2 is there to stay unchanged.
constexpr char kGroupParams[] = "<param name='VG1_Cut' defaultvalnorm='0'/><param name='VG2_Cut' defaultvalnorm='0'/>"
                                "<param name='VG3_Cut' defaultvalnorm='0'/><param name='VG1_Res' defaultvalnorm='0'/>"
                                "<param name='VG3_Res' defaultvalnorm='0'/>";

TEST(VoiceGroupNames, TheFirstNumberOfANameIsItsGroup)
{
    struct Case {
        const char* name;
        int source;
        int destination;
        const char* renamed;
    };
    // Group arguments count from 0, numbers in names from 1: source 0 and destination 2 turn
    // VG1_Cut into VG3_Cut. An empty result means the name has no number or belongs to another
    // group. All digits of the first number count, so VG10_Env2 is group index 9, and the later 2
    // is left alone.
    for (const Case& each : {Case{"VG1_Cut", 0, 2, "VG3_Cut"}, Case{"VG2_Cut", 0, 2, ""}, Case{"Cut", 0, 1, ""},
                             Case{"VG10_Env2", 9, 0, "VG1_Env2"}, Case{"VG1", 0, 11, "VG12"}})
        EXPECT_EQ(PresetParamWrapper::RenameGroup(each.name, each.source, each.destination), each.renamed) << each.name;
}

class VoiceGroupCopy : public ControllerWithActions {};

TEST_F(VoiceGroupCopy, TheSourceGroupsValuesGoToTheDestinationsParameters)
{
    mContents.AddInternalParams(kGroupParams);
    Start("");
    Set("VG1_Cut", 0.25f);
    Set("VG1_Res", 0.75f);
    Set("VG2_Cut", 0.5f);
    Ondrel::IPresetParamWrapper& wrapper = *Manager().GetPresetParamWrapper();
    wrapper.SetWriteMode(Ondrel::IPresetParamWrapper::kWriteThroughSetter);
    // Zero-based groups again: this copies the VG1 values to the VG3 parameters.
    EXPECT_TRUE(wrapper.CopyGroup(0, 2, 0, 0));
    EXPECT_FLOAT_EQ(Value("VG3_Cut"), 0.25f);
    EXPECT_FLOAT_EQ(Value("VG3_Res"), 0.75f);
    EXPECT_FLOAT_EQ(Value("VG2_Cut"), 0.5f) << "other groups stay";
    // Equal groups still return true; the refusal shows only in the log. A part that does not
    // exist is what returns false.
    EXPECT_TRUE(wrapper.CopyGroup(1, 1, 0, 0));
    EXPECT_TRUE(mLog.Contains("Do not convert when src and dest are identical"));
    EXPECT_FALSE(wrapper.CopyGroup(0, 1, 5, 0)) << "no such part";
}

} // namespace
