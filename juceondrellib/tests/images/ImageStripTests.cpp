/*
 * Checks how single frames are obtained from strip files and from numbered image series, which of
 * them are kept between requests, and how an image's size is read from its header. Most tests ask
 * for a frame by path and index and judge the result by its width, while counted log lines show
 * how often a file was really read. The manager singleton holds the strips and their frames, so it
 * is destroyed around each test. ReadImageSize is static and is tested with files alone.
 */
#include "GuiTestSupport.h"
#include "images/OndrelImageManager.h"

#include <gtest/gtest.h>

#include <optional>

using Ondrel::JuceOndrelLib::OndrelImageManager;

namespace {

// Strips whose frames are told apart by their sizes (frame i is i × i).
class ImageStripTest : public testing::Test {
protected:
    ImageStripTest()
    {
        CSingleton<OndrelImageManager>::DestroyInstance();
        // The strip is only written, not registered; asking for a frame by its path is enough to
        // load it.
        mStrip = mResources.Write("k.astr", Frames(3));
    }
    ~ImageStripTest() override { CSingleton<OndrelImageManager>::DestroyInstance(); }

    static std::string Frames(int count)
    {
        std::vector<std::string> frames;
        for (int i = 1; i <= count; ++i)
            frames.push_back(EncodePng(i, i, juce::Colours::red));
        // The declared frame size is that of the largest frame, so Frames(3) declares 3 × 3
        // although its first frame is 1 × 1.
        return EncodeStrip(count, count, frames);
    }

    OndrelImageManager& Images() { return *OndrelImageManager::GetInstance(); }
    // Returns -1 for an invalid image, which no real width can be. Some tests ignore the result
    // and call this only to cause a load.
    int FrameWidth(const std::string& key, unsigned index)
    {
        const juce::Image frame = Images().GetImageFromStrip(key, index);
        return frame.isValid() ? frame.getWidth() : -1;
    }

    ResourceFolderFixture mResources;
    std::string mStrip;
};

// Logged for each attempt to read a frame from a strip, so its count tells cached answers from new
// reads.
const std::string kLoadLine = "[OndrelImageManager] Load image from strip file ";

} // namespace

TEST_F(ImageStripTest, FramesByIndexAndBadIndices)
{
    GuiLogRecorder log;
    EXPECT_EQ(FrameWidth(mStrip, 1), 1);
    EXPECT_EQ(FrameWidth(mStrip, 3), 3);
    // Callers count frames from 1 but the message counts from 0, so index 4 is reported as 3.
    EXPECT_EQ(FrameWidth(mStrip, 4), -1);
    EXPECT_EQ(log.CountGui("error", "Trying to read bad strip index 3 in file '" + mStrip + "' containing 3 images."),
              1u)
        << log.All();
    // Index 0 becomes 0 - 1 in unsigned arithmetic, which wraps to 4294967295 and is refused like
    // any index past the end.
    EXPECT_EQ(FrameWidth(mStrip, 0), -1);
    EXPECT_EQ(log.CountGui("error",
                           "Trying to read bad strip index 4294967295 in file '" + mStrip + "' containing 3 images."),
              1u);
    // One line for each of the two bad requests.
    EXPECT_EQ(log.CountGui("error", "image was not found : " + mStrip + "(" + mStrip + ")"), 2u);
}

TEST_F(ImageStripTest, BrokenFiles)
{
    GuiLogRecorder log;
    // Nineteen bytes are fewer than the strip header needs.
    const std::string shortFile = mResources.Write("short.astr", Frames(1).substr(0, 19));
    EXPECT_EQ(FrameWidth(shortFile, 1), -1);
    EXPECT_EQ(log.CountGui("error", "Failed to read image strip file '" + shortFile + "': truncated header"), 1u)
        << log.All();

    std::string wrong = Frames(1);
    // Only the first four bytes change and the length stays the same, so the file fails for its
    // signature. That case logs just the "not found" line, without the "Failed to read" one.
    wrong.replace(0, 4, "RTSA");
    const std::string wrongMagic = mResources.Write("wrong.astr", wrong);
    EXPECT_EQ(FrameWidth(wrongMagic, 1), -1);
    EXPECT_EQ(log.CountGui("error", "Failed to read image strip file '" + wrongMagic), 0u);
    EXPECT_EQ(log.CountGui("error", "image was not found : " + wrongMagic), 1u);

    const std::string missing = mResources.Path() + "missing.astr";
    EXPECT_EQ(FrameWidth(missing, 1), -1);
    EXPECT_EQ(log.CountGui("error", "Failed to read image strip file '" + missing + "': does not exist"), 1u)
        << log.All();
}

TEST_F(ImageStripTest, StripFileBesideASeriesWinsAndSeriesServeFramesOtherwise)
{
    mResources.Write("k1.png", EncodePng(9, 9, juce::Colours::red));
    mResources.Write("k2.png", EncodePng(8, 8, juce::Colours::red));
    const std::string beside = mResources.Path() + "k.png";
    // Width 2 is the second frame of k.astr; k2.png would have given 8.
    EXPECT_EQ(FrameWidth(beside, 2), 2);

    mResources.Write("n1.png", EncodePng(9, 9, juce::Colours::red));
    mResources.Write("n2.png", EncodePng(8, 8, juce::Colours::red));
    std::string key;
    ASSERT_TRUE(Images().GetImageFullPath("n.png", key, true, true));
    // n has no strip file, so its frames come from n1.png and n2.png, and index 3 has no file
    // behind it.
    Images().ReloadImageStrip(key);
    EXPECT_EQ(FrameWidth(key, 2), 8);
    EXPECT_EQ(FrameWidth(key, 3), -1);
    int width = 0;
    int height = 0;
    // For a series the size is that of the numbered file itself, here 9 for n1.png.
    EXPECT_TRUE(Images().GetStripImageSize(key, 1, width, height));
    EXPECT_EQ(width, 9);
    EXPECT_TRUE(Images().GetStripImageSize(beside, 1, width, height));
    EXPECT_EQ(width, 3); // the strip's frame size
    // A marker value: a failed size request must leave the caller's variables alone.
    width = -7;
    EXPECT_FALSE(Images().GetStripImageSize(key, 5, width, height));
    EXPECT_EQ(width, -7);
}

TEST_F(ImageStripTest, LoadedFramesAreKeptFailedOnesTriedAgain)
{
    GuiLogRecorder log;
    FrameWidth(mStrip, 2);
    FrameWidth(mStrip, 2);
    EXPECT_EQ(log.CountGui("info", kLoadLine), 1u) << log.All();
    // The strip has three frames, so index 7 fails, and since failures are not remembered both
    // calls read the file: 1 + 2 = 3 lines.
    FrameWidth(mStrip, 7);
    FrameWidth(mStrip, 7);
    EXPECT_EQ(log.CountGui("info", kLoadLine), 3u);

    Images().ReloadImageStrip(mStrip);
    // The strip stays registered and only its frames are dropped; at() would throw if the entry
    // were gone.
    EXPECT_TRUE(Images().Strips().at(mStrip).frames.empty());
    FrameWidth(mStrip, 2);
    EXPECT_EQ(log.CountGui("info", kLoadLine), 4u);

    // Changing the root path also drops the cut frames, even for a strip whose path has no size
    // placeholder. ClearImageCaches goes further and removes the entries themselves.
    Images().SetImageRootPath("100");
    EXPECT_TRUE(Images().Strips().at(mStrip).frames.empty());
    FrameWidth(mStrip, 2);
    Images().ClearImageCaches();
    EXPECT_TRUE(Images().Strips().empty());
}

TEST_F(ImageStripTest, ReadImageSizeFromHeaders)
{
    std::string gif = "GIF89a";
    // The length is given explicitly because the second byte is zero and would otherwise end the
    // string. The low byte comes first: 0x22 + 0x01 * 256 = 290.
    gif += std::string("\x0c\x00\x22\x01", 4); // 12 × 290, little-endian
    gif.resize(40, '\0');
    const std::string jpeg = EncodeJpeg(17, 5, juce::Colours::red);
    ASSERT_EQ(static_cast<unsigned char>(jpeg[3]), 0xe0u); // an application segment comes first
    const std::string png = EncodePng(1, 1, juce::Colours::red);

    struct Case {
        std::string name;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    // An empty size means that none may be reported. X.SVG and x.svg hold the same PNG bytes, so
    // only the lower-case extension stops the reading. A PNG's height ends at byte 24, which makes
    // 23 bytes one too few.
    const Case cases[] = {
        {"one.png", png, std::make_pair(1, 1)},
        {"anim.gif", gif, std::make_pair(12, 290)},
        {"photo.jpg", jpeg, std::make_pair(17, 5)},
        {"cut.jpg", jpeg.substr(0, 30), std::nullopt},
        {"strip.astr", Frames(3), std::make_pair(3, 3)},
        {"X.SVG", png, std::make_pair(1, 1)},
        {"x.svg", png, std::nullopt},
        {"short.png", png.substr(0, 23), std::nullopt},
        {"text.txt", std::string(64, 'a'), std::nullopt},
    };
    for (const Case& item : cases) {
        // Each file is written just before it is read, so two names differing only in case cannot
        // disturb each other.
        const auto size = OndrelImageManager::ReadImageSize(mResources.Write(item.name, item.bytes));
        // Stops the test on a mismatch, so testing size alone is enough before item.size is
        // dereferenced below.
        ASSERT_EQ(size.has_value(), item.size.has_value()) << item.name;
        if (size) {
            EXPECT_EQ(size->width, item.size->first) << item.name;
            EXPECT_EQ(size->height, item.size->second) << item.name;
        }
    }
    EXPECT_FALSE(OndrelImageManager::ReadImageSize(mResources.Path() + "none.png").has_value());
}
