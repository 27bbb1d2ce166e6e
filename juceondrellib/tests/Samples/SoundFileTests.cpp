// The sound-file layer: libsndfile bound at run time, opening, closing and
// reading files, and what happens when the library is missing or incomplete.
#include "LogLines.h"
#include "Samples/SoundFileFixtures.h"

#include "../../basictools/tests/HostileFiles.h"
#include "../../basictools/tests/TemporaryFolder.h"
#include "files/Resources.h"
#include "sndfile_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include "BuildTreePath.h"

using Ondrel::JuceOndrelLib::SndFileApi;
using Ondrel::JuceOndrelLib::SndFileBinding;
using Ondrel::JuceOndrelLib::SoundFile;
using SoundFileFixtures::SampleValue;
using SoundFileFixtures::WriteSoundFile;

namespace {

// The system library with its closes and reads recorded.
class RecordingSndFile {
public:
    RecordingSndFile()
        : mBinding([this] {
              auto api = SndFileBinding::LoadFrom("", SndFileBinding::kSystemSoname);
              auto close = api->sf_close;
              api->sf_close = [this, close](SNDFILE* file) {
                  ++mCloses;
                  return close(file);
              };
              auto read = api->sf_readf_float;
              api->sf_readf_float = [this, read](SNDFILE* file, float* buffer, sf_count_t frames) {
                  mReadRequests.push_back(frames);
                  return read(file, buffer, frames);
              };
              return api;
          })
    {
    }

    SndFileBinding mBinding;
    int mCloses = 0;
    std::vector<sf_count_t> mReadRequests;
};

class SoundFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, int channels, int rate, int64_t frames)
    {
        return WriteSoundFile(mFolder.Path() + "/" + name, channels, rate, frames);
    }
    // Opens path with the header's frame count replaced by claimed: reading all frames is refused
    // and leaves the vectors as they were.
    void ExpectClaimRefused(SoundFile& file, const std::string& path, sf_count_t claimed)
    {
        const SoundFile::OpenFunction open = [&](const char* opened, int mode, SF_INFO* info) {
            SNDFILE* handle = mLibrary.mBinding.Get().sf_open(opened, mode, info);
            info->frames = claimed;
            return handle;
        };
        ASSERT_TRUE(file.open_impl(path.c_str(), SFM_READ, nullptr, open));
        const std::vector<float> before{3.0f};
        std::vector<float> first = before;
        std::vector<float> second = before;
        EXPECT_FALSE(file.ReadAllFrames(first, second, 0));
        EXPECT_EQ(first, before);
        EXPECT_EQ(second, before);
    }
    // "fLaC" and its only metadata block (STREAMINFO): blocks of 4096, 44100 Hz, two channels of
    // 16 bits and the frame count given (36 bits), no MD5; then zeros up to fileBytes, no audio frame.
    std::string WriteLyingFlac(const std::string& name, uint64_t frames, size_t fileBytes)
    {
        const unsigned char flac[] = {'f',  'L',  'a',  'C',  0x80, 0x00, 0x00, 0x22, 0x10, 0x00, 0x10, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0xC4, 0x42,
                                      static_cast<unsigned char>(0xF0 | ((frames >> 32) & 0x0F)),
                                      static_cast<unsigned char>(frames >> 24), static_cast<unsigned char>(frames >> 16),
                                      static_cast<unsigned char>(frames >> 8), static_cast<unsigned char>(frames)};
        const std::string path = mFolder.Path() + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(flac), sizeof(flac));
        out << std::string(std::max(fileBytes, sizeof(flac) + 16) - sizeof(flac), '\0');
        return path;
    }

    TemporaryFolder mFolder;
    RecordingSndFile mLibrary;
};

TEST_F(SoundFileTest, OpeningClosingAndTheirLogLines)
{
    const std::string stereo = Write("stereo.wav", 2, 44100, 1000);
    const std::string mono = Write("mono.wav", 1, 22050, 300);
    const std::string missing = mFolder.Path() + "/missing.wav";
    LogLines log({"audio_engine"});
    SoundFile file(mLibrary.mBinding);

    // Closing a closed file: 0, nothing logged, nothing bound.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(mLibrary.mCloses, 0);

    ASSERT_TRUE(file.Open(stereo.c_str(), SFM_READ));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LineIs(log.Lines()[0], "audio_engine", "notice", "", "libsndfile: Opened sample file " + stereo));
    EXPECT_EQ(file.GetInfo().frames, 1000);
    EXPECT_EQ(file.GetInfo().channels, 2);

    // A second open closes the first file first.
    ASSERT_TRUE(file.Open(mono.c_str(), SFM_READ));
    EXPECT_EQ(mLibrary.mCloses, 1);
    EXPECT_EQ(file.GetInfo().samplerate, 22050);

    // An empty path closes and succeeds, the record keeps the closed file's values.
    EXPECT_TRUE(file.Open("", SFM_READ));
    EXPECT_EQ(mLibrary.mCloses, 2);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetInfo().frames, 300);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(mLibrary.mCloses, 2);

    // A failed open: logged with the library's text, which any object then gives.
    SoundFile other(mLibrary.mBinding);
    ASSERT_TRUE(other.Open(stereo.c_str(), SFM_READ));
    log.Clear();
    EXPECT_FALSE(file.Open(missing.c_str(), SFM_READ));
    EXPECT_FALSE(file.IsOpen());
    const std::string text = file.GetLastError();
    EXPECT_FALSE(text.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LineIs(log.Lines()[0], "audio_engine", "error", "open_impl", "libsndfile error: " + text));
    EXPECT_EQ(log.Lines()[0].message.rfind("sndfile_wrapper", 0), 0u) << log.Lines()[0].message;
    EXPECT_EQ(std::string(other.GetLastError()), text);

    // The caller's record is used for the open and copied afterwards.
    SF_INFO info{};
    ASSERT_TRUE(file.Open(mono.c_str(), SFM_READ, &info));
    EXPECT_EQ(info.frames, 300);
    EXPECT_EQ(file.GetInfo().frames, 300);
}

TEST_F(SoundFileTest, ReadingAllFramesSplitsCutsAndRefuses)
{
    const std::string stereo = Write("stereo.wav", 2, 44100, 1000);
    SoundFile file(mLibrary.mBinding);
    std::vector<float> left{9.0f};
    std::vector<float> right;

    ASSERT_TRUE(file.Open(stereo.c_str(), SFM_READ));
    EXPECT_TRUE(file.ReadAllFrames(left, right, 0));
    EXPECT_EQ(mLibrary.mReadRequests, (std::vector<sf_count_t>{512, 488, 0}));
    ASSERT_EQ(left.size(), 1000u);
    ASSERT_EQ(right.size(), 1000u);
    for (int64_t frame : {0, 511, 512, 999}) {
        EXPECT_FLOAT_EQ(left[frame], SampleValue(0, frame, 1000)) << frame;
        EXPECT_FLOAT_EQ(right[frame], SampleValue(1, frame, 1000)) << frame;
    }

    // 10 ms at 44100 Hz.
    ASSERT_TRUE(file.Open(stereo.c_str(), SFM_READ));
    EXPECT_TRUE(file.ReadAllFrames(left, right, 10));
    EXPECT_EQ(left.size(), 441u);
    EXPECT_EQ(right.size(), 441u);

    // Mono: in blocks too, into the first vector only.
    const std::string mono = Write("mono.wav", 1, 48000, 700);
    ASSERT_TRUE(file.Open(mono.c_str(), SFM_READ));
    mLibrary.mReadRequests.clear();
    std::vector<float> only;
    std::vector<float> untouched{1.0f, 2.0f};
    EXPECT_TRUE(file.ReadAllFrames(only, untouched, 0));
    EXPECT_EQ(mLibrary.mReadRequests, (std::vector<sf_count_t>{512, 188, 0}));
    ASSERT_EQ(only.size(), 700u);
    EXPECT_FLOAT_EQ(only[350], SampleValue(0, 350, 700));
    EXPECT_EQ(untouched, (std::vector<float>{1.0f, 2.0f}));

    // Three channels, and a header claiming more frames than any sample may hold: refused, untouched.
    const std::string three = Write("three.wav", 3, 44100, 100);
    const std::vector<float> before{3.0f};
    for (const bool lying : {false, true}) {
        const SoundFile::OpenFunction open = [&](const char* path, int mode, SF_INFO* info) {
            SNDFILE* handle = mLibrary.mBinding.Get().sf_open(path, mode, info);
            if (lying)
                info->frames = sf_count_t(1) << 40;
            return handle;
        };
        ASSERT_TRUE(file.open_impl((lying ? stereo : three).c_str(), SFM_READ, nullptr, open));
        std::vector<float> first = before;
        std::vector<float> second = before;
        EXPECT_FALSE(file.ReadAllFrames(first, second, 0)) << lying;
        EXPECT_EQ(first, before);
        EXPECT_EQ(second, before);
    }
}

// A sample file that is a FIFO, a folder, a device or too large is not opened at all (the
// library would block on a FIFO and read a device for ever).
TEST_F(SoundFileTest, WhatIsNoRegularFileWithinTheBoundIsNotOpened)
{
    using namespace std::chrono_literals;
    const std::string path = mFolder.Path() + "/hostile.wav";
    SoundFile file(mLibrary.mBinding);
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, path, SoundFile::kMaxFileBytes);
        LogLines log({"audio_engine"});
        bool opened = true;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { opened = file.Open(path.c_str(), SFM_READ); }, mFolder.Path()));
        EXPECT_FALSE(opened);
        EXPECT_FALSE(file.IsOpen());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].message.find("libsndfile: sample file refused: " + path), std::string::npos)
            << log.Lines()[0].message;
    }
}

// A 42-byte FLAC whose header claims 2^27 stereo frames (1 GiB once read) is refused before
// anything is allocated, as is any claim the file's size cannot hold; a real file still reads.
TEST_F(SoundFileTest, AFrameCountTheFileCannotHoldIsRefusedBeforeAllocating)
{
    const std::string lying = WriteLyingFlac("lying.flac", uint64_t(1) << 27, 0);
    const std::vector<float> before{3.0f};
    SoundFile file(mLibrary.mBinding);
    if (file.Open(lying.c_str(), SFM_READ)) {
        EXPECT_EQ(file.GetInfo().frames, sf_count_t(1) << 27);
        std::vector<float> first = before;
        std::vector<float> second = before;
        EXPECT_FALSE(file.ReadAllFrames(first, second, 0));
        EXPECT_EQ(first, before);
        EXPECT_EQ(second, before);
    }

    // Any format: a claim within the most a sample may hold, but beyond what the file's bytes give.
    const std::string stereo = Write("stereo.wav", 2, 44100, 1000);
    ExpectClaimRefused(file, stereo, static_cast<sf_count_t>(SoundFile::kMaxReadFrames));
    std::vector<float> first;
    std::vector<float> second;
    ASSERT_TRUE(file.Open(stereo.c_str(), SFM_READ));
    EXPECT_TRUE(file.ReadAllFrames(first, second, 0));
    EXPECT_EQ(first.size(), 1000u);
}

// A 64 KiB FLAC whose header claims 2^27 - 1 stereo frames passed the bound of 4,096 samples a
// byte and had 1 GB allocated: the claim is now over what a sample may hold. A claim within that
// bound but over what the format packs into the file's bytes is refused too; one the file does
// not keep costs only what it gave.
TEST_F(SoundFileTest, AClaimOverTheFormatsBestPackingOrTheSampleCapIsRefusedUnread)
{
    const std::string lying = WriteLyingFlac("lying64k.flac", (uint64_t(1) << 27) - 1, 64 * 1024);
    const std::vector<float> before{3.0f};
    SoundFile file(mLibrary.mBinding);
    if (file.Open(lying.c_str(), SFM_READ)) {
        EXPECT_EQ(file.GetInfo().frames, (sf_count_t(1) << 27) - 1);
        std::vector<float> first = before;
        std::vector<float> second = before;
        EXPECT_FALSE(file.ReadAllFrames(first, second, 0));
        EXPECT_EQ(first, before);
        EXPECT_EQ(second, before);
        EXPECT_EQ(first.capacity(), before.capacity());
    }
    // The best packing of each kind of format, for a file of 1,000 bytes.
    EXPECT_EQ(SoundFile::MostSamplesIn(1000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2), 1000u);
    EXPECT_EQ(SoundFile::MostSamplesIn(1000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2), 1000u * 65535 * 2 / 14);
    EXPECT_EQ(SoundFile::MostSamplesIn(1000, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2),
              1000u * SoundFile::kMaxSamplesPerFileByte);

    // A WAV claiming twice the samples its bytes hold (within the cap): refused, untouched.
    const std::string stereo = Write("stereo.wav", 2, 44100, 1000);
    ExpectClaimRefused(file, stereo, static_cast<sf_count_t>(std::filesystem::file_size(stereo)));
}

TEST(SoundFileBinding, ALibraryWithoutTheEntryPointsLeavesEveryMemberEmpty)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path() + "/Shared");
    std::filesystem::create_directories(folder.Path() + "/Resources");
    std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_ENTRYLESS_LIBRARY),
                               folder.Path() + "/Shared/libsndfile-2.so");
    CSingleton<Ondrel::Resources>::GetInstance()->SetResourcesFolder(folder.Path() + "/Resources/");
    SndFileBinding binding;
    const SndFileApi& api = binding.Get();
    CSingleton<Ondrel::Resources>::DestroyInstance();

    for (const bool bound : {bool(api.sf_open), bool(api.sf_close), bool(api.sf_readf_float), bool(api.sf_seek),
                             bool(api.sf_strerror), bool(api.sf_write_sync), bool(api.sf_writef_float),
                             bool(api.sf_get_chunk_iterator), bool(api.sf_get_chunk_size),
                             bool(api.sf_get_chunk_data), bool(api.sf_open_virtual), bool(api.sf_command),
                             bool(api.sf_readf_short)})
        EXPECT_FALSE(bound);
    SoundFile file(binding);
    EXPECT_THROW(file.Open("any.wav", SFM_READ), std::bad_function_call);
    EXPECT_THROW(file.GetLastError(), std::bad_function_call);
    EXPECT_EQ(file.Close(), 0);
}

TEST(SoundFileBinding, WithoutALibraryEveryOpenThrowsAndTriesAgain)
{
    int attempts = 0;
    SndFileBinding binding([&attempts] {
        ++attempts;
        return SndFileBinding::LoadFrom("", "liborvex-no-such-sndfile.so.1");
    });
    SoundFile file(binding);
    for (int open = 1; open <= 2; ++open) {
        try {
            file.Open("any.wav", SFM_READ);
            ADD_FAILURE() << "no throw";
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            const std::string prefix = "ERROR : unable to load libsndfile at liborvex-no-such-sndfile.so.1: ";
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            EXPECT_GT(text.size(), prefix.size()) << "the loader's text";
        }
        EXPECT_EQ(attempts, open);
    }
    // The process binding names the system library in the same message.
    EXPECT_STREQ(SndFileBinding::kSystemSoname, "libsndfile.so.1");
}

} // namespace
