// The A/B comparison over shared parameters: the covered parameters, the
// two settings after the GUI is built, switches and duplicates, and their
// undo steps.
#include "LogLines.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/presets/ABComparison.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ABComparison;

// 0-9 P0-P9 (default 0.5); 10 "Wave" (8 bytes); 11 "Bypass" (the bypass); 12 "Pref" (not in presets);
// 13 "Big" (6000 bytes, the last host-visible one); 14 "ABView" (Off, On).
class ABComparisonTest : public ::testing::Test {
protected:
    ABComparisonTest()
    {
        for (int i = 0; i < 10; ++i)
            mBench.Add("P" + std::to_string(i), {}, 0.5f);
        mBench.AddData("Wave", 8);
        mBench.mStore.params[10].p.data = {'w', 'a', 'v', 'e', '1', '2', '3', '4'};
        mBench.Param(mBench.Add("Bypass")).bypass = true;
        mBench.Param(mBench.Add("Pref")).presetRelevant = false;
        mBench.AddData("Big", 6000);
        mBench.Add("ABView", {"Off", "On"});
        for (int i = 0; i < 10; ++i)
            mBench.mStore.params[static_cast<std::size_t>(i)].p.value = 0.5f;
    }
    static std::string Titled(const std::string& param, const std::string& title)
    {
        return "<multiple_params param='" + param + "' title='" + title + "'/>";
    }
    ABComparison& Build(const std::string& lastInternal = "P0")
    {
        if (!mBench.BuildWith("", "<abcomparison title='ab'>" + Titled("Big", "LastVSTParam") +
                                      Titled(lastInternal, "LastInternalParam") + Titled("ABView", "ABView") +
                                      "</abcomparison>"))
            throw std::runtime_error(mBench.Error());
        ABComparison& comparison = mBench.Action<ABComparison>("ab");
        mJournal.Watch<int>(comparison, "StartSwitchingStates");
        return comparison;
    }
    void Switch(ABComparison& comparison)
    {
        mBench.Later();
        mBench.mStore.writes.clear();
        CallSlot<void()>(comparison, "SwitchStates");
    }
    std::vector<float> Values()
    {
        std::vector<float> values;
        for (int i = 0; i < 10; ++i)
            values.push_back(mBench.mStore.Value(i));
        return values;
    }
    std::string LastName() { return mBench.Undo().GetTransactionName(static_cast<uint32_t>(mBench.Undo().GetCurrentIndex())); }

    ParamStateBench mBench;
    SignalJournal mJournal;
};

TEST_F(ABComparisonTest, CoveredParametersAndTheStateAfterTheBuild)
{
    LogLines log({"gui"});
    ABComparison& comparison = Build();
    EXPECT_EQ(comparison.GetABViewParamId(), 14u);
    std::vector<uint32_t> floats;
    for (const auto& entry : comparison.GetCurrentValues())
        floats.push_back(entry.first);
    EXPECT_EQ(floats, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(comparison.GetDataParamCount(), 1u);
    EXPECT_EQ(comparison.GetOtherValues(), comparison.GetCurrentValues());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(LineIs(log.Lines().back(), "gui", "error", "Covered", "[AB Comparison] data parameter too large: Big"));
    EXPECT_EQ(LastName(), "Duplicate A / B");
    const int steps = mBench.Undo().GetTransactionCount();

    // Both settings are equal: no float is written, the data value is written back as it is.
    Switch(comparison);
    EXPECT_EQ(mBench.mStore.writes, std::vector<std::string>{"10:data"});
    EXPECT_EQ(mBench.mStore.Data(10), "wave1234");
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"StartSwitchingStates(1)", "StartSwitchingStates(0)"}));
    EXPECT_EQ(mBench.Undo().GetTransactionCount(), steps + 1);
    EXPECT_EQ(LastName(), "Switch A / B");

    EXPECT_FALSE(mBench.BuildWith("", "<abcomparison title='ab'>" + Titled("Big", "LastVSTParam") +
                                          Titled("ABView", "ABView") + "</abcomparison>"));
    EXPECT_EQ(mBench.Error(),
              "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.");
}

TEST_F(ABComparisonTest, SwitchesBringEachSettingBackAndUndoSwitchesBack)
{
    ABComparison& comparison = Build();
    for (int i = 0; i < 10; ++i)
        mBench.mStore.WriteFromOutside(i, static_cast<float>(i) / 10.0f);
    mBench.mStore.WriteDataFromOutside(10, "settingA");
    mBench.mStore.WriteFromOutside(11, 1.0f);
    mBench.mStore.WriteFromOutside(12, 1.0f);
    const std::vector<float> a = Values();
    Switch(comparison);
    EXPECT_EQ(Values(), std::vector<float>(10, 0.5f));
    EXPECT_EQ(mBench.mStore.Data(10), "wave1234");
    // Bypass, a parameter outside presets and the view are never written by a switch.
    for (const std::string& write : mBench.mStore.writes)
        for (const char* id : {"11=", "12=", "14="})
            EXPECT_NE(write.rfind(id, 0), 0u) << write;
    // P0 is 0 in A; P5 keeps 0.5 in both settings, so it is not written.
    EXPECT_EQ(std::count(mBench.mStore.writes.begin(), mBench.mStore.writes.end(), "5=0.500000"), 0);
    EXPECT_EQ(mBench.mStore.writes.size(), 10u);

    mBench.mStore.WriteFromOutside(2, 0.9f);
    mBench.mStore.WriteFromOutside(7, 0.1f);
    std::vector<float> b = Values();
    Switch(comparison);
    EXPECT_EQ(Values(), a);
    EXPECT_EQ(mBench.mStore.Data(10), "settingA");
    Switch(comparison);
    EXPECT_EQ(Values(), b);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(14), 0.0f);
    EXPECT_EQ(mJournal.Take().size(), 6u);

    // Undo switches back and flips the view; redo switches again and flips it back; no step is added.
    const int steps = mBench.Undo().GetTransactionCount();
    mBench.Undo().Undo();
    EXPECT_EQ(Values(), a);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(14), 1.0f);
    mBench.Undo().Redo();
    EXPECT_EQ(Values(), b);
    EXPECT_FLOAT_EQ(mBench.mStore.Value(14), 0.0f);
    EXPECT_EQ(mBench.Undo().GetTransactionCount(), steps);

    // A duplicate copies the current setting over the other one; its undo restores the other one only.
    mBench.Later();
    mBench.mStore.writes.clear();
    CallSlot<void()>(comparison, "DuplicateState");
    EXPECT_TRUE(mBench.mStore.writes.empty());
    EXPECT_EQ(comparison.GetOtherValues(), comparison.GetCurrentValues());
    mBench.Undo().Undo();
    EXPECT_TRUE(mBench.mStore.writes.empty());
    EXPECT_EQ(Values(), b);
    Switch(comparison);
    EXPECT_EQ(Values(), a);
    EXPECT_EQ(mBench.mStore.Data(10), "settingA");

    // A switch right after an edit is a step of its own: its undo leaves the edit.
    mBench.Later();
    {
        StoreController editor(mBench.mStore, 3, nullptr);
        editor.SetValue(true, 0.875f);
    }
    const std::vector<float> edited = Values();
    CallSlot<void()>(comparison, "SwitchStates");
    EXPECT_NE(Values(), edited);
    mBench.Undo().Undo();
    EXPECT_EQ(Values(), edited);
}

} // namespace
