// Runs under Xvfb: the filter-response screens drawn by Mesa and read back:
// the curve where its points say, the 0 dB line in the background colour,
// the fill fading downwards, the glow through the blur programs, the edge
// shades, a pass after the detachment without a recompute, the GL error log
// and a render pass without recompute that allocates nothing. One picture
// per screen kind is written to be looked at.
#include "AllocationCounter.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "RootWindowTest.h"
#include "GLFrame.h"
#include "LogLines.h"
#include "RenderPass.h"
#include "files/Resources.h"
#include "UIBuilderTestSupport.h"
#include "XvfbSupport.h"
#include "widgets/filterScreen/ClusterFilterScreen.h"
#include "widgets/filterScreen/CombFilterScreen.h"
#include "widgets/filterScreen/FormantFilterScreen.h"
#include "widgets/filterScreen/KelmoFilterScreen.h"
#include "widgets/filterScreen/MultiModeBiquadScreen.h"
#include "widgets/filterScreen/PhaserFilterScreen.h"
#include "widgets/filterScreen/SurgeonFilterScreen.h"
#include "widgets/filterScreen/VantaFilterScreen.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include "BuildTreePath.h"

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace juce::gl;
using DeclarativeUI::OndrelContext;
using DeclarativeUI::SmartComponent;
using OrvexTest::OpenGLWindow;
namespace GLFrame = OrvexTest::GLFrame;

constexpr int kFrame = 200;
constexpr int kScreenW = 200;
constexpr int kScreenH = 160;
const juce::Colour kCurve(0xFF00FF00);
const juce::Colour kLine(0xFF4040FF);

// A multimode screen that counts its recomputes.
class CountingBiquad : public MultiModeBiquadScreen {
public:
    using MultiModeBiquadScreen::MultiModeBiquadScreen;
    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override
    {
        ++computes;
        MultiModeBiquadScreen::ComputeResponse(frequencies, out);
    }
    int computes = 0;
};

class FilterScreenOpenGL : public OrvexTest::RootWindowTest<kFrame> {
public:
    static void SetUpTestSuite()
    {
        DisplayTest::SetUpTestSuite();
        Ondrel::Resources::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_LIBRARY_RESOURCES));
    }

protected:
    // A parameter for a role: its id and name in the params.
    void Role(DeclarativeUI::ParamAttributesWithExpectedNames& params, const std::string& role, float value,
              std::shared_ptr<const Ondrel::MappingTools::PotardMappingVariant> mapping = {}, int index = 0)
    {
        OrvexTest::FakeParameter parameter{"p" + role};
        parameter.value = value;
        parameter.mapping = std::move(mapping);
        parameter.index = index;
        params.paramIds.push_back(static_cast<DeclarativeUI::ParamId>(mTable.mParameters.size()));
        params.paramNames.push_back(role);
        mTable.mParameters.push_back(parameter);
    }
    static std::shared_ptr<const Ondrel::MappingTools::PotardMappingVariant> Hz(float hi)
    {
        return std::make_shared<Ondrel::MappingTools::PotardMappingVariant>(IFilterScreen::LinearMapping(0.0f, hi));
    }
    DeclarativeUI::ParamAttributesWithExpectedNames Params(std::vector<std::string> roles)
    {
        return {std::move(roles), {}, {}, &mTable};
    }
    // Reads the attributes, colours the screen, puts it on the root and loads every bound parameter.
    template <class Screen>
    Screen& Add(std::unique_ptr<Screen> screen, const std::string& attributes = {})
    {
        auto node = xml_tools::ParseString("<screen " + attributes + "/>", false);
        screen->ReadAttributes(node->Root(), mShared);
        screen->Foreground().SetColour(kCurve);
        screen->Background().SetColour(kLine);
        screen->setBounds(0, 0, kScreenW, kScreenH);
        Screen& result = *screen;
        mRoot.addAndMakeVisible(*screen);
        mRoot.AddSmartChild(std::move(screen));
        result.InheritContextFromParent();
        const juce::MessageManagerLock lock;
        result.LayoutChildren();
        for (const auto id : result.mParamIds)
            if (id != DeclarativeUI::kNoParamId)
                result.UpdateViewFromModel(id);
        return result;
    }
    // One frame of the view; backdrop (if any) draws after the clear, before the screens.
    juce::Image Frame(const std::function<void()>& backdrop = {})
    {
        juce::Image image;
        EXPECT_TRUE(mWindow.Run([&] {
            if (!backdrop) {
                OrvexTest::RenderView(mContext, mRoot, kFrame);
            } else {
                const juce::MessageManagerLock lock;
                GLFrame::Begin(kFrame);
                backdrop();
                mContext.Transform() = juce::AffineTransform();
                mContext.PushClipRegion(mRoot.getLocalBounds().toFloat());
                glEnable(GL_SCISSOR_TEST);
                mContext.ApplyClipAndViewport();
                mRoot.RenderOpenGLRecursive(0, 0);
                mContext.PopClipRegion();
                glDisable(GL_SCISSOR_TEST);
            }
            image = GLFrame::Read(kFrame);
        }));
        return image;
    }
    static void SetAlphaColour(IFilterScreen& screen, const std::string& text)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(screen.GetSlot("SetAlphaColor", info));
        DeclarativeUI::SignalValueCast<std::function<void(const std::string&)>>(info.value)(text);
    }
    // The image row of a curve point: y runs up from the screen's bottom edge.
    static int RowOf(float y) { return kScreenH - 1 - static_cast<int>(std::lround(y)); }
    // The rows of a column where the curve colour is bright.
    static std::vector<int> CurveRows(const juce::Image& image, int column)
    {
        std::vector<int> rows;
        for (int row = 0; row < kScreenH; ++row) {
            const juce::Colour c = image.getPixelAt(column, row);
            if (c.getGreen() > 200 && c.getRed() < 80 && c.getBlue() < 120)
                rows.push_back(row);
        }
        return rows;
    }
    // The curve drawn where its points are, at a few columns inside the range of the axis.
    static void ExpectCurveFollowsPoints(const IFilterScreen& screen, const juce::Image& image, const std::string& what)
    {
        const auto& points = screen.GetCurvePoints();
        ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * kScreenW)) << what;
        int checked = 0;
        for (int column = 10; column < kScreenW - 10; column += 15) {
            // The points whose stroke (4 units, 2 pixels, either side) reaches this pixel column.
            float low = points[static_cast<std::size_t>(2 * column)].y, high = low;
            for (int i = 2 * column - 6; i <= 2 * column + 7; ++i) {
                low = std::min(low, points[static_cast<std::size_t>(i)].y);
                high = std::max(high, points[static_cast<std::size_t>(i)].y);
            }
            if (low < 4.0f || high > kScreenH - 4.0f)
                continue;
            const std::vector<int> rows = CurveRows(image, column);
            ASSERT_FALSE(rows.empty()) << what << ": no curve at column " << column;
            // Rows grow downwards; the stroke adds its half width (2 pixels) and a pixel of rounding.
            EXPECT_GE(rows.front(), RowOf(high) - 4) << what << " column " << column;
            EXPECT_LE(rows.back(), RowOf(low) + 4) << what << " column " << column;
            ++checked;
        }
        EXPECT_GE(checked, 3) << what;
    }

    OrvexTest::FakeParameterTable mTable;
    DeclarativeUI::SShared mShared;
};

TEST_F(FilterScreenOpenGL, CurveZeroDbLineAndFadingFill)
{
    // A 12 dB low-pass at 1 kHz with Q 0.707: 0 dB on the left, falling on the right.
    auto params = Params({"Type", "Family", "Slope"});
    Role(params, "Cutoff", 0.5f, Hz(2000.0f));
    Role(params, "Resonance", std::sqrt(0.5f) / 20.0f, Hz(20.0f));
    auto& screen = Add(std::make_unique<CountingBiquad>("mm", &mTable, std::move(params), true, false));
    const juce::Image frame = Frame();
    GLFrame::Save(frame, "FilterScreen-multimode-lp12.png");
    EXPECT_EQ(screen.computes, 1);
    EXPECT_FALSE(screen.NeedsUpdate());
    ExpectCurveFollowsPoints(screen, frame, "lp12");
    // The 0 dB line: one unit below y0 = H 80 / 140, in the background colour where the curve has fallen away.
    const int lineRow = RowOf(kScreenH * 80.0f / 140.0f) + 1;
    const juce::Colour line = frame.getPixelAt(kScreenW - 5, lineRow);
    EXPECT_GT(line.getBlue(), 200) << "the 0 dB line";
    EXPECT_LT(line.getGreen(), 120);
    // Under the flat part of the curve the fill is the curve colour at about 0.4 (y - 0.15 H) / 0.85 H;
    // below 0.15 H nothing is filled.
    const int fillRow = RowOf(kScreenH * 0.45f);
    const float expectedAlpha = 0.4f * (0.45f - 0.15f) / 0.85f;
    EXPECT_NEAR(frame.getPixelAt(20, fillRow).getFloatGreen(), expectedAlpha, 0.03f) << "the fill";
    EXPECT_EQ(frame.getPixelAt(20, RowOf(kScreenH * 0.1f)).getGreen(), 0) << "nothing below 0.15 H";
    // Above the curve nothing is drawn.
    EXPECT_EQ(frame.getPixelAt(20, 5).getGreen(), 0);

    // The fill colour of the slot instead of the curve's.
    SetAlphaColour(screen, "ffff0000");
    const juce::Image red = Frame();
    EXPECT_GT(red.getPixelAt(20, fillRow).getRed(), 20) << "the fill takes the slot's colour";
    EXPECT_EQ(screen.computes, 1) << "a colour change does not recompute";
}

TEST_F(FilterScreenOpenGL, GlowShadesDetachAndTheErrorLog)
{
    auto params = Params({"Type", "Family", "Slope"});
    Role(params, "Cutoff", 0.5f, Hz(2000.0f));
    Role(params, "Resonance", 4.0f / 20.0f, Hz(20.0f));
    auto& screen = Add(std::make_unique<CountingBiquad>("mm", &mTable, std::move(params), true, false),
                       "draw-glow='true' draw-shadows='true' pretty-alpha-amount='0'");
    // A grey backdrop shows the edge shades.
    const auto backdrop = [] {
        glViewport(0, 0, kFrame, kFrame);
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    };
    const juce::Image frame = Frame(backdrop);
    GLFrame::Save(frame, "FilterScreen-multimode-glow-shades.png");
    EXPECT_FALSE(screen.GetGlowVertices().empty());
    EXPECT_NE(screen.GetGlowBlur().GetFirstPass(), nullptr);
    EXPECT_TRUE(mContext.HasShaderProgram("common/ConvoBlurX"));
    // The glow: curve colour a few pixels off the curve, where the thin stroke does not reach.
    const auto& points = screen.GetCurvePoints();
    const int row = RowOf(points[40].y);
    EXPECT_GT(frame.getPixelAt(20, row - 6).getGreen(), frame.getPixelAt(20, row - 6).getRed() + 5) << "glow";
    // The shades: darker at the left edge than in the middle, 60 units (30 pixels) wide.
    const float edge = frame.getPixelAt(1, kScreenH - 10).getBrightness();
    const float middle = frame.getPixelAt(kScreenW / 2 + 20, 20).getBrightness();
    EXPECT_LT(edge, middle - 0.15f);
    EXPECT_NEAR(frame.getPixelAt(60, 115).getBrightness(), 0.5f, 0.03f) << "past the shades, away from the glow";

    // Detached: the blur's buffers go, the next pass draws without a recompute.
    ASSERT_TRUE(mWindow.Run([&] { mRoot.OnOpenGLDetached(); }));
    EXPECT_EQ(screen.GetGlowBlur().GetFirstPass(), nullptr);
    const juce::Image again = Frame(backdrop);
    EXPECT_EQ(screen.computes, 1);
    EXPECT_FALSE(CurveRows(again, 20).empty());

    // An error left pending during the pass is logged with this file's name.
    LogLines log;
    Frame([&] {
        backdrop();
        glEnable(0xFFFF);
    });
    bool found = false;
    for (const auto& line : log.Lines())
        found = found || (line.category == "gui" && line.level == "warning" &&
                          line.message.rfind("[OpenGL Error] 1280: GL_INVALID_ENUM at IFilterScreen.cpp: ", 0) == 0);
    EXPECT_TRUE(found) << log.Dump();
}

TEST_F(FilterScreenOpenGL, PassWithoutRecomputeAllocatesNothing)
{
    auto params = Params({"Type", "Family", "Slope"});
    Role(params, "Cutoff", 0.5f, Hz(2000.0f));
    auto& screen = Add(std::make_unique<CountingBiquad>("mm", &mTable, std::move(params), false, false),
                       "draw-shadows='true' draw-glow='true'");
    Frame();
    long allocations = -1;
    ASSERT_TRUE(mWindow.Run([&] {
        GLFrame::Begin(kFrame);
        // Mesa's software driver builds (and allocates) state variants at the first draws after
        // the clear and at the first change of each state; once it has them all, a pass is what
        // the screen itself costs.
        for (int pass = 0; pass < 3; ++pass)
            screen.RenderOpenGLWithinParentContext();
        allocations = CountThreadAllocationsDuring([&] { screen.RenderOpenGLWithinParentContext(); });
    }));
    EXPECT_EQ(screen.computes, 1);
    EXPECT_EQ(allocations, 0);
}

// One picture per screen kind; each curve is drawn where its points are.
TEST_F(FilterScreenOpenGL, EveryScreenKindDrawsItsCurve)
{
    struct Kind {
        std::string file;
        std::function<IFilterScreen&()> make;
    };
    const Kind kinds[] = {
        {"comb", [&]() -> IFilterScreen& {
             auto params = Params({"Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd"});
             Role(params, "Freq", 0.25f, Hz(4000.0f));
             Role(params, "Gain", 0.7f);
             return Add(std::make_unique<CombFilterScreen>("comb", &mTable, std::move(params), false),
                        "dB-scale-min='-20' dB-scale-max='20'");
         }},
        {"formant", [&]() -> IFilterScreen& {
             auto params = Params({"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"});
             Role(params, "FreqShift", 0.5f, Hz(2.0f));
             Role(params, "Q", 0.5f, Hz(2.0f));
             Role(params, "Vowel", 0.0f);
             return Add(std::make_unique<FormantFilterScreen>("formant", &mTable, std::move(params)),
                        "dB-scale-min='-40' dB-scale-max='30'");
         }},
        {"allpass", [&]() -> IFilterScreen& {
             auto params = Params({"Type", "Family", "Slope"});
             Role(params, "Cutoff", 0.5f, Hz(2000.0f));
             Role(params, "Type", 0.0f, {}, 15);
             return Add(std::make_unique<MultiModeBiquadScreen>("ap", &mTable, std::move(params), false, false));
         }},
        {"phaser", [&]() -> IFilterScreen& {
             auto params = Params({"Order"});
             Role(params, "Cutoff", 0.5f, Hz(2000.0f));
             Role(params, "Order", 0.0f, {}, 1);
             return Add(std::make_unique<PhaserFilterScreen>("phaser", &mTable, std::move(params)),
                        "dB-scale-min='-30' dB-scale-max='6'");
         }},
        {"kelmo", [&]() -> IFilterScreen& {
             auto params = Params({"Mode"});
             Role(params, "Cutoff", 0.5f, Hz(2000.0f));
             Role(params, "Resonance", 0.8f);
             Role(params, "Mode", 0.175f);
             return Add(std::make_unique<KelmoFilterScreen>("kelmo", &mTable, std::move(params)),
                        "dB-scale-min='-60' dB-scale-max='20'");
         }},
        {"vanta", [&]() -> IFilterScreen& {
             auto params = Params({"Type"});
             Role(params, "Cutoff", 0.5f, Hz(2000.0f));
             Role(params, "Resonance", 0.7f);
             Role(params, "Type", 0.0f, {}, 0);
             return Add(std::make_unique<VantaFilterScreen>("vanta", &mTable, std::move(params)),
                        "dB-scale-min='-40' dB-scale-max='20'");
         }},
        {"surgeon", [&]() -> IFilterScreen& {
             auto params = Params({"Mode", "Width", "Width_Cont"});
             Role(params, "Cutoff", 0.5f, Hz(2000.0f));
             Role(params, "Mode", 0.0f, {}, 3);
             Role(params, "Width", 0.3f);
             return Add(std::make_unique<SurgeonFilterScreen>("surgeon", &mTable, std::move(params)),
                        "dB-scale-min='-120' dB-scale-max='10'");
         }},
        {"cluster", [&]() -> IFilterScreen& {
             auto params = Params({"Mode", "Spread", "NbFilters"});
             Role(params, "Cutoff", 0.1f, Hz(20000.0f));
             Role(params, "Resonance", 0.5f);
             Role(params, "Mode", 0.0f, {}, 6);
             Role(params, "Spread", 1.0f);
             Role(params, "NbFilters", 0.0f, {}, 2);
             return Add(std::make_unique<ClusterFilterScreen>("cluster", &mTable, std::move(params)));
         }},
    };
    for (const Kind& kind : kinds) {
        IFilterScreen& screen = kind.make();
        const juce::Image frame = Frame();
        GLFrame::Save(frame, "FilterScreen-" + kind.file + ".png");
        ExpectCurveFollowsPoints(screen, frame, kind.file);
        {
            const juce::MessageManagerLock lock;
            mRoot.RemoveSmartChild(&screen);
        }
    }
}

} // namespace

namespace {

juce::MouseEvent MouseOn(juce::Component& component, juce::Point<float> at, juce::Point<float> down)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, down, now, 1, false);
}

TEST_F(FilterScreenOpenGL, ReleasePutsTheCursorBackWhereThePressWas)
{
    auto params = Params({"Type", "Family", "Slope"});
    Role(params, "Cutoff_Cont", 0.5f);
    auto& screen = Add(std::make_unique<MultiModeBiquadScreen>("mm", &mTable, std::move(params), false, false));
    const juce::Point<float> down{40.0f, 30.0f};
    const juce::MessageManagerLock lock;
    screen.mouseDown(MouseOn(screen, down, down));
    screen.mouseDrag(MouseOn(screen, {120.0f, 30.0f}, down));
    juce::Desktop::setMousePosition(screen.localPointToGlobal(juce::Point<int>(150, 100)));
    screen.mouseUp(MouseOn(screen, {150.0f, 100.0f}, down));
    EXPECT_EQ(juce::Desktop::getMousePosition(), screen.localPointToGlobal(down.roundToInt()));
}

} // namespace
