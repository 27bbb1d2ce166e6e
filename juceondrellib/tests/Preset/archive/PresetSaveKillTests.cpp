// A save killed at any moment leaves the previous preset file whole.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetData.h"
#include "PresetTestSupport.h"

using namespace Ondrel;

namespace {

PresetData LargeRecord(const std::string& name, float offset)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = "Kill";
    record.id.instrumentId = 5;
    for (int i = 0; i < 3000; ++i)
        record.parameters["PARAMETER_" + std::to_string(i)] = std::fmod(static_cast<float>(i) * 0.001F + offset, 1.0F);
    record.textParameters["DATA"] = std::string(4096, static_cast<char>('a' + static_cast<int>(offset * 10)));
    return record;
}

} // namespace

TEST(PresetSaveKill, EveryKillLeavesOneWholeRecord)
{
    PresetFolderSandbox sandbox;
    const std::string path = sandbox.Root() + "/Kill/Preset";
    PresetData first = LargeRecord("Preset", 0.1F);
    PresetData second = LargeRecord("Preset", 0.6F);
    ASSERT_TRUE(PresetData::WritePresetFile(path, first));

    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    int sawFirst = 0;
    int sawSecond = 0;
    // 200 rounds kill at random moments; on a loaded machine a write may take
    // longer than the longest delay, so further rounds wait longer until both
    // records have been seen (bounded).
    for (int round = 0; round < 200 || ((sawFirst == 0 || sawSecond == 0) && round < 300); ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned i = 0;; ++i) {
                PresetData record = (i + static_cast<unsigned>(round)) % 2 == 0 ? second : first;
                PresetData::WritePresetFile(path, record);
            }
        }
        usleep(static_cast<useconds_t>(round < 200 ? delayMicros(random) : 20000 + (round - 200) * 2000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        PresetData read;
        std::string error;
        ASSERT_TRUE(PresetArchive::TryRead(PresetFolderSandbox::Read(path), read, error))
            << "round " << round << ": " << error;
        const bool isFirst = read.IsSameAs(first);
        const bool isSecond = read.IsSameAs(second);
        ASSERT_TRUE(isFirst || isSecond) << "round " << round;
        sawFirst += isFirst ? 1 : 0;
        sawSecond += isSecond ? 1 : 0;
    }
    // The kills landed at different moments of the loop.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
}
