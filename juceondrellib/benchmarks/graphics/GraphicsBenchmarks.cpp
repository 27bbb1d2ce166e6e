// Colour texts, cached fonts, strip frames (cached and cold), header sizes
// and resolution changes of the image manager.
#include "../../tests/GuiFixtures.h"
#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "images/OndrelImageManager.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

using Ondrel::JuceOndrelLib::AColour;
using Ondrel::JuceOndrelLib::AFont;
using Ondrel::JuceOndrelLib::OndrelImageManager;

namespace {

constexpr int kStripFrames = 128;
constexpr int kFrameSize = 256;
constexpr int kRootImages = 300;

// A knob-like frame: a gradient disc with a pointer, so that decoding costs what a real one does.
juce::Image KnobFrame(int index)
{
    // The image starts out cleared, so the corners outside the disc stay transparent.
    juce::Image image(juce::Image::ARGB, kFrameSize, kFrameSize, true);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat().reduced(8.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::darkgrey, area.getTopLeft(), juce::Colours::black,
                                           area.getBottomRight(), false));
    g.fillEllipse(area);
    // JUCE measures this angle clockwise from twelve o'clock. Frame 32 of 128 gives a quarter turn
    // and points right, and frame 128 gives a full turn and points up again. The disc is 240
    // pixels wide after the 8-pixel inset, so the pointer is 108 long.
    const float angle = juce::MathConstants<float>::twoPi * static_cast<float>(index) / kStripFrames;
    const auto centre = area.getCentre();
    g.setColour(juce::Colours::orange);
    g.drawLine(juce::Line<float>(centre, centre.getPointOnCircumference(area.getWidth() * 0.45f, angle)), 6.0f);
    return image;
}

// JUCE, the font path and every fixture file, made once for the whole run.
class Fixture {
public:
    Fixture()
    {
        // The variable is set before JUCE starts, so that it is in place by the time JUCE's Linux
        // font code collects its font folders.
        setenv("JUCE_FONT_PATH", kDejaVuFolder, 1);
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        mResources = std::make_unique<ResourceFolderFixture>();
        // The font is stored under the name that the font benchmark asks for.
        mResources->Copy(kDejaVuSans, "fonts/Inter-Regular.ttf");
        std::vector<std::string> frames;
        // Numbering starts at 1, so the files are knob1.png to knob128.png. The same encoded bytes
        // go into the strip file, so both sources hold identical frames.
        for (int i = 1; i <= kStripFrames; ++i) {
            frames.push_back(EncodePng(KnobFrame(i)));
            mResources->Write("series/knob" + std::to_string(i) + ".png", frames.back());
        }
        mStripKey = mResources->Write("strip/knob.astr", EncodeStrip(kFrameSize, kFrameSize, frames));
        // None of the files written above has this exact name. The key stands for the whole
        // numbered series, while mPng names one real frame of it.
        mSeriesKey = mResources->Path() + "series/knob.png";
        mJpeg = mResources->Write("photo.jpg", EncodeJpeg(64, 48, juce::Colours::red));
        mPng = mResources->Path() + "series/knob1.png";
        // Both folders get the same 300 file names, so every image stored from one has a
        // counterpart in the other when the root path changes.
        for (const char* size : {"100", "200"}) {
            for (int i = 0; i < kRootImages; ++i)
                mResources->Write(std::string(size) + "/img" + std::to_string(i) + ".png",
                                  EncodePng(16, 16, juce::Colours::red));
        }
    }

    // Held by pointer because a direct member would start JUCE before the constructor body sets
    // the font path. As the first member it is also destroyed last, after the resource folder.
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
    std::unique_ptr<ResourceFolderFixture> mResources;
    std::string mStripKey;
    std::string mSeriesKey;
    std::string mJpeg;
    std::string mPng;
};

Fixture& Shared()
{
    // Built on the first call and kept until the program ends, so the 128 encoded frames and 600
    // small images are made once, however often the library calls a benchmark. Callers fetch it
    // before their timed loop to keep that work out of the figures.
    static Fixture fixture;
    return fixture;
}

// The shared context is one per build and is not copied.
Ondrel::JuceOndrelLib::BasicShared ColourContext()
{
    Ondrel::JuceOndrelLib::BasicShared context;
    // The mixture benchmark names panel in its text; the hexadecimal one uses neither constant.
    context.mColourConstants.emplace("panel", juce::Colour(0xff102030));
    context.mStringConstants.emplace("accent", "#336699");
    return context;
}

void BM_ColourFromStringHexadecimal(benchmark::State& state)
{
    const Ondrel::JuceOndrelLib::BasicShared context = ColourContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(AColour::ColourFromString(context, "#ff8000"));
}
BENCHMARK(BM_ColourFromStringHexadecimal);

void BM_ColourFromStringMixture(benchmark::State& state)
{
    const Ondrel::JuceOndrelLib::BasicShared context = ColourContext();
    for (auto _ : state)
        benchmark::DoNotOptimize(AColour::ColourFromString(context, "mix(panel,#ffffff,0.25)"));
}
BENCHMARK(BM_ColourFromStringMixture);

void BM_GetFontCached(benchmark::State& state)
{
    Shared();
    AFont& fonts = *AFont::GetInstance();
    // This untimed request loads the font, so the loop measures repeated requests only.
    fonts.GetFont("Inter-Regular.ttf");
    for (auto _ : state)
        benchmark::DoNotOptimize(fonts.GetFont("Inter-Regular.ttf"));
}
BENCHMARK(BM_GetFontCached);

void BM_StripFrameCached(benchmark::State& state)
{
    const Fixture& fixture = Shared();
    OndrelImageManager& images = *OndrelImageManager::GetInstance();
    images.ReloadImageStrip(fixture.mStripKey);
    // Frame 64 is fetched once before the timing starts, so the loop asks for a frame that was
    // already requested.
    images.GetImageFromStrip(fixture.mStripKey, 64);
    for (auto _ : state)
        benchmark::DoNotOptimize(images.GetImageFromStrip(fixture.mStripKey, 64));
}
BENCHMARK(BM_StripFrameCached);

// The first frame with every cache emptied before each request.
void FirstFrameCold(benchmark::State& state, const std::string& key)
{
    OndrelImageManager& images = *OndrelImageManager::GetInstance();
    for (auto _ : state) {
        // Emptying and reloading happen with the clock stopped, so only the frame request is
        // measured. The reload follows the clearing, since clearing afterwards could discard what
        // it had set up for the key.
        state.PauseTiming();
        images.ClearImageCaches();
        images.ReloadImageStrip(key);
        state.ResumeTiming();
        benchmark::DoNotOptimize(images.GetImageFromStrip(key, 1));
    }
}

void BM_StripFirstFrameColdFromStripFile(benchmark::State& state)
{
    // Here all 128 frames sit in one file, whereas the series benchmark starts from separate PNG
    // files. Shared() is evaluated before the call, so building the fixture is not timed.
    FirstFrameCold(state, Shared().mStripKey);
}
BENCHMARK(BM_StripFirstFrameColdFromStripFile)->Unit(benchmark::kMicrosecond);

void BM_StripFirstFrameColdFromNumberedSeries(benchmark::State& state)
{
    FirstFrameCold(state, Shared().mSeriesKey);
}
BENCHMARK(BM_StripFirstFrameColdFromNumberedSeries)->Unit(benchmark::kMicrosecond);

void BM_ReadImageSizePng(benchmark::State& state)
{
    // This picture is 256 x 256 and the JPEG one is 64 x 48, so the two header benchmarks differ
    // in picture size as well as in format.
    const std::string path = Shared().mPng;
    for (auto _ : state)
        benchmark::DoNotOptimize(OndrelImageManager::ReadImageSize(path));
}
BENCHMARK(BM_ReadImageSizePng)->Unit(benchmark::kMicrosecond);

void BM_ReadImageSizeJpeg(benchmark::State& state)
{
    const std::string path = Shared().mJpeg;
    for (auto _ : state)
        benchmark::DoNotOptimize(OndrelImageManager::ReadImageSize(path));
}
BENCHMARK(BM_ReadImageSizeJpeg)->Unit(benchmark::kMicrosecond);

// One resolution change reloading 300 stored images from the other folder.
void BM_SetImageRootPath300Images(benchmark::State& state)
{
    Shared();
    OndrelImageManager& images = *OndrelImageManager::GetInstance();
    // The image manager is a single shared instance, so images left by earlier benchmarks are
    // dropped first; otherwise they could be reloaded along with the 300.
    images.ClearImageCaches();
    images.SetImageRootPath("100");
    for (int i = 0; i < kRootImages; ++i) {
        std::string key;
        // The call fills key with the path found under the current root, so the root has to be set
        // first.
        images.GetImageFullPath("__SIZE__/img" + std::to_string(i) + ".png", key, false, true);
        images.ReloadImage(key);
    }
    // The root is "100" at this point, so starting with "200" makes the first timed call a real
    // change, and flipping the flag keeps every later call one too.
    bool large = true;
    for (auto _ : state) {
        images.SetImageRootPath(large ? "200" : "100");
        large = !large;
    }
    // Leaves no stored images behind in the shared manager for whichever benchmark runs next.
    images.ClearImageCaches();
}
BENCHMARK(BM_SetImageRootPath300Images)->Unit(benchmark::kMillisecond);

} // namespace
