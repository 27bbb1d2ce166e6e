// The stored form of a sample reference, and the helpers around it.
#include "LogLines.h"

#include "Samples/ISamplesManager.h"
#include "Samples/SamplePaths.h"

#include "files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>
#include <string>

using Ondrel::JuceOndrelLib::ErrorCodeToString;
using Ondrel::JuceOndrelLib::GetAudioSamplePath;
using Ondrel::JuceOndrelLib::ISamplesManager;
using Ondrel::JuceOndrelLib::UsesSamples;
using AudioSample = ISamplesManager::AudioSample;

namespace {

// The signature is preceded by its length, 0x16 = 22 characters, and each number by a count of its
// bytes. With the version byte at offset 25 and three zero bytes the header comes to 29 bytes, the
// base of the offsets used below.
const std::string kHeader = std::string("\x01\x16serialization::archive\x01\x0a", 26) + std::string(3, '\0');

std::string Tail(const std::string& bytes, size_t count)
{
    // Needs at least count bytes: with fewer, the subtraction wraps around and substr throws.
    return bytes.substr(bytes.size() - count);
}

TEST(AudioSampleRecord, StoredFormMatchesTheArchiveLayout)
{
    const std::string kick = ISamplesManager::SerializeAudioSample(AudioSample("drums/kick.wav", 0, 1));
    // 29 bytes of header, 256 of path and 5 for the three numbers after it. The path block has a
    // fixed size, but the numbers vary in length, so other values can change the total.
    ASSERT_EQ(kick.size(), 290u);
    EXPECT_EQ(kick.substr(0, 29), kHeader);
    EXPECT_EQ(kick.substr(29, 14), "drums/kick.wav");
    // The rest of the path block is filled with zeros: 256 - 14 = 242.
    EXPECT_EQ(kick.substr(43, 242), std::string(242, '\0'));
    // Length 14 is stored as 01 0e, the status 0 as a lone 00, and the folder index 1 as 01 01.
    EXPECT_EQ(Tail(kick, 5), std::string("\x01\x0e\x00\x01\x01", 5));

    const std::string empty = ISamplesManager::SerializeAudioSample(AudioSample());
    EXPECT_EQ(empty.size(), 290u);
    // The default sample has length 0 and -1 for both status and folder index, each -1 stored as
    // ff 01.
    EXPECT_EQ(Tail(empty, 5), std::string("\x00\xff\x01\xff\x01", 5));

    // Folder indexes and a long path: the integer encoding.
    struct Case {
        int32_t folder;
        std::string ending;
    };
    // The first byte counts the value bytes and is negative for a negative number; the magnitude
    // follows, lowest byte first. So -300 is fe (-2), then 2c 01 for 300 = 0x012c. Zero has a
    // count of 0 and nothing after it. Endings containing a NUL need an explicit size, or the
    // string would stop there.
    for (const Case& c : {Case{0, std::string("\x00", 1)}, Case{3, "\x01\x03"}, Case{-1, "\xff\x01"},
                          Case{-300, "\xfe\x2c\x01"}, Case{256, std::string("\x02\x00\x01", 3)}}) {
        const std::string bytes = ISamplesManager::SerializeAudioSample(AudioSample("a", 0, c.folder));
        EXPECT_EQ(Tail(bytes, c.ending.size()), c.ending) << c.folder;
        EXPECT_EQ(ISamplesManager::DeserializeAudioSample(bytes).mFolderIndex, c.folder);
    }
    const AudioSample longPath(std::string(300, 'p'), 0, 2);
    // The block holds 256 characters with the terminator, so a path of 300 is cut to 255.
    EXPECT_EQ(longPath.mPathLength, 255u);
    const std::string longBytes = ISamplesManager::SerializeAudioSample(longPath);
    // The length starts at 29 + 256 = 285. The sign lies in the count byte, so 01 ff reads as 255
    // and not as -1.
    EXPECT_EQ(longBytes.substr(285, 2), "\x01\xff");
    const AudioSample back = ISamplesManager::DeserializeAudioSample(longBytes);
    EXPECT_TRUE(back == longPath);
    EXPECT_EQ(GetAudioSamplePath(back), std::string(255, 'p'));
}

TEST(AudioSampleRecord, UnreadableInputKeepsWhatWasReadAndLogs)
{
    LogLines log({"parameters"});
    const std::string good = ISamplesManager::SerializeAudioSample(AudioSample("x/y.wav", 0, 1));
    std::string badSignature = good;
    // Offset 23 is the last letter of the signature, so the length still fits and only the text
    // differs.
    badSignature[23] = 'f';
    std::string version11 = good;
    version11[25] = '\x0b';
    std::string version9 = good;
    version9[25] = '\x09';
    std::string wideLength = good;
    // Nine value bytes are more than a 64-bit integer holds, so the length is refused after the
    // path has already been read.
    wideLength[285] = '\x09';
    struct Case {
        const char* name;
        std::string bytes;
        bool logged;
        std::string path;
        int32_t status;
    };
    // Fields are filled in stored order and keep what was read before the failure. Cutting at 33
    // leaves 29 header bytes and 4 of the path, hence "x/y." with the status still at -1. A
    // leading NUL counts as no sample and isn't logged. Version 9 is still read, while 11 is
    // refused.
    const Case cases[] = {
        {"empty", "", false, "", -1},
        {"leading NUL", std::string(1, '\0') + good, false, "", -1},
        {"signature", badSignature, true, "", -1},
        {"version 11", version11, true, "", -1},
        {"version 9", version9, false, "x/y.wav", 0},
        {"cut in the path", good.substr(0, 33), true, "x/y.", -1},
        {"length size byte 9", wideLength, true, "x/y.wav", -1},
        {"signature length -2^63", std::string("\xf8\0\0\0\0\0\0\0\x80", 9) + good, true, "", -1},
        {"signature length 2^63", std::string("\x08\0\0\0\0\0\0\0\x80", 9) + good, true, "", -1},
        {"signature length -(2^64-1)", std::string("\xf8") + std::string(8, '\xff') + good, true, "", -1},
    };
    for (const Case& c : cases) {
        // Clearing here makes the line count below belong to this case alone.
        log.Clear();
        const AudioSample sample = ISamplesManager::DeserializeAudioSample(c.bytes);
        EXPECT_EQ(std::string(sample.mPath), c.path) << c.name;
        EXPECT_EQ(sample.mStatus, c.status) << c.name;
        if (std::string(c.name) == "cut in the path" || std::string(c.name) == "length size byte 9") {
            // The path text can be present while its length is still 0, so a partly read sample
            // must not be judged by mPath alone.
            EXPECT_EQ(sample.mPathLength, 0u) << c.name;
            EXPECT_EQ(sample.mFolderIndex, -1) << c.name;
        }
        ASSERT_EQ(log.Lines().size(), c.logged ? 1u : 0u) << c.name << "\n" << log.Dump();
        if (c.logged) {
            EXPECT_NE(log.Lines()[0].message.find("[AudioSample]: Unable to deserialize audio sample data, boost "
                                                  "exception: "),
                      std::string::npos)
                << c.name;
        }
    }
    EXPECT_TRUE(ISamplesManager::GetAudioSampleFromData(good.data(), 0) == AudioSample());
    EXPECT_EQ(std::string(ISamplesManager::GetAudioSampleFromData(good.data(), 290).mPath), "x/y.wav");
}

TEST(AudioSampleRecord, AStoredBlockWithoutTerminatorStaysATerminatedText)
{
    std::string bytes = ISamplesManager::SerializeAudioSample(AudioSample("a", 0, 0));
    // Overwrites the whole path block and leaves no NUL in it, while the stored length stays 1.
    // Reading has to put the terminator in the last place itself, which leaves 255 letters.
    bytes.replace(29, 256, std::string(256, 'z'));
    const AudioSample sample = ISamplesManager::DeserializeAudioSample(bytes);
    EXPECT_EQ(std::string(sample.mPath), std::string(255, 'z'));
    EXPECT_EQ(GetAudioSamplePath(sample).size(), 1u); // the stored length counts
}

TEST(SampleHelpers, InstrumentsWithSamplesAndCodeTexts)
{
    const std::set<uint32_t> withSamples = {15, 22, 26, 34, 35, 52, 53, 60, 66, 67, 69, 71,
                                            75, 77, 78, 82, 84, 86, 87, 89, 96, 101, 102};
    // Goes through the ids outside the set too, so an instrument wrongly reported as using samples
    // fails just like a missing one.
    for (uint32_t id = 0; id < 110; ++id)
        EXPECT_EQ(UsesSamples(id), withSamples.count(id) == 1) << id;
    EXPECT_EQ(ErrorCodeToString(0), "Success");
    EXPECT_EQ(ErrorCodeToString(6), "File not found on filesystem");
    EXPECT_EQ(ErrorCodeToString(10), "Path to sample file is too long");
    EXPECT_EQ(ErrorCodeToString(11), "");
}

TEST(SampleHelpers, LexicallyNormalPaths)
{
    using Ondrel::JuceOndrelLib::SamplePaths::LexicallyNormal;
    // Works on the text alone. A leading ".." stays in a relative path but is dropped directly
    // below the root, so "/../a" becomes "/a". A trailing slash goes too, which std::filesystem's
    // lexically_normal would keep.
    const std::pair<std::string, std::string> cases[] = {
        {"a/b/../c", "a/c"}, {"../x", "../x"},   {".", "."},          {"a/./b", "a/b"}, {"/a/b/../c", "/a/c"},
        {"a/b/../..", ""},   {"a//b/", "a/b"},   {"../../a/..", "../.."}, {"", ""},     {"/../a", "/a"},
    };
    for (const auto& [path, normal] : cases)
        EXPECT_EQ(LexicallyNormal(path), normal) << path;
    using Ondrel::JuceOndrelLib::SamplePaths::IsInside;
    EXPECT_TRUE(IsInside("/r/User/a.wav", "/r"));
    // The text begins with "/r/", but the path resolves to "/etc/a". The next case shares the
    // letters "/r" without sharing the folder, so a plain prefix comparison would get both wrong.
    EXPECT_FALSE(IsInside("/r/../etc/a", "/r"));
    EXPECT_FALSE(IsInside("/rx/a", "/r"));
}

// No folder of the instrument's own in the program data: the one shipped beside the binary.
TEST(DefaultSamplesFolder, FallsBackToTheBinarysDataFolder)
{
    namespace fs = std::filesystem;
    // The process id keeps the name apart from real sample folders and from another run of the
    // tests at the same time.
    const std::string name = "Orvex Default Folder Test " + std::to_string(::getpid());
    const fs::path data = fs::path(Ondrel::Resources::GetDyLibFolder()) / "data";
    const fs::path shipped = data / "sample" / name;
    // Whatever of the folder chain this test creates, it removes again, so the tree it runs in stays clean.
    const fs::path created = !fs::exists(data) ? data : !fs::exists(data / "sample") ? data / "sample" : shipped;
    fs::create_directories(shipped);
    // The resource finder logs its own discovery on first use: let that happen before listening.
    CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder();
    LogLines log({"description"});
    const std::string chosen = ISamplesManager::GetDefaultSamplesFolder(name);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the folder behind.
    fs::remove_all(created);

    EXPECT_EQ(chosen, shipped.string());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LineIs(log.Lines()[0], "description", "info", "GetDefaultSamplesFolder",
                       "[CONF] Samples located on " + shipped.string()));
}

} // namespace
