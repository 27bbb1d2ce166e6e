// setState against damaged streams: truncated, bit-flipped and random bytes
// never crash and never leave a partly applied state behind.
#include "ControllerStateTestSupport.h"

#include "VST3/state/HostStateReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace Steinberg;
using Ondrel::WrapperLib::HostStateReader;

namespace {

class ControllerStateFuzz : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mController.Start());
        const auto ids = StateTestController::SavedHostParams(8);
        for (size_t i = 0; i < ids.size(); ++i)
            mController.Set(ids[i], static_cast<float>(i + 1) / 10.0f);
        mValid = mController.Save();
        ASSERT_FALSE(mValid.empty());
    }

    // A failed restore must leave the instance exactly as it was; a
    // successful one must leave a state that saves and restores again.
    void Check(const std::string& bytes, const char* kind, size_t index)
    {
        const std::string before = mController.Save();
        const tresult result = mController.Restore(bytes);
        const std::string after = mController.Save();
        if (result != kResultOk) {
            ASSERT_EQ(after, before) << kind << " " << index;
            ++mRefused;
        } else {
            ASSERT_EQ(mController.Restore(after), kResultOk) << kind << " " << index;
            ++mAccepted;
        }
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    StateTestController mController;
    std::string mValid;
    size_t mRefused = 0;
    size_t mAccepted = 0;
};

} // namespace

TEST_F(ControllerStateFuzz, DamagedStreamsAreRefusedWholeOrAppliedWhole)
{
    std::mt19937 random(20261217u);
    // Every cut of the header and the record's start, then cuts spread over the rest.
    for (size_t length = 1; length < mValid.size(); length += length < 200 ? 1 : 97)
        Check(mValid.substr(0, length), "truncated at", length);
    for (size_t i = 0; i < 400; ++i) {
        std::string bytes = mValid;
        const size_t flips = 1 + random() % 4;
        for (size_t f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
        Check(bytes, "bit flips", i);
    }
    for (size_t i = 0; i < 100; ++i) {
        std::string bytes(random() % 2048, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        // Half of them carry the header to reach the record reader.
        if (i % 2 == 1)
            bytes.insert(0, std::string(HostStateReader::kArchiveHeader) + " 10 ");
        Check(bytes, "random", i);
    }
    EXPECT_GT(mRefused, 0u);
    EXPECT_GT(mAccepted, 0u);
    // The instance still takes a good state.
    EXPECT_EQ(mController.Restore(mValid), kResultOk);
    EXPECT_EQ(mController.Save(), mValid);
}
