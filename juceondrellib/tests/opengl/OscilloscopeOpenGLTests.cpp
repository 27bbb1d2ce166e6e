// Runs under Xvfb: the OpenGL oscilloscope's bright line and glow bands over a
// flat trace and over a steady sine fed through a feedback stream record,
// drawn by Mesa and read back.
#include "DeclarativeUI/OndrelContext.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "RenderPass.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "graphics/FeedbackStreamBuffer.h"
#include "widgets/displays/OpenGLOscilloscope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kSize = 100;

std::vector<char> Blob(const void* data, std::size_t size)
{
    std::vector<char> blob(size);
    std::memcpy(blob.data(), data, size);
    return blob;
}

class OscilloscopeOpenGL : public OrvexTest::DisplayTest {
protected:
    void SetUp() override
    {
        mRoot.setBounds(0, 0, kSize, kSize);
        mWindow.addAndMakeVisible(mRoot);
        mContext.SetOpenGLContext(&mWindow.Context());
        mContext.SetOwnerView(&mRoot);
        mRoot.SetContext(&mContext);
        if (!mWindow.Open())
            GTEST_SKIP() << "no OpenGL context could be made on this display";
        mWindow.onClosing = [this] { mContext.ReleaseShaderPrograms(); };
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
        mScope->setBounds(0, 0, kSize, kSize);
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
        mWindow.Close();
        mWindow.removeChildComponent(&mRoot);
    }
    juce::Image Frame()
    {
        juce::Image image;
        EXPECT_TRUE(mWindow.Run([&] {
            OrvexTest::RenderView(mContext, mRoot, kSize);
            image = GLFrame::Read(kSize);
        }));
        return image;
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
    OndrelContext mContext;
    SmartComponent mRoot{"Root"};
    OpenGLWindow mWindow{kSize, kSize};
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
    const juce::Colour middle = image.getPixelAt(50, kSize - 1 - 50);
    EXPECT_GT(middle.getGreen(), 200);
    EXPECT_GT(middle.getBlue(), 150);
    EXPECT_LT(middle.getRed(), 110);
    // The near glow fades within 0.1 P, the envelope glow within 0.3 P; black beyond.
    EXPECT_GT(Green(image, 50, kSize - 1 - 50), Green(image, 50, kSize - 1 - 54));
    EXPECT_GT(Green(image, 50, kSize - 1 - 54), 0);
    EXPECT_GT(Green(image, 50, kSize - 1 - 60), 0) << "the envelope glow";
    EXPECT_EQ(Green(image, 50, kSize - 1 - 70), 0) << "beyond the envelope";
    EXPECT_EQ(Green(image, 50, kSize - 1 - 30), 0);
}

TEST_F(OscilloscopeOpenGL, ASineIsTracedFromItsTrigger)
{
    FeedSine();
    ASSERT_GT(mScope->GetPictureCount(), 0);
    const juce::Image image = Frame();
    GLFrame::Save(image, "opengl-oscilloscope-sine.png");
    // One period over 100 columns from a rising zero crossing: the crest (0.6 P above the middle)
    // a quarter in, the trough three quarters in (y up).
    EXPECT_GT(Green(image, 25, kSize - 1 - 80), 200) << "crest";
    EXPECT_GT(Green(image, 75, kSize - 1 - 20), 200) << "trough";
    EXPECT_LT(Green(image, 25, kSize - 1 - 20), 40) << "no trace under the crest";
}

} // namespace
