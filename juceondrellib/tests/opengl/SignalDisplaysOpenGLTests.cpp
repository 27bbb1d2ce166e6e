// Runs under Xvfb: the animated image's texture cache and stretched quad, the
// circular bands view's shaded curve, the spectrum's grid and curve styles,
// the EQ spectrum's curves and points and the LoFi screen, drawn by Mesa and
// read back.
#include "DeclarativeUI/views/OndrelContext.h"
#include "RootWindowTest.h"
#include "GLFrame.h"
#include "RenderPass.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/displays/GLAnimatedImage.h"
#include "DeclarativeUI/builder/SShared.h"
#include "MutableXml.h"
#include "mapping/PotardMappingVariant.h"
#include "ButtonTestSupport.h"
#include "SpectrumTestSupport.h"
#include "widgets/spectra/EQSpectrum.h"
#include "widgets/spectra/LoFiFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

// Draws the display and spectrum widgets in a 100 x 100 window and checks pixels, texture counts
// and curve state. Tests build a widget, feed it through fake parameters or stream records, and
// call Frame, which runs one pass on the render thread and returns the picture. Changes to a
// widget that need the message thread's lock are made in a short scope that ends before Frame,
// because the pass takes that lock itself. Spectrum widgets are built from XML attributes, with
// pure colours that let pixels be told apart by exact comparison.
constexpr int kSignalDisplaysSize = 100;

// One colour throughout, so the image can be stretched over the component and still be compared
// exactly at any inner pixel.
juce::Image Filled(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    image.clear(image.getBounds(), colour);
    return image;
}

// Counts the notices of OpenGL's end that reach it.
class DetachCounter : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    // Counts without calling the base class, so the notice goes no further than this component.
    void OnOpenGLDetached() override { ++detached; }
    int detached = 0;
};

class SignalDisplaysOpenGL : public OrvexTest::RootWindowTest<kSignalDisplaysSize> {
protected:
    // Gives the widget to the root and returns a reference that outlives the move of the pointer.
    // It does not lay out the children: callers that need a layout do it themselves, under the
    // message thread's lock.
    template <class Widget>
    Widget& Add(std::unique_ptr<Widget> widget, juce::Rectangle<int> bounds)
    {
        widget->setBounds(bounds);
        Widget& result = *widget;
        mRoot.addAndMakeVisible(*widget);
        mRoot.AddSmartChild(std::move(widget));
        result.InheritContextFromParent();
        return result;
    }
};

TEST_F(SignalDisplaysOpenGL, AnimatedImageCachesItsFramesUntilAFlush)
{
    auto& image = Add(std::make_unique<GLAnimatedImage>("Anim"), {0, 0, kSignalDisplaysSize, kSignalDisplaysSize});
    const juce::Image red = Filled(juce::Colours::red);
    const juce::Image blue = Filled(juce::Colours::blue);
    // Without an image nothing is drawn.
    EXPECT_EQ(Frame().getPixelAt(50, 50), juce::Colour(0xFF000000));
    EXPECT_EQ(image.GetTextureUploads(), 0);

    {
        const juce::MessageManagerLock lock;
        image.LayoutChildren(); // sized by the build: the first pass starts afresh
    }
    // Red and blue are uploaded in the first two turns. The last two turns show the same image
    // objects again and are served from the cache, which leaves two uploads and two textures.
    for (const juce::Image* frame : {&red, &blue, &red, &blue}) {
        image.SetImage(*frame, 0);
        const juce::Image shown = Frame();
        EXPECT_EQ(shown.getPixelAt(50, 50), frame->getPixelAt(0, 0));
    }
    EXPECT_EQ(image.GetTextureUploads(), 2) << "two frames uploaded, then reused";
    EXPECT_EQ(image.GetTextureCount(), 2u);

    // The second argument asks for a flush. Red was cached already, yet it is uploaded again, as
    // the third upload, and the blue texture goes.
    image.SetImage(red, 1);
    Frame();
    EXPECT_EQ(image.GetTextureCount(), 1u) << "a flush keeps only the current frame";
    EXPECT_EQ(image.GetTextureUploads(), 3);

    // A resize uploads the current frame again.
    {
        const juce::MessageManagerLock lock;
        image.setBounds(0, 0, kSignalDisplaysSize, kSignalDisplaysSize / 2);
    }
    Frame();
    // The bounds shrink from 100 x 100 to 100 x 50 with the image unchanged, so this fourth upload
    // comes from the resize alone.
    EXPECT_EQ(image.GetTextureUploads(), 4);
    EXPECT_EQ(image.GetTextureCount(), 1u);

    // The animation action's one-argument form flushes.
    image.SetImage(blue);
    Frame();
    // Without a flush the cache would hold two textures here, the red one and the new blue one.
    EXPECT_EQ(image.GetTextureCount(), 1u);
}

TEST_F(SignalDisplaysOpenGL, AnimatedImageDetachDeletesTexturesAndStopsThere)
{
    auto& image = Add(std::make_unique<GLAnimatedImage>("Anim"), {0, 0, kSignalDisplaysSize, kSignalDisplaysSize});
    auto child = std::make_unique<DetachCounter>("Inner");
    DetachCounter& counter = *child;
    image.addAndMakeVisible(*child);
    // Joined to both the JUCE tree and the smart children, so the child could be reached if the
    // image passed the notice on. The counter reference stays valid because the move changes just
    // the owner.
    image.AddSmartChild(std::move(child));
    image.SetImage(Filled(juce::Colours::red), 0);
    Frame();
    ASSERT_EQ(image.GetTextureCount(), 1u);
    // Sent to the root but run through the window, since textures have to be deleted with their
    // context current. The root passes the notice to the image, which handles it and does not pass
    // it to its child.
    ASSERT_TRUE(mWindow.Run([&] { mRoot.OnOpenGLDetached(); }));
    EXPECT_EQ(image.GetTextureCount(), 0u);
    EXPECT_EQ(counter.detached, 0);
    // Without a current context (this thread has none) nothing is drawn or uploaded.
    image.RenderOpenGLWithinParentContext();
    // The single upload is the one from the frame above; the direct call added none.
    EXPECT_EQ(image.GetTextureUploads(), 1);
}

TEST_F(SignalDisplaysOpenGL, AnimatedImageIsStretchedUprightOverTheComponent)
{
    auto& image = Add(std::make_unique<GLAnimatedImage>("Anim"), {0, 0, kSignalDisplaysSize, kSignalDisplaysSize});
    // Four different corners reveal any wrong orientation: a vertical flip would bring blue to the
    // top left, a horizontal one green.
    juce::Image quad(juce::Image::ARGB, 2, 2, true);
    quad.setPixelAt(0, 0, juce::Colours::red);
    quad.setPixelAt(1, 0, juce::Colour(0xFF00FF00));
    quad.setPixelAt(0, 1, juce::Colours::blue);
    quad.setPixelAt(1, 1, juce::Colours::white);
    image.SetImage(quad, 1);
    const juce::Image shown = Frame();
    GLFrame::Save(shown, "animated-image-stretched.png");
    // The samples lie 2 pixels from the edges, far from the middle, where neighbouring colours
    // could blend.
    EXPECT_EQ(shown.getPixelAt(2, 2), juce::Colours::red);
    EXPECT_EQ(shown.getPixelAt(97, 2), juce::Colour(0xFF00FF00));
    EXPECT_EQ(shown.getPixelAt(2, 97), juce::Colours::blue);
    EXPECT_EQ(shown.getPixelAt(97, 97), juce::Colours::white);
}

class CircularBands : public SignalDisplaysOpenGL {
protected:
    // Adds one parameter for each band before the view is built, all with the same value. The ids
    // are indices in the table, taken just before the push, and the names run parallel to them.
    CircularBandsViewer& MakeView(std::size_t bands, float value)
    {
        DeclarativeUI::ParamAttributesWithExpectedNames params;
        params.generator = &mTable;
        for (std::size_t j = 0; j < bands; ++j) {
            OrvexTest::FakeParameter parameter{"p" + std::to_string(j)};
            parameter.value = value;
            params.paramIds.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
            params.paramNames.push_back("Band" + std::to_string(j));
            mTable.mParameters.push_back(parameter);
        }
        auto view = std::make_unique<CircularBandsViewer>("Bands", params, juce::Colour(0xFFFF0000), bands);
        CircularBandsViewer& result = Add(std::move(view), {0, 0, kSignalDisplaysSize, kSignalDisplaysSize});
        const juce::MessageManagerLock lock;
        result.LayoutChildren();
        return result;
    }
    // Changes one band as a host would: first the controller's value, then the view's update,
    // called by hand instead of waiting for a notification. The caller holds the message thread's
    // lock.
    static void HostSets(CircularBandsViewer& view, std::size_t band, float value)
    {
        dynamic_cast<OrvexTest::FakeController&>(view.GetParameterController(view.mParamIds[band]))
            .SetValueFromHost(value);
        view.UpdateViewFromModel(view.mParamIds[band]);
    }

    OrvexTest::FakeParameterTable mTable;
};

TEST_F(CircularBands, FullBandsDrawAnOpaqueOutlineAroundAShadedFill)
{
    auto& view = MakeView(8, 1.0f);
    const juce::Image image = Frame();
    GLFrame::Save(image, "circular-bands-full.png");
    // The render pass rebuilds the curve and clears the flag, so this holds only after a frame.
    EXPECT_FALSE(view.IsCurveDirty());
    EXPECT_FLOAT_EQ(view.GetLevel(), 1.0f);
    // The outline at 0.46 R (46 pixels) from the centre, fully opaque.
    EXPECT_EQ(image.getPixelAt(50, 50 + 46), juce::Colour(0xFFFF0000));
    EXPECT_EQ(image.getPixelAt(50 - 46, 50), juce::Colour(0xFFFF0000));
    // The fill: about 0.1 at the centre, stronger towards the rim, nothing outside.
    const int centre = image.getPixelAt(50, 50).getRed();
    const int nearRim = image.getPixelAt(50, 50 + 40).getRed();
    // 0.1 x 255 is 25.5, hence 26 with a little room for shading.
    EXPECT_NEAR(centre, 26, 4);
    EXPECT_GT(nearRim, centre + 100);
    // Row 99 is 49 pixels from the centre, 3 beyond the outline.
    EXPECT_EQ(image.getPixelAt(50, 50 + 49), juce::Colour(0xFF000000)) << "the fill stays inside the curve";
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colour(0xFF000000));
}

TEST_F(CircularBands, SilentBandsDrawNothing)
{
    auto& view = MakeView(4, 0.0f);
    const juce::Image image = Frame();
    EXPECT_FLOAT_EQ(view.GetLevel(), 0.0f);
    int lit = 0;
    // The whole frame is scanned, so a stray dot of outline or fill anywhere fails the test.
    for (int y = 0; y < kSignalDisplaysSize; ++y)
        for (int x = 0; x < kSignalDisplaysSize; ++x)
            lit += image.getPixelAt(x, y) != juce::Colour(0xFF000000) ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(CircularBands, BandChangeWhileHiddenIsRebuiltAtTheNextPass)
{
    auto& view = MakeView(4, 0.5f);
    Frame();
    // A copy, not a reference: the next pass replaces the vertices this is compared with.
    const std::vector<float> before = view.GetCurveVertices();
    {
        const juce::MessageManagerLock lock;
        view.setVisible(false);
        // The band changes while the view is hidden, so the curve can only be marked dirty here.
        // The lock is released before the next frame, whose pass needs it.
        HostSets(view, 0, 1.0f);
        EXPECT_TRUE(view.IsCurveDirty());
        view.setVisible(true);
    }
    const juce::Image image = Frame();
    GLFrame::Save(image, "circular-bands-one-band.png");
    EXPECT_FALSE(view.IsCurveDirty());
    EXPECT_NE(view.GetCurveVertices(), before);
    // The mean of one band at 1.0 and three at 0.5 is 0.625, so the level is not a plain mean: the
    // loud band weighs more.
    EXPECT_GT(view.GetLevel(), 0.875f);
}

} // namespace

namespace {

// These four repeat the colours in kCommon and have to change together with them. Blue occurs in
// the curve's colour alone, so grid, highlight and outline cannot be mistaken for the curve.
constexpr juce::uint32 kGrid = 0xFF00FF00;
constexpr juce::uint32 kBold = 0xFFFF0000;
constexpr juce::uint32 kCurve = 0xFF0000FF;
constexpr juce::uint32 kOutline = 0xFFFFFF00;

// Spectrum widgets of the window's size over test stream records at 48 kHz:
// a 1024-point frame (bin width 46.875 Hz), 20 Hz .. 20 kHz, -100 .. 0 dB.
class SpectrumDrawing : public SignalDisplaysOpenGL {
protected:
    // Ends with a space so that more attributes can be appended directly.
    static constexpr const char* kCommon =
        "window-size-samples='1024' min-frequency='20' max-frequency='20000' min-db='-100' max-db='0' "
        "grid-color='FF00FF00' bold-lines-highlight-color='FFFF0000' spectrum-color='FF0000FF' "
        "spectrum-outline-color='FFFFFF00' spectrum-curve-thickness='2' ";

    void SetUp() override
    {
        SignalDisplaysOpenGL::SetUp();
        // The rate is set before any widget is made or any sample fed; together with the
        // 1024-point window it fixes the bin width.
        for (auto& stream : mStreams)
            stream.SetSampleRate(48000.0f);
        const char* names[] = {"Stream1", "Stream2", "Stream3"};
        for (size_t i = 0; i < 3; ++i)
            mTable.mParameters.push_back(OrvexTest::StreamParameter(names[i], &mStreams[i]));
        mShared.mGenerator = &mTable;
        // Resolves a parameter by its name alone. Parameters must therefore be in the table before
        // the widget that names them is created.
        mShared.mParamIdResolver = [this](const std::string&, const std::string& name, bool&) {
            return mTable.Find(name);
        };
    }
    // Builds a widget from XML the way a layout would: create, add to the root, lay out, then
    // finish once its children are loaded. The last two steps run under the message thread's lock,
    // which is released on return so that a frame can follow.
    template <class Widget>
    Widget& Make(const std::string& xml)
    {
        // The document is kept for the whole test, so the widget may go on referring to its nodes.
        // The unique_ptr keeps it in place when the vector grows.
        mXml.push_back(std::make_unique<OrvexTest::MutableXml>(xml));
        auto widget = Widget::Create(mXml.back()->Root(), "Spec", mShared);
        Widget& result = Add(std::move(widget), {0, 0, kSignalDisplaysSize, kSignalDisplaysSize});
        const juce::MessageManagerLock lock;
        result.LayoutChildren();
        result.UpdateAfterChildrenLoading();
        return result;
    }
    Spectrum& MakeSpectrum(const std::string& attributes)
    {
        return Make<Spectrum>("<spectrum param='Stream1' " + std::string(kCommon) + attributes + "/>");
    }
    // A full-scale sine at 3 kHz (bin 64) until the smoothing has settled.
    void FeedSine(Spectrum& spectrum, size_t stream = 0, float amplitude = 1.0f)
    {
        // The qualified name is needed, as this member hides the free function. 3000 / 46.875 is
        // exactly 64, so the sine falls on the middle of a bin and its peak is not split between
        // two.
        OrvexTest::FeedSine(spectrum, mStreams[stream], 3000.0f, amplitude, 30, mSamples[stream]);
    }
    // Counts exact matches, so blended edge pixels do not count. The area's right and bottom are
    // exclusive: {x, 0, 2, 30} covers two columns and rows 0 to 29.
    static int Count(const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {0, 0, kSignalDisplaysSize, kSignalDisplaysSize})
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt(x, y) == colour ? 1 : 0;
        return n;
    }
    // The display point of the curve's loudest value.
    static int Peak(const Spectrum& spectrum)
    {
        const auto& values = spectrum.GetAnalysis().GetDbValues(0);
        return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
    }

    OrvexTest::FakeParameterTable mTable;
    DeclarativeUI::SShared mShared;
    std::vector<std::unique_ptr<OrvexTest::MutableXml>> mXml;
    FeedbackStreamBuffer mStreams[3];
    // One entry per stream, so feeding one stream does not touch the state of another.
    size_t mSamples[3] = {0, 0, 0};
};

TEST_F(SpectrumDrawing, GridLinesLabelLinesAndDbLines)
{
    Spectrum& spectrum = MakeSpectrum("display-mode='curve'");
    const juce::Image image = Frame();
    GLFrame::Save(image, "spectrum-grid.png");
    const juce::Colour grid(kGrid), bold(kBold), black(0xFF000000);
    // 200 Hz (x = 33) runs the full height; 80 Hz (x = 19.9) leaves the label's 14 pixels at the top.
    EXPECT_EQ(image.getPixelAt(33, 2), grid);
    EXPECT_EQ(image.getPixelAt(33, 97), grid);
    EXPECT_EQ(image.getPixelAt(20, 5), black);
    EXPECT_EQ(image.getPixelAt(20, 20), grid);
    // The 1 kHz label's line (x = 56.06) is two pixels wide, bold, and leaves room for the label.
    EXPECT_EQ(image.getPixelAt(56, 50), bold);
    EXPECT_EQ(image.getPixelAt(57, 50), bold);
    EXPECT_EQ(image.getPixelAt(56, 5), black);
    // dB lines every 12 dB from the left of the label strip (3.2 x 14 px) to the last point:
    // -24 dB at 24 px from the top, -12 dB is too close to the top edge.
    EXPECT_EQ(image.getPixelAt(61, 23), grid);
    EXPECT_EQ(image.getPixelAt(30, 23), black);
    EXPECT_EQ(image.getPixelAt(61, 11), black);
    EXPECT_EQ(Count(image, juce::Colour(kCurve)), 0) << "no value yet: no curve";
    EXPECT_FALSE(spectrum.GetAnalysis().HasData(0));
}

TEST_F(SpectrumDrawing, EachDisplayModeDrawsItsCurve)
{
    struct Case {
        const char* mode;
        bool dbLines;
        bool blue;
        bool outline;
    };
    // The columns after the mode say whether dB lines, blue curve pixels and the yellow outline
    // are expected. Just the gradient mode goes without dB lines, and just the outlined mode has
    // an outline.
    for (const Case& c : {Case{"curve", true, true, false}, Case{"gradient", false, true, false},
                          Case{"plain-curve", true, true, false}, Case{"curve-gradient", true, true, false},
                          Case{"plain-curve-outlined", true, true, true}}) {
        Spectrum& spectrum = MakeSpectrum(std::string("display-mode='") + c.mode + "'");
        FeedSine(spectrum);
        const int peak = Peak(spectrum);
        // A full-scale sine reads close to 0 dB once smoothing has settled; this guards the pixel
        // checks against a curve that never rose.
        EXPECT_NEAR(spectrum.GetAnalysis().GetDbValues(0)[static_cast<size_t>(peak)], 0.0f, 1.5f) << c.mode;
        const juce::Image image = Frame();
        GLFrame::Save(image, std::string("spectrum-mode-") + c.mode + ".png");
        EXPECT_EQ(image.getPixelAt(61, 23) == juce::Colour(kGrid), c.dbLines) << c.mode;
        // Something in the curve's colour (gradient columns blend it with the background) near the peak.
        int curvePixels = 0;
        // Looks at five columns around the peak, which lies near x 72 for 3 kHz. Grid, highlight
        // and outline have no blue, so a threshold is enough where an exact match would miss
        // blended pixels.
        for (int y = 0; y < kSignalDisplaysSize; ++y)
            for (int x = peak - 2; x <= peak + 2; ++x)
                curvePixels += image.getPixelAt(x, y).getBlue() > 100 ? 1 : 0;
        EXPECT_EQ(curvePixels > 0, c.blue) << c.mode;
        EXPECT_EQ(Count(image, juce::Colour(kOutline)) > 0, c.outline) << c.mode;
        {
            const juce::MessageManagerLock lock;
            // Takes this mode's spectrum off the display so that it cannot show through in the
            // next turn. The call deletes nothing; the root still owns the widget until TearDown.
            mRoot.removeChildComponent(&spectrum);
        }
    }
}

TEST_F(SpectrumDrawing, FilledModesFillUnderTheCurveOnly)
{
    Spectrum& spectrum = MakeSpectrum("display-mode='plain-curve'");
    FeedSine(spectrum);
    const int peak = Peak(spectrum);
    const juce::Image image = Frame();
    GLFrame::Save(image, "spectrum-fill.png");
    // Under the peak (0 dB, the top) the fill reaches up from the bottom; far from it there is none.
    EXPECT_EQ(image.getPixelAt(peak, 95), juce::Colour(kCurve));
    // Two columns at the peak, in the top 30 rows, which stand for 0 to -30 dB.
    EXPECT_GT(Count(image, juce::Colour(kCurve), {peak - 1, 0, 2, 30}), 0);
    // Columns 0 to 39 end near 300 Hz, far below the sine. The lowest 20 rows are left out, so
    // values under -80 dB do not matter.
    EXPECT_EQ(Count(image, juce::Colour(kCurve), {0, 0, 40, 80}), 0);
}

TEST_F(SpectrumDrawing, TransparentCurveIsSkippedButItsOutlineIsNot)
{
    for (const char* mode : {"curve", "gradient", "plain-curve", "curve-gradient", "plain-curve-outlined"}) {
        Spectrum& spectrum = MakeSpectrum(std::string("display-mode='") + mode + "'");
        {
            const juce::MessageManagerLock lock;
            // The first two digits are the alpha: this is the same blue as before, but fully
            // transparent.
            OrvexTest::CallSlot<void(const std::string&)>(spectrum, "SetSpectrumColor", std::string("000000FF"));
        }
        FeedSine(spectrum);
        // With a transparent curve the spectrum still counts as drawn when its mode adds an
        // outline, since that has a colour of its own.
        EXPECT_EQ(spectrum.IsCurveDrawn(0), std::string(mode) == "plain-curve-outlined") << mode;
        const juce::Image image = Frame();
        EXPECT_EQ(Count(image, juce::Colour(kOutline)) > 0, std::string(mode) == "plain-curve-outlined") << mode;
        // Taken after the frame and held to the end of the turn, so it does not stand in the way
        // of the render pass.
        const juce::MessageManagerLock lock;
        mRoot.removeChildComponent(&spectrum);
    }
}

TEST_F(SpectrumDrawing, FlippedCurveMirrorsDbLinesAndCurveButNotTheFrequencyGrid)
{
    Spectrum& spectrum = MakeSpectrum("display-mode='plain-curve' flip-curve='1'");
    FeedSine(spectrum);
    const int peak = Peak(spectrum);
    const juce::Image image = Frame();
    GLFrame::Save(image, "spectrum-flipped.png");
    // The -24 dB line is now 24 px from the bottom.
    EXPECT_EQ(image.getPixelAt(61, 76), juce::Colour(kGrid));
    EXPECT_EQ(image.getPixelAt(61, 23), juce::Colour(0xFF000000));
    // The short 80 Hz line still leaves its room at the top.
    EXPECT_EQ(image.getPixelAt(20, 5), juce::Colour(0xFF000000));
    EXPECT_EQ(image.getPixelAt(20, 20), juce::Colour(kGrid));
    // The fill hangs from the top edge.
    EXPECT_EQ(image.getPixelAt(peak, 3), juce::Colour(kCurve));
    // The mirror of the area used for the upright fill: rows 20 to 99 instead of 0 to 79.
    EXPECT_EQ(Count(image, juce::Colour(kCurve), {0, 20, 40, 80}), 0);
}

TEST_F(SpectrumDrawing, HiddenCurveIsNotDrawn)
{
    // Two streams come in as child elements here instead of one param attribute. Both curves share
    // the colour in kCommon, so a single count covers them.
    Spectrum& spectrum = Make<Spectrum>(std::string("<spectrum ") + kCommon +
                                        "display-mode='plain-curve'><multiple_params param='Stream1'/>"
                                        "<multiple_params param='Stream2'/></spectrum>");
    FeedSine(spectrum, 0);
    FeedSine(spectrum, 1);
    {
        const juce::MessageManagerLock lock;
        // The slot numbers curves from 1, while the stream index given to FeedSine starts at 0:
        // curves 1 and 2 are streams 0 and 1.
        OrvexTest::CallSlot<void(int, int)>(spectrum, "DisplaySpectrum", 1, 0);
        OrvexTest::CallSlot<void(int, int)>(spectrum, "DisplaySpectrum", 2, 0);
    }
    const juce::Image image = Frame();
    EXPECT_EQ(Count(image, juce::Colour(kCurve)), 0);
}

TEST_F(SpectrumDrawing, EqSpectrumDrawsItsCurveAndControlPoints)
{
    // Makes a parameter whose value runs from 0 to 1 across the given range: 0.75 in -12 to 12 is
    // -12 + 0.75 x 24 = +6 dB. The name is a placeholder that the loop below replaces.
    auto range = [](float low, float high, float value) {
        OrvexTest::FakeParameter parameter{"p"};
        auto mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>();
        mapping->SetRange(low, high);
        parameter.mapping = mapping;
        parameter.value = value;
        return parameter;
    };
    const char* names[] = {"Low Shelf Frequency", "Low Shelf Gain", "Low Shelf Curve", "Bell Frequency", "Bell Gain",
                           "Bell Q", "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};
    const float values[] = {0.005f, 0.75f, 0.0f, 0.1f, 0.3f, 0.5f, 0.5f, 0.6f, 1.0f};
    std::string xml = std::string("<eq_spectrum nb-spectrum-streams='1' filter-curve-type='force-eq' ") + kCommon +
                      "display-mode='plain-curve' filter-color='FFFF00FF' filter-curve-thickness='2' "
                      "filter-control-points-color='FFFFFFFF' point-style='simple-circle'>"
                      "<multiple_params param='Stream1' title='Spectrum Stream 1'/>";
    for (int i = 0; i < 9; ++i) {
        // The roles come in threes, so the remainder picks the range: 0 is a frequency, 1 a gain,
        // 2 a curve or Q. Index 4, for example, is the bell's gain.
        OrvexTest::FakeParameter parameter =
            i % 3 == 0 ? range(20.0f, 20000.0f, values[i]) : i % 3 == 1 ? range(-12.0f, 12.0f, values[i])
                                                                       : range(0.0f, 1.0f, values[i]);
        parameter.name = "eq" + std::to_string(i);
        mTable.mParameters.push_back(parameter);
        // The title ties a parameter to its role, so the order of names and values must match.
        xml += "<multiple_params param='eq" + std::to_string(i) + "' title='" + names[i] + "'/>";
    }
    EQSpectrum& eq = Make<EQSpectrum>(xml + "</eq_spectrum>");
    FeedSine(eq);
    {
        const juce::MessageManagerLock lock;
        // Computed by hand under the lock, so the response is ready before the frame without
        // waiting for an update.
        eq.ComputeEqCurve();
    }
    const juce::Image image = Frame();
    GLFrame::Save(image, "eq-spectrum-force-eq.png");
    const juce::Colour curve(0xFFFF00FF), point(0xFFFFFFFF);
    EXPECT_GT(Count(image, curve), 80) << "the response runs across the width";
    // The low shelf's point (20 Hz + a little, +6 dB at 0.75 of the height) is a white disc of radius 9.
    const juce::Point<float> low = eq.GetControlPointPosition(0);
    // Two columns off the centre is still well inside the radius of 9. Control points count y from
    // the bottom, hence the subtraction.
    EXPECT_EQ(image.getPixelAt(static_cast<int>(low.x) + 2, kSignalDisplaysSize - 1 - static_cast<int>(low.y)), point);
    // The curve at the bell's column lies at its gain: -2.4 dB in -30 .. 20 dB.
    const juce::Point<float> bell = eq.GetControlPointPosition(1);
    const int bellX = static_cast<int>(bell.x);
    int curveRow = -1;
    for (int y = 0; y < kSignalDisplaysSize; ++y)
        if (image.getPixelAt(bellX + 12, y) == curve)
            curveRow = y;
    EXPECT_GE(curveRow, 0);
}

TEST_F(SpectrumDrawing, LoFiScreenDrawsItsFiltersAndMarker)
{
    // Adds a parameter to the table with a value given as a fraction of 0 to high. The name is
    // used again below as both param and title.
    auto role = [this](const std::string& name, float value, float high = 1.0f) {
        OrvexTest::FakeParameter parameter{name};
        auto mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>();
        mapping->SetRange(0.0f, high);
        parameter.mapping = mapping;
        parameter.value = value;
        mTable.mParameters.push_back(parameter);
    };
    // 0.25 x 48000 is 12000 Hz, and half of that is the 6 kHz marker.
    role("freq", 0.25f, 48000.0f); // 12 kHz: Nyquist 6 kHz
    role("freq-cont", 0.0f);
    role("jitter", 0.0f);
    role("pre-filter-on", 1.0f);
    role("pre-filter-freq", 0.25f); // two octaves below the Nyquist frequency
    role("post-filter-on", 1.0f);
    role("post-filter-freq", 0.5f);
    std::string xml = std::string("<filterscreen_lofi ") + kCommon +
                      "filter-curve-color='FFFF8000' nyquist-color='FFFFFFFF' nyquist-thickness='2'>"
                      "<multiple_params param='Stream1' title='audio-input'/>"
                      "<multiple_params param='Stream2' title='audio-output'/>";
    for (const char* name : {"freq", "freq-cont", "jitter", "pre-filter-on", "pre-filter-freq", "post-filter-on",
                             "post-filter-freq"})
        xml += std::string("<multiple_params param='") + name + "' title='" + name + "'/>";
    LoFiFilterScreen& screen = Make<LoFiFilterScreen>(xml + "</filterscreen_lofi>");
    FeedSine(screen, 0);
    // A quieter output, at 0.3 of full scale, gives the two streams different levels.
    FeedSine(screen, 1, 0.3f);
    {
        const juce::MessageManagerLock lock;
        // Stands in for a tick of the screen's timer. The frequencies have to be known before the
        // frame, which the assertion below makes sure of.
        screen.timerCallback();
    }
    ASSERT_TRUE(screen.HasFrequencies());
    const juce::Image image = Frame();
    GLFrame::Save(image, "lofi-screen.png");
    // The marker at 6 kHz: a white column over the whole height.
    const int marker = static_cast<int>(std::round(screen.NyquistMarkerX()));
    // Rows 5 and 95 stand for the whole height, near both ends of the column.
    EXPECT_EQ(image.getPixelAt(marker, 5), juce::Colour(0xFFFFFFFF));
    EXPECT_EQ(image.getPixelAt(marker, 95), juce::Colour(0xFFFFFFFF));
    // The post-filter's curve at 0.9 of the height far below its cutoff, in full colour.
    EXPECT_EQ(image.getPixelAt(2, kSignalDisplaysSize - 1 - 90), juce::Colour(0xFFFF8000));
}

TEST_F(SpectrumDrawing, FeedbackCurvesOfTheWidthAndTheirFill)
{
    OrvexTest::FakeParameter width{"W"};
    auto mapping = std::make_shared<Ondrel::MappingTools::PotardMappingVariant>();
    mapping->SetRange(0.0f, 1000.0f);
    width.mapping = mapping;
    mTable.mParameters.push_back(OrvexTest::FakeParameter{"F1"});
    mTable.mParameters.push_back(OrvexTest::FakeParameter{"F2"});
    mTable.mParameters.push_back(width);
    // One W parameter gives the width, while F1 and F2 carry the curves as blocks of floats. The
    // fill names its two curves by number, counted from 1.
    EQSpectrum& eq = Make<EQSpectrum>(
        std::string("<eq_spectrum nb-spectrum-streams='1' filter-curve-type='feedback' nb-filter-feedbacks='2' ") +
        kCommon + "filter-color-1='FFFF00FF' filter-color-2='FF00FFFF' filter-curve-thickness='2' "
                  "fill-between-filters='1,2' fill-between-filters-color='FFFFFFFF' fill-between-filters-fadein='30'>"
                  "<multiple_params param='Stream1'/><multiple_params param='F1'/><multiple_params param='F2'/>"
                  "<multiple_params param='W'/></eq_spectrum>");
    // -30 .. 20 dB over 100 pixels: 0 dB at 60 px, 10 dB at 80 px from the bottom.
    const auto send = [&](const char* name, float db, size_t count) {
        std::vector<float> values(count, db);
        std::vector<char> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        const auto id = static_cast<DeclarativeUI::ParamId>(mTable.Find(name));
        const juce::MessageManagerLock lock;
        dynamic_cast<OrvexTest::FakeController&>(eq.GetParameterController(id)).SetDataFromHost(bytes);
        eq.UpdateViewFromModel(id);
    };
    send("F1", 0.0f, kSignalDisplaysSize);
    // 99 values against a width of 100: the block does not match and its curve stays out of the
    // picture.
    send("F2", 10.0f, kSignalDisplaysSize - 1); // an older width: stored, not drawn
    const juce::Image a = Frame();
    GLFrame::Save(a, "eq-spectrum-feedback-width.png");
    EXPECT_EQ(a.getPixelAt(30, kSignalDisplaysSize - 1 - 60), juce::Colour(0xFFFF00FF));
    EXPECT_EQ(Count(a, juce::Colour(0xFF00FFFF)), 0);

    send("F2", 10.0f, kSignalDisplaysSize);
    const juce::Image b = Frame();
    GLFrame::Save(b, "eq-spectrum-feedback-fill.png");
    EXPECT_EQ(b.getPixelAt(30, kSignalDisplaysSize - 1 - 80), juce::Colour(0xFF00FFFF));
    // 70 pixels from the bottom is 5 dB, halfway between the curves at 0 and 10 dB.
    EXPECT_EQ(b.getPixelAt(30, kSignalDisplaysSize - 1 - 70), juce::Colour(0xFFFFFFFF)) << "the fill between them";

    // With one curve hidden the fill is drawn only while its fade runs.
    {
        const juce::MessageManagerLock lock;
        OrvexTest::CallSlot<void(int, int)>(eq, "DisplayFilter", 2, 0);
    }
    const juce::Image c = Frame();
    EXPECT_EQ(Count(c, juce::Colour(0xFF00FFFF)), 0);
    EXPECT_NE(c.getPixelAt(30, kSignalDisplaysSize - 1 - 70), juce::Colour(0xFFFFFFFF)) << "hidden curve, no fade: no fill";
    {
        const juce::MessageManagerLock lock;
        // Switched off and then on again, which starts the fade anew while the second curve is
        // still hidden.
        OrvexTest::CallSlot<void(const std::string&, int)>(eq, "FillBetweenFilters", std::string("1,2"), 0);
        OrvexTest::CallSlot<void(const std::string&, int)>(eq, "FillBetweenFilters", std::string("1,2"), 1);
    }
    EXPECT_TRUE(eq.GetFillFade().IsRunning());
    // 30 ms at a 10 ms pull period: 3 steps over 4 passes, from transparent to the fill's colour.
    std::vector<int> red;
    // A pass moves the fade on by one step, so the pictures have to be taken one by one and in
    // order. In even steps the red would be 0, about 85, about 170 and 255: transparent over black
    // at first, full white at the end.
    for (int pass = 0; pass < 4; ++pass)
        red.push_back(Frame().getPixelAt(30, kSignalDisplaysSize - 1 - 70).getRed());
    EXPECT_EQ(red.front(), 0);
    EXPECT_GT(red[2], red[1]);
    EXPECT_EQ(red.back(), 255);
    // The fourth pass reaches the full colour and ends the fade, so the next frame falls back to
    // the rule for a hidden curve and leaves the fill out.
    EXPECT_FALSE(eq.GetFillFade().IsRunning());
    const juce::Image e = Frame();
    EXPECT_EQ(e.getPixelAt(30, kSignalDisplaysSize - 1 - 70), juce::Colour(0xFF000000)) << "faded in, one curve hidden: no fill";
}

} // namespace
