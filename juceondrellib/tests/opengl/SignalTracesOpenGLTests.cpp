// Runs under Xvfb: the OpenGL oscilloscope's bright line and glow bands over a
// flat trace and over a steady sine fed through a feedback stream record, and
// the feedback tracer's shader curve against its painted zero lines, and the
// stream tracer's envelope and line (allocating nothing once its buffers
// exist), drawn by Mesa and read back.
#include "AllocationCounter.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "RootWindowTest.h"
#include "GLFrame.h"
#include "RenderPass.h"
#include "files/Resources.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/scopes/FeedbackTracer.h"
#include "widgets/scopes/OpenGLOscilloscope.h"
#include "widgets/scopes/StreamFeedbackTracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kSignalTracesSize = 100;

std::vector<char> Blob(const void* data, std::size_t size)
{
    std::vector<char> blob(size);
    std::memcpy(blob.data(), data, size);
    return blob;
}

class OscilloscopeOpenGL : public OrvexTest::RootWindowTest<kSignalTracesSize, false> {
protected:
    void SetUp() override
    {
        RootWindowTest::SetUp();
        if (IsSkipped())
            return;
        mRecord.SetSampleRate(44100.0f);
        const FeedbackStreamBuffer* record = &mRecord;
        OrvexTest::FakeParameter stream{"Stream"};
        stream.data = Blob(&record, sizeof(record));
        const float frequencies[2] = {441.0f, 0.0f};
        OrvexTest::FakeParameter list{"Freqs"};
        list.data = Blob(frequencies, sizeof(frequencies));
        mTable.mParameters = {stream, list};
        auto scope = std::make_unique<OpenGLOscilloscope>("Scope", &mTable, std::vector<DeclarativeUI::ParamId>{0, 1});
        mScope = scope.get();
        mScope->setBounds(0, 0, kSignalTracesSize, kSignalTracesSize);
        mRoot.addAndMakeVisible(*mScope);
        mRoot.AddSmartChild(std::move(scope));
        mScope->InheritContextFromParent();
        const juce::MessageManagerLock lock;
        mScope->LayoutChildren();
        mScope->SetClock([this] { return mNow; });
        mScope->SetShowingProbe([] { return true; });
    }
    void TearDown() override
    {
        if (mScope != nullptr)
            mScope->stopTimer();
        RootWindowTest::TearDown();
    }
    // Binds the record and feeds four ticks of a 441 Hz sine (a window of 100 samples).
    void FeedSine()
    {
        const juce::MessageManagerLock lock;
        mScope->UpdateViewFromModel(1);
        mScope->UpdateViewFromModel(0);
        for (int t = 0; t < 4; ++t) {
            std::vector<float> samples(882);
            for (int i = 0; i < 882; ++i)
                samples[static_cast<std::size_t>(i)] =
                    0.6f * std::sin(2.0f * juce::MathConstants<float>::pi * static_cast<float>(t * 882 + i) / 100.0f);
            mRecord.Write(samples.data(), samples.size());
            mNow += 20'000'000;
            mScope->timerCallback();
        }
    }

    OrvexTest::FakeParameterTable mTable;
    FeedbackStreamBuffer mRecord;
    OpenGLOscilloscope* mScope = nullptr;
    int64_t mNow = 1'000'000'000;
};

int Green(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getGreen();
}

TEST_F(OscilloscopeOpenGL, AFlatTraceIsABrightLineInGlowBands)
{
    const juce::Image image = Frame();
    GLFrame::Save(image, "opengl-oscilloscope-flat.png");
    // The line: the band colour at full strength on the middle row (y up: row 50 from the bottom).
    const juce::Colour middle = image.getPixelAt(50, kSignalTracesSize - 1 - 50);
    EXPECT_GT(middle.getGreen(), 200);
    EXPECT_GT(middle.getBlue(), 150);
    EXPECT_LT(middle.getRed(), 110);
    // The near glow fades within 0.1 P, the envelope glow within 0.3 P; black beyond.
    EXPECT_GT(Green(image, 50, kSignalTracesSize - 1 - 50), Green(image, 50, kSignalTracesSize - 1 - 54));
    EXPECT_GT(Green(image, 50, kSignalTracesSize - 1 - 54), 0);
    EXPECT_GT(Green(image, 50, kSignalTracesSize - 1 - 60), 0) << "the envelope glow";
    EXPECT_EQ(Green(image, 50, kSignalTracesSize - 1 - 70), 0) << "beyond the envelope";
    EXPECT_EQ(Green(image, 50, kSignalTracesSize - 1 - 30), 0);
}

TEST_F(OscilloscopeOpenGL, ASineIsTracedFromItsTrigger)
{
    FeedSine();
    ASSERT_GT(mScope->GetPictureCount(), 0);
    const juce::Image image = Frame();
    GLFrame::Save(image, "opengl-oscilloscope-sine.png");
    // One period over 100 columns from a rising zero crossing: the crest (0.6 P above the middle)
    // a quarter in, the trough three quarters in (y up).
    EXPECT_GT(Green(image, 25, kSignalTracesSize - 1 - 80), 200) << "crest";
    EXPECT_GT(Green(image, 75, kSignalTracesSize - 1 - 20), 200) << "trough";
    EXPECT_LT(Green(image, 25, kSignalTracesSize - 1 - 20), 40) << "no trace under the crest";
}

// A 100 x 100 tracer over a 100-sample history, drawn in OpenGL over its own JUCE painting.
class FeedbackTracerOpenGL : public OrvexTest::RootWindowTest<kSignalTracesSize, false> {
protected:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }
    FeedbackTracer& Make(bool bipolar)
    {
        OrvexTest::FakeParameter fb{"Fb"};
        fb.data.assign(400, 0);
        mTable.mParameters = {fb};
        FeedbackTracer::Options options;
        options.historySize = 100;
        options.bipolar = bipolar;
        options.lineThickness = 4.0f;
        options.thicknessRelativeToWidth = false;
        options.pretty = false;
        options.feedbackColour = 0xFFFF0000;
        auto tracer = std::make_unique<FeedbackTracer>("Tracer", &mTable, 0, options);
        FeedbackTracer& result = *tracer;
        result.setBounds(0, 0, kSignalTracesSize, kSignalTracesSize);
        mRoot.addAndMakeVisible(result);
        mRoot.AddSmartChild(std::move(tracer));
        result.InheritContextFromParent();
        return result;
    }
    static void Send(FeedbackTracer& tracer, const std::vector<float>& values)
    {
        dynamic_cast<OrvexTest::FakeController&>(tracer.GetParameterController(0))
            .SetDataFromHost(Blob(values.data(), values.size() * sizeof(float)));
        tracer.UpdateViewFromModel(0);
    }
    // The row (top down) of the brightest red in column x.
    static int RedRow(const juce::Image& image, int x)
    {
        int best = -1;
        int brightest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getRed() > brightest) {
                brightest = image.getPixelAt(x, y).getRed();
                best = y;
            }
        return best;
    }

    OrvexTest::FakeParameterTable mTable;
};

TEST_F(FeedbackTracerOpenGL, ZeroLiesOnTheZeroLineInBothPolarities)
{
    for (const bool bipolar : {true, false}) {
        FeedbackTracer& tracer = Make(bipolar);
        Send(tracer, std::vector<float>(100, 0.0f));
        const juce::Image image = Frame();
        GLFrame::Save(image, bipolar ? "feedback-tracer-zero-bipolar.png" : "feedback-tracer-zero-unipolar.png");
        EXPECT_TRUE(mContext.HasShaderProgram(FeedbackTracer::kShader));
        // The painted zero line: rows round(share x A + 0.75 t) .. + ceil(t / 2), t = 4, A = H - 2t.
        const float t = tracer.Thickness();
        const float a = static_cast<float>(kSignalTracesSize) - 2.0f * t;
        const float top = std::round((bipolar ? 0.5f : 1.0f) * a + 0.75f * t);
        const float centre = top + std::ceil(0.5f * t) / 2.0f;
        EXPECT_NEAR(static_cast<float>(RedRow(image, 50)), centre, 1.5f) << (bipolar ? "bipolar" : "unipolar");
        mRoot.RemoveAllSmartChildren();
    }
}

TEST_F(FeedbackTracerOpenGL, ARampRisesTowardsTheNewestEnd)
{
    FeedbackTracer& tracer = Make(false);
    std::vector<float> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / 99.0f;
    Send(tracer, ramp);
    const juce::Image image = Frame();
    GLFrame::Save(image, "feedback-tracer-ramp.png");
    EXPECT_GT(RedRow(image, 20), RedRow(image, 50));
    EXPECT_GT(RedRow(image, 50), RedRow(image, 80));
    EXPECT_NEAR(RedRow(image, 50), 50, 3) << "the middle value half way up";
}

// A 100 x 100 tracer: one audio stream (bipolar, a purple envelope) and one value stream (green), 1 s at 4000 Hz.
class StreamTracerOpenGL : public OrvexTest::RootWindowTest<kSignalTracesSize> {
protected:
    void SetUp() override
    {
        RootWindowTest::SetUp();
        if (IsSkipped())
            return;
        mAudio.SetSampleRate(4000.0f);
        mValue.SetSampleRate(4000.0f);
        const FeedbackStreamBuffer* audio = &mAudio;
        const FeedbackStreamBuffer* value = &mValue;
        OrvexTest::FakeParameter a{"A"};
        a.data = Blob(&audio, sizeof(audio));
        OrvexTest::FakeParameter v{"V"};
        v.data = Blob(&value, sizeof(value));
        mTable.mParameters = {a, v};
        DeclarativeUI::ParamAttributesWithExpectedNames params{{}, {"AudioStream0", "ValStream0"}, {0, 1}, &mTable};
        auto tracer = std::make_unique<StreamFeedbackTracer>("Streams", &mTable, std::move(params), 1.0f, 1, 1,
                                                             std::vector<DeclarativeUI::ParamId>{0, 1},
                                                             std::vector<std::string>{"AudioStream0", "ValStream0"});
        mTracer = tracer.get();
        mTracer->setBounds(0, 0, kSignalTracesSize, kSignalTracesSize);
        mRoot.addAndMakeVisible(*mTracer);
        mRoot.AddSmartChild(std::move(tracer));
        mTracer->InheritContextFromParent();
        mTracer->SetShowingProbe([] { return true; });
        const juce::MessageManagerLock lock;
        mTracer->LayoutChildren();
        mTracer->UpdateViewFromModel(0);
        mTracer->UpdateViewFromModel(1);
    }
    void TearDown() override
    {
        if (mTracer != nullptr)
            mTracer->stopTimer();
        RootWindowTest::TearDown();
    }
    // A second of a 4 Hz sine at 0.8 into the audio ring and a slow ramp into the value ring, in 20 ms ticks.
    void Feed(int ticks)
    {
        for (int t = 0; t < ticks; ++t) {
            float audio[80];
            float value[80];
            for (int i = 0; i < 80; ++i, ++mPhase) {
                audio[i] = 0.8f * std::sin(2.0f * juce::MathConstants<float>::pi * 4.0f * static_cast<float>(mPhase) / 4000.0f);
                value[i] = 0.25f;
            }
            mAudio.Write(audio, 80);
            mValue.Write(value, 80);
            const juce::MessageManagerLock lock;
            mTracer->ConsumeStreams();
        }
    }

    OrvexTest::FakeParameterTable mTable;
    FeedbackStreamBuffer mAudio;
    FeedbackStreamBuffer mValue;
    StreamFeedbackTracer* mTracer = nullptr;
    long mPhase = 0;
};

TEST_F(StreamTracerOpenGL, AnEnvelopeAndALineScrollInWithoutAllocating)
{
    Feed(50);
    const juce::Image image = Frame();
    GLFrame::Save(image, "stream-tracer.png");
    // Unipolar: the audio envelope (the default bisque fill) rises from the bottom to the sine's crests.
    int filled = 0;
    for (int x = 0; x < kSignalTracesSize; ++x)
        for (int y = 0; y < kSignalTracesSize; ++y)
            filled += image.getPixelAt(x, y).getBlue() > 60 ? 1 : 0;
    EXPECT_GT(filled, 1000) << "the envelope's area";
    EXPECT_EQ(image.getPixelAt(50, 2).getBlue(), 0) << "nothing above 0.8";
    EXPECT_GT(image.getPixelAt(50, kSignalTracesSize - 1 - static_cast<int>(0.25f * 90.0f)).getRed(), 150) << "the value line";
    // After the buffers and geometry exist, a tick and a pass allocate nothing.
    Feed(1);
    Frame();
    const long consumed = CountThreadAllocationsDuring([&] { Feed(1); });
    EXPECT_EQ(consumed, 0);
    // The pass's own work (columns and geometry); the GL driver's allocations are Mesa's.
    long drawn = -1;
    ASSERT_TRUE(mWindow.Run([&] {
        const juce::MessageManagerLock lock;
        drawn = CountThreadAllocationsDuring([&] { mTracer->ComputeColumns(); });
    }));
    EXPECT_EQ(drawn, 0);
}

} // namespace
