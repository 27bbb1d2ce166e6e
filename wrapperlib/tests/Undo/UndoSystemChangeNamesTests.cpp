/*
 * Checks the text by which a parameter change appears in the history, and how two changes merge. A
 * change is built from an id, an old and a new value and the fake store, which supplies the
 * parameter's name, list items and units, or a host display text. The id decides the form: ids
 * with the internal bit are formatted by the change itself, the others through HostDisplayText.
 */
#include "ParamsLogRecorder.h"
#include "UndoSystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ParameterUndoableChange;

// The store's view keeps a pointer to this list, so it has to outlive the fixture.
const std::vector<std::string> kWaves{"Sine", "Saw", "Square", "Noise"};
constexpr uint32_t kHostCutoff = 7;
constexpr uint32_t kHostPlain = 8;
constexpr uint32_t kInternalWave = FakeParamStore::kInternal | 9u;
constexpr uint32_t kInternalLevel = FakeParamStore::kInternal | 10u;

ParamValue Data(const char* text)
{
    return ParamValue::FromData(text, std::char_traits<char>::length(text));
}

struct NameCase {
    const char* title;
    uint32_t id;
    ParamValue oldValue;
    ParamValue newValue;
    std::string expected;
};

class ParameterChangeNameTest : public ::testing::TestWithParam<NameCase> {
protected:
    ParameterChangeNameTest()
    {
        // A view holds the name, the list items or null, and the units, in that order.
        store.views[kHostCutoff] = {"Cutoff", nullptr, "Hz"};
        store.views[kHostPlain] = {"Mode", nullptr, ""};
        store.views[kInternalWave] = {"Wave", &kWaves, ""};
        store.views[kInternalLevel] = {"Level", nullptr, "dB"};
    }
    FakeParamStore store;
};

TEST_P(ParameterChangeNameTest, ShowsTheParameterAndBothValues)
{
    const NameCase& c = GetParam();
    ParamsLogRecorder log({"internal"});
    const ParameterUndoableChange change(c.id, c.oldValue, c.newValue, store);
    EXPECT_EQ(change.GetName(), c.expected) << c.title;
    // A float followed by data is still shown as floats, so the data value is read once as a float
    // and logs one message. With data on both sides the name is just "modified" and nothing is
    // read.
    const bool readsData = c.oldValue.IsFloat() && !c.newValue.IsFloat();
    EXPECT_EQ(log.CountContaining("GetFloat called on a ParamValue containing data."), readsData ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ParameterChangeNameTest,
    ::testing::Values(
        NameCase{"internal: three decimals, units not shown", kInternalLevel, ParamValue::FromFloat(0.25f),
                 ParamValue::FromFloat(1.0f), "Level : 0.250 > 1.000"},
        NameCase{"list: item at value x count", kInternalWave, ParamValue::FromFloat(0.3f),
                 ParamValue::FromFloat(0.74f), "Wave : Saw > Square"},
        NameCase{"list: clamped to the items", kInternalWave, ParamValue::FromFloat(-0.5f),
                 ParamValue::FromFloat(1.0f), "Wave : Sine > Noise"},
        NameCase{"host: display text and units", kHostCutoff, ParamValue::FromFloat(0.25f),
                 ParamValue::FromFloat(0.5f), "Cutoff : host7(25) Hz > host7(50) Hz"},
        NameCase{"host: no units, no space", kHostPlain, ParamValue::FromFloat(0.0f), ParamValue::FromFloat(1.0f),
                 "Mode : host8(0) > host8(100)"},
        NameCase{"data parameter", kHostPlain, Data("abc"), Data("abcd"), "Mode modified"},
        NameCase{"data where a float is read counts as 0", kInternalLevel, ParamValue::FromFloat(0.5f), Data("x"),
                 "Level : 0.500 > 0.000"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ParameterUndoableChangeTest, MergesOnlyTheSameParameterAndRenames)
{
    FakeParamStore store;
    const uint32_t id = FakeParamStore::kInternal | 1u;
    ParameterUndoableChange first(id, ParamValue::FromFloat(0.0f), ParamValue::FromFloat(0.5f), store);
    const ParameterUndoableChange other(id + 1, ParamValue::FromFloat(0.0f), ParamValue::FromFloat(0.7f), store);
    const ParameterUndoableChange later(id, ParamValue::FromFloat(0.5f), ParamValue::FromFloat(0.0f), store);
    EXPECT_FALSE(first.MergeWith(other));
    EXPECT_EQ(first.GetName(), "P1 : 0.000 > 0.500");
    // The merged change keeps its own old value and takes the new value of the later one: 0 to 0.5
    // and 0.5 to 0 become 0 to 0, a no-op.
    EXPECT_TRUE(first.MergeWith(later));
    EXPECT_EQ(first.GetName(), "P1 : 0.000 > 0.000");
    EXPECT_TRUE(first.IsNoOp());

    // Being a no-op does not stop the undo from writing its value to the store.
    EXPECT_TRUE(first.Undo());
    ASSERT_EQ(store.applied.size(), 1u);
    EXPECT_EQ(store.applied[0].id, id);
    EXPECT_EQ(store.applied[0].value, 0.0f);
}

} // namespace
