/*
 * Runs the image manager singleton against real files in a resource folder written by the fixture.
 * A reference such as "strip.png[3]" is first turned into a key by GetImageFullPath, the key is
 * then loaded into an image, and the tests look at the caches this fills and at the log lines it
 * leaves. Since the manager is shared by the whole process, the fixture destroys it around each
 * test. The last tests also cover the case check shared with the fonts, the choice of the shared
 * folder and the refusal of malformed bitmaps.
 */
#include "fonts/AFont.h"
#include "images/BoundedImageDecoder.h"
#include "log/CException.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiTestSupport.h"
#include "images/OndrelImageManager.h"
#include "files/ResourceCaseCheck.h"
#include "files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <zlib.h>

using Ondrel::JuceOndrelLib::AFont;
using Ondrel::JuceOndrelLib::CaseChecker;
using Ondrel::JuceOndrelLib::OndrelImageManager;

namespace {

// The 10 pixel width is what the drawable test measures, so the two must change together.
constexpr const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' fill='red'/></svg>";

// A resource folder with two resolutions of a knob, a strip beside its image,
// a numbered series, a strip file and pictures.
class ImageManagerTest : public testing::Test {
protected:
    ImageManagerTest()
    {
        // A manager left by an earlier test would bring its caches and root path along; destroying
        // it first makes the next GetInstance() start afresh.
        CSingleton<OndrelImageManager>::DestroyInstance();
        mResources.Write("100/knob.png", EncodePng(4, 4, juce::Colours::red));
        mResources.Write("200/knob.png", EncodePng(8, 8, juce::Colours::blue));
        mResources.Write("strip.png", EncodePng(1, 1, juce::Colours::white));
        // Frame i is i pixels wide and has its own colour, so a loaded frame shows which one it
        // is. The 1 × 1 white strip.png beside it would give width 1 if it were read instead of
        // the strip.
        mResources.Write("strip.astr", EncodeStrip(3, 3, {EncodePng(1, 1, juce::Colours::red),
                                                          EncodePng(2, 2, juce::Colours::green),
                                                          EncodePng(3, 3, juce::Colours::blue)}));
        // There is a1.png but no a.png, and s1.astr but no s.astr, so a lookup of the plain name
        // can succeed only through the search for numbered frames.
        mResources.Write("a1.png", EncodePng(5, 5, juce::Colours::red));
        mResources.Write("s1.astr", EncodeStrip(1, 1, {EncodePng(1, 1, juce::Colours::red)}));
        mResources.Write("pic.png", EncodePng(2, 2, juce::Colours::red));
        mResources.Write("pic.svg", kSvg);
    }
    // The body runs before the members are destroyed, so the manager goes while mResources still
    // exists.
    ~ImageManagerTest() override { CSingleton<OndrelImageManager>::DestroyInstance(); }

    OndrelImageManager& Images() { return *OndrelImageManager::GetInstance(); }
    // Resolves a reference that the test expects to be found. The start value "(none)" makes a
    // lookup that fails, or that leaves the key alone, visible in later comparisons. EXPECT is
    // used because ASSERT cannot return from a function with a result.
    std::string Key(const std::string& reference, bool lookForFrames = false)
    {
        std::string key = "(none)";
        EXPECT_TRUE(Images().GetImageFullPath(reference, key, lookForFrames, true)) << reference;
        return key;
    }

    ResourceFolderFixture mResources;
};

} // namespace

TEST_F(ImageManagerTest, SizePlaceholderIsResolvedAtEveryLoadAndReloadedInPlace)
{
    Images().SetImageRootPath("100");
    const std::string key = Key("__SIZE__/knob.png");
    // The placeholder stays in the key and is replaced only when the file is loaded. One cache
    // entry can therefore stand for both resolutions, and callers keep their key when the root
    // path changes.
    EXPECT_EQ(key, mResources.Path() + "__SIZE__/knob.png");
    const juce::Image small = Images().GetImage(key);
    EXPECT_EQ(small.getWidth(), 4);
    EXPECT_EQ(small.getPixelAt(0, 0).getARGB(), 0xffff0000u);
    // An entry with a recorded size but no image; it must come through the root path change
    // untouched.
    const std::string sizeOnly = mResources.Path() + "__SIZE__/other.png";
    Images().RecordImageSize(sizeOnly, 7, 9);

    GuiLogRecorder log;
    Images().SetImageRootPath("200");
    // Exactly one load: the knob is read again from the other folder, while the entry that has
    // only a size is not loaded.
    EXPECT_EQ(log.CountGui("info", "[OndrelImageManager] Load image from file "), 1u) << log.All();
    const OndrelImageManager::ImageEntry& entry = Images().Images().at(key);
    EXPECT_EQ(entry.width, 8);
    EXPECT_EQ(entry.image.getPixelAt(0, 0).getARGB(), 0xff0000ffu);
    const OndrelImageManager::ImageEntry& sized = Images().Images().at(sizeOnly);
    EXPECT_FALSE(sized.image.isValid());
    EXPECT_EQ(sized.width, 7);
    EXPECT_EQ(sized.height, 9);

    // Setting the same root path again must not reload anything, so the count stays at 1.
    Images().SetImageRootPath("200");
    EXPECT_EQ(log.CountGui("info", "[OndrelImageManager] Load image from file "), 1u);
    EXPECT_EQ(Images().Constants().at("__SIZE__"), "200");
    EXPECT_EQ(Images().ImageRootPath(), "200");
    EXPECT_GE(Images().LoadTimeMicroseconds(), 0);
}

TEST_F(ImageManagerTest, BracketedFrameIndexIsKeptInTheKeyAndLoadsThatFrame)
{
    GuiLogRecorder log;
    // The number in brackets counts from 1, so [3] is the blue 3 × 3 frame. The existence check in
    // the log names the file without the brackets, although the key keeps them.
    const std::string key = Key("strip.png[3]");
    EXPECT_EQ(key, mResources.Path() + "strip.png[3]");
    EXPECT_NE(log.All().find("File found on " + mResources.Path() + "strip.png\n"), std::string::npos) << log.All();
    const juce::Image frame = Images().GetImage(key);
    EXPECT_EQ(frame.getWidth(), 3);
    EXPECT_EQ(frame.getPixelAt(0, 0).getARGB(), 0xff0000ffu);

    // Two malformed references with separate messages: a closing bracket without an opening one,
    // and brackets around something that is not a number. Both give an invalid image instead of
    // throwing.
    EXPECT_FALSE(Images().LoadImageFromFile("x.png]").isValid());
    EXPECT_EQ(log.CountGui("error", "[OndrelImageManager] Cannot load specific image from strip file defined as "
                                    "\"x.png]\" : missing [ "),
              1u);
    EXPECT_FALSE(Images().LoadImageFromFile("x.png[abc]").isValid());
    EXPECT_EQ(log.CountGui("error",
                           "[OndrelImageManager] Cannot load specific image from strip file defined as x.png[abc]"),
              1u);
}

TEST_F(ImageManagerTest, SearchesForFramesAndNeverSearchesAbsoluteReferences)
{
    // Found through a1.png, yet the key keeps the name without a number, because it stands for the
    // whole series.
    EXPECT_EQ(Key("a.png", true), mResources.Path() + "a.png");
    std::string key = "untouched";
    // Without the frame search a.png is missing. With it, s.astr is still missing, since s1.astr
    // does not count as a frame of a series. A failed lookup leaves the caller's key as it was.
    EXPECT_FALSE(Images().GetImageFullPath("a.png", key, false, false));
    EXPECT_FALSE(Images().GetImageFullPath("s.astr", key, true, false));
    EXPECT_EQ(key, "untouched");
    mResources.Write("s.astr", EncodeStrip(1, 1, {EncodePng(1, 1, juce::Colours::red)}));
    EXPECT_EQ(Key("s.astr", true), mResources.Path() + "s.astr");

    GuiLogRecorder log;
    // An absolute path loses its frame index but is otherwise returned even though nothing exists
    // there, and a path starting with "~" comes back unchanged. The missing "[CONF]" line shows
    // that no search took place.
    EXPECT_EQ(Images().ExpandImagePath("/nowhere/q.png[2]"), "/nowhere/q.png");
    EXPECT_EQ(Images().ExpandImagePath("~/q.png"), "~/q.png");
    EXPECT_EQ(log.All().find("[CONF]"), std::string::npos) << log.All();
    EXPECT_EQ(Images().ExpandImagePath("pic.png"), mResources.Path() + "pic.png");
    // A relative reference that is not found is handed back as given, not as an empty string.
    EXPECT_EQ(Images().ExpandImagePath("missing.png"), "missing.png");
}

TEST_F(ImageManagerTest, DrawablesAreSvgOnlyAndKeptEvenWhenNull)
{
    GuiLogRecorder log;
    EXPECT_EQ(Images().GetDrawable("pic.png"), nullptr);
    // The stored null answers: the file is not read again.
    mResources.Write("pic.png", kSvg);
    EXPECT_EQ(Images().GetDrawable("pic.png"), nullptr);
    juce::Drawable* drawable = Images().GetDrawable("pic.svg");
    ASSERT_NE(drawable, nullptr);
    // The same pointer comes back, so the drawable is kept by the manager and not built anew for
    // each call.
    EXPECT_EQ(Images().GetDrawable("pic.svg"), drawable);
    EXPECT_FLOAT_EQ(drawable->getDrawableBounds().getWidth(), 10.0f);
}

TEST_F(ImageManagerTest, ForgetImageMatchesTheExactLastPathElement)
{
    Images().RecordImageSize("/one/knob.png", 1, 1);
    Images().RecordImageSize("/two/knob.png", 1, 1);
    Images().RecordImageSize("/two/Knob.png", 1, 1);
    Images().RecordImageSize("/two/knob.png.bak", 1, 1);
    // The folder of the argument plays no part: both knob.png entries go. Knob.png differs in case
    // and knob.png.bak is a longer name, so 2 of the 4 entries remain.
    Images().ForgetImage("/elsewhere/knob.png");
    EXPECT_EQ(Images().Images().size(), 2u);
    EXPECT_EQ(Images().Images().count("/two/Knob.png"), 1u);
}

TEST_F(ImageManagerTest, CachesEmptyAndFramesHeldByCallersSurvive)
{
    const std::string strip = Key("strip.png", true);
    Images().ReloadImageStrip(strip);
    // This frame is held across the clearing below. juce::Image shares its pixels by reference
    // count, so dropping the cached frame does not take them from the caller.
    const juce::Image frame = Images().GetImageFromStrip(strip, 2);
    Images().GetImage(Key("pic.png"));
    // Only pic.png is counted; frames cut from a strip are kept under Strips(), not under
    // Images().
    ASSERT_EQ(Images().Images().size(), 1u);
    Images().ClearImageCaches();
    EXPECT_TRUE(Images().Images().empty());
    EXPECT_TRUE(Images().Strips().empty());
    EXPECT_EQ(frame.getWidth(), 2);
    EXPECT_EQ(frame.getPixelAt(1, 1).getARGB(), juce::Colours::green.getARGB());

    // Fills the manager again so that Clear() has something to remove; besides the images it must
    // drop the verified paths and set the load time to zero.
    Images().GetImage(Key("pic.png"));
    Images().SetEnabled(true);
    Key("a.png", true);
    Images().Clear();
    EXPECT_TRUE(Images().Images().empty());
    EXPECT_TRUE(Images().VerifiedPaths().empty());
    EXPECT_EQ(Images().LoadTimeMicroseconds(), 0);
}

// A component's strip key registers the strip again each time it is set: its path is
// resolved anew and the frames cut before are dropped (an animation given a new path, a
// size change), then cut again from the file on demand.
TEST_F(ImageManagerTest, AComponentsStripKeyReloadsTheStrip)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent component("c");
    ASSERT_TRUE(component.LoadImageForKey("k", "strip.png"));
    const std::string strip = Key("strip.png", true);
    ASSERT_EQ(Images().Strips().count(strip), 1u) << "registered as a strip";
    EXPECT_EQ(component.GetImageFromStrip("k", 2).getPixelAt(0, 0).getARGB(), juce::Colours::green.getARGB());
    // Only the requested frame has been cut, although the strip holds three.
    EXPECT_EQ(Images().Strips().at(strip).frames.size(), 1u);
    ASSERT_TRUE(component.LoadImageForKey("k", "strip.png"));
    EXPECT_TRUE(Images().Strips().at(strip).frames.empty()) << "loaded again";
    EXPECT_EQ(component.GetImageFromStrip("k", 3).getWidth(), 3);
    // An empty reference and a missing file are both reported by the return value.
    EXPECT_FALSE(component.LoadImageForKey("k", ""));
    EXPECT_FALSE(component.LoadImageForKey("k", "nowhere.png"));
}

TEST_F(ImageManagerTest, CaseCheckCoversFoundImagesAndFontsWhileOn)
{
    // The font singleton is not reset by the fixture. It has to start empty for the count of one
    // verified path below, and is destroyed again at the end so that it does not outlive this
    // resource folder.
    CSingleton<AFont>::DestroyInstance();
    mResources.Copy(kDejaVuSans, "fonts/Inter-Regular.ttf");
    Ondrel::JuceOndrelLib::SetResourceCaseCheck(true);
    Key("pic.png");
    Key("a.png", true);
    AFont::GetInstance()->GetFont("Inter-Regular.ttf");
    EXPECT_EQ(Images().VerifiedPaths().count(mResources.Path() + "pic.png"), 1u);
    // For a series the path checked is the file really found, a1.png, not the key a.png.
    EXPECT_EQ(Images().VerifiedPaths().count(mResources.Path() + "a1.png"), 1u);
    EXPECT_EQ(AFont::GetInstance()->VerifiedPaths().size(), 1u);

    // A wrong case found on disk leaves no key.
    Images().SetFolderListing([](const std::string& folder) {
        // Takes the true listing and changes one name, so the mismatch appears whether or not the
        // file system itself distinguishes case.
        auto names = CaseChecker::ListFolder(folder);
        for (std::string& name : names)
            if (name == "strip.png")
                name = "Strip.png";
        return names;
    });
    std::string key = "untouched";
    EXPECT_THROW(Images().GetImageFullPath("strip.png", key, false, true), Ondrel::CException);
    EXPECT_EQ(key, "untouched");

    // Switching the check off empties the verified paths of both singletons. The altered listing
    // is still installed, so the lookup that threw above now succeeds only because the check is
    // off.
    Ondrel::JuceOndrelLib::SetResourceCaseCheck(false);
    EXPECT_TRUE(Images().VerifiedPaths().empty());
    EXPECT_TRUE(AFont::GetInstance()->VerifiedPaths().empty());
    EXPECT_TRUE(Images().GetImageFullPath("strip.png", key, false, true));
    CSingleton<AFont>::DestroyInstance();
}

TEST_F(ImageManagerTest, SharedFolderIsTheFirstCandidateThatExists)
{
    // Resources one level down, so that every candidate lies inside the fixture.
    const std::string top = mResources.Path();
    std::filesystem::create_directories(top + "inner");
    // From here "inner/" acts as the resources folder and its parent is the fixture's own folder.
    Ondrel::Resources::GetInstance()->AddNewResourcesPath(top + "inner/");
    // Without any candidate the parent of the resources folder is taken unchecked.
    Images().InitImageFolders();
    EXPECT_EQ(Images().SharedFolder(), top + "Shared");
    EXPECT_EQ(Images().Constants().at("__SHARED__"), top + "Shared");
    // "<resources>../Shared" wins once it exists.
    std::filesystem::create_directories(top + "Shared");
    Images().InitImageFolders();
    // The winning candidate is stored as it was composed, with ".." left in. It names the same
    // folder as before, but a plain string comparison tells which rule chose it.
    EXPECT_EQ(Images().SharedFolder(), top + "inner/../Shared");
    EXPECT_EQ(Images().Constants().at("__SHARED__"), top + "inner/../Shared");
}

namespace {

// Overwrites four bytes, highest first: 8193 is 0x2001 and becomes 00 00 20 01. The string must
// already reach at + 4, as indexing does not extend it.
void Put32BigEndian(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// A PNG whose header declares other dimensions, its checksum made right.
std::string WithDeclaredSize(std::string png, uint32_t width, uint32_t height)
{
    // In a PNG the width lies at byte 16 and the height at 20, after the 8 byte signature and the
    // length and type of the header chunk.
    Put32BigEndian(png, 16, width);
    Put32BigEndian(png, 20, height);
    // The checksum covers the 4 byte chunk type and 13 bytes of data, 17 bytes from offset 12, and
    // is stored right behind them at 29. It has to be computed after both sizes are written;
    // otherwise the file would be refused for its checksum and not for its dimensions.
    const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
    Put32BigEndian(png, 29, crc);
    return png;
}

} // namespace

// Images named by GUI files come from outside: an empty, huge, truncated or
// damaged PNG is refused (logged) and drawn as a missing one, never decoded
// past its bounds.
TEST_F(ImageManagerTest, HostileBitmapsAreRefusedLikeMissingOnes)
{
    const std::string good = EncodePng(16, 16, juce::Colours::green);
    juce::MemoryOutputStream jpegBytes;
    juce::JPEGImageFormat().writeImageToStream(juce::Image(juce::Image::RGB, 16, 16, true), jpegBytes);
    const std::string jpeg(static_cast<const char*>(jpegBytes.getData()), jpegBytes.getDataSize());
    std::string damaged = good;
    // XOR with a nonzero value is certain to change the byte, whatever the encoder wrote there.
    // The chunk's checksum is deliberately left as it was.
    damaged[damaged.size() - 20] = static_cast<char>(damaged[damaged.size() - 20] ^ 0x5A); // inside the image data
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty.png", WithDeclaredSize(good, 0, 0)},
        {"huge.png", WithDeclaredSize(good, 1000000, 1000000)},
        {"wide.png", WithDeclaredSize(good, 8193, 1)},
        {"truncated.png", good.substr(0, good.size() / 2)},
        {"damaged.png", damaged},
        {"noise.png", std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\x7f')},
        {"truncated.jpg", jpeg.substr(0, jpeg.size() / 3)},
        {"picture.gif", std::string("GIF87a\x0c\x0c\x0c\x0c") + std::string(40, '\x0c')},
    };
    GuiLogRecorder log;
    for (const auto& [name, bytes] : cases) {
        mResources.Write(name, bytes);
        EXPECT_FALSE(Images().LoadImageFromFile(mResources.Path() + name).isValid()) << name;
        EXPECT_EQ(log.CountGui("error", "[OndrelImageManager] Image refused " + mResources.Path() + name), 1u)
            << name << log.All();
    }
    // A strip frame goes through the same decoder.
    mResources.Write("bad.astr", EncodeStrip(1, 1, {WithDeclaredSize(good, 1000000, 1000000)}));
    // No bad.png is written; the reference reaches bad.astr through the image name beside it.
    EXPECT_FALSE(Images().LoadImageFromFile(mResources.Path() + "bad.png[1]").isValid());

    std::string error;
    // The unaltered PNG and JPEG do decode, which shows that the refusals above come from the
    // changes made to the bytes.
    const juce::Image decoded = Ondrel::JuceOndrelLib::BoundedImageDecoder::Decode(good.data(), good.size(), error);
    ASSERT_TRUE(decoded.isValid()) << error;
    EXPECT_EQ(decoded.getWidth(), 16);
    EXPECT_EQ(decoded.getPixelAt(3, 3).getARGB(), juce::Colours::green.getARGB());
    EXPECT_TRUE(Ondrel::JuceOndrelLib::BoundedImageDecoder::Decode(jpeg.data(), jpeg.size(), error).isValid()) << error;
}

