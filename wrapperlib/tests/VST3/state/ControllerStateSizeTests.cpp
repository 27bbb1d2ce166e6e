// The largest host state: getState writes only what setState takes back.
#include "ControllerSetterTestSupport.h"
#include "ControllerStateTestSupport.h"

#include "PresetManager/PresetManager.h"
#include "VST3/state/HostStateReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Steinberg;
using Ondrel::PresetData;
using Ondrel::WrapperLib::HostStateReader;

namespace {

// A started controller for each test, with Current() handing out the live preset by reference: the
// tests swell it in place and then save. The log recorder is declared before the controller, so it
// is destroyed after it.
class ControllerStateSize : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mController.Start()); }
    size_t Refusals() const
    {
        // Counts over the whole log so far, so a caller compares the number before and after a
        // save.
        size_t count = 0;
        for (const std::string& line : mLog.Lines())
            count += line.find("[getState] the state of ") != std::string::npos ? 1 : 0;
        return count;
    }
    PresetData& Current() const { return mController.Get().GetPresetManager()->GetCurrentPreset(); }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
};

constexpr size_t kMegabyte = size_t{1} << 20;

TEST_F(ControllerStateSize, AStateTheReaderWouldRefuseIsNotWritten)
{
    struct Case {
        const char* what;
        std::function<void(PresetData&)> grow;
    };
    const Case cases[] = {
        {"beyond the stream's limit",
         [](PresetData& preset) {
             // Each text has 1,044,480 bytes, a length the other test shows to be accepted, so it
             // is the sum of nine, 9,400,320 bytes, that is refused.
             for (int n = 0; n < 9; ++n)
                 preset.textParameters["Note" + std::to_string(n)] = std::string(kMegabyte - 4096, 'x');
         }},
        {"one text beyond the text limit",
         [](PresetData& preset) { preset.textParameters["Note"] = std::string(kMegabyte + 1, 'x'); }},
        {"too many texts",
         [](PresetData& preset) {
             // Only a few bytes per text: the number of entries is what goes too far here.
             for (int n = 0; n < 5000; ++n)
                 preset.textParameters["Note" + std::to_string(n)] = "x";
         }},
    };
    for (const Case& c : cases) {
        // A copy, not a reference: it is put back at the end of the round so that one case's texts
        // do not add to the next.
        const PresetData kept = Current();
        c.grow(Current());
        const size_t refusalsBefore = Refusals();
        // Starts as the opposite of the expected answer, so a save that sets nothing fails the
        // test.
        tresult result = kResultOk;
        const std::string written = mController.Save(&result);
        EXPECT_EQ(result, kResultFalse) << c.what;
        EXPECT_TRUE(written.empty()) << c.what << ": " << written.size() << " bytes written";
        EXPECT_EQ(Refusals(), refusalsBefore + 1) << c.what;
        Current() = kept;
    }
}

TEST_F(ControllerStateSize, TheLargestStateWrittenIsTakenBack)
{
    // Seven texts just under the text limit: near the stream's limit, and within it.
    for (int n = 0; n < 7; ++n)
        Current().textParameters["Note" + std::to_string(n)] = std::string(kMegabyte - 4096, 'x');
    tresult result = kResultFalse;
    const std::string written = mController.Save(&result);
    ASSERT_EQ(result, kResultOk);
    EXPECT_GT(written.size(), 7 * (kMegabyte - 4096));
    EXPECT_LE(static_cast<int64>(written.size()), HostStateReader::kMaxStateBytes);

    // Emptied so that Note6, the last of the seven, can only come from the restored bytes.
    Current().textParameters.clear();
    ASSERT_EQ(mController.Restore(written), kResultOk);
    EXPECT_EQ(Current().textParameters.count("Note6"), 1u);
}

} // namespace
