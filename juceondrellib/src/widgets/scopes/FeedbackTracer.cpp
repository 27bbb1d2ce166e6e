/*
 * Shows the recent values of a data parameter as a scrolling curve over a grid. Data blocks enter
 * through UpdateViewFromModel, are converted to floats and appended to the history, which the
 * OpenGL pass turns into vertices for a shader. The grid and graduation lines are painted
 * separately by PaintContent, so a change that affects both layers needs repaint() as well as
 * RequestFrame(). Both layers derive their margins from Thickness(), which keeps the curve aligned
 * with its graduation lines.
 */
#include "widgets/scopes/FeedbackTracer.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Scales the existing alpha instead of replacing it, rounded and capped at 255: alpha 200 times
// 0.35 gives 70.
juce::Colour WithAlphaTimes(juce::Colour colour, float factor)
{
    return colour.withAlpha(static_cast<juce::uint8>(
        std::min(255.0f, std::round(static_cast<float>(colour.getAlpha()) * factor))));
}

} // namespace

std::unique_ptr<FeedbackTracer> FeedbackTracer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto& constants = shared.mNumericConstants;
    Options o;
    const auto colour = [&](const char* attribute, uint32_t fallback) {
        const auto read = AColour::GetOptionalColourAttribute(attribute, node, style, shared);
        return read ? read->getARGB() : fallback;
    };
    // A flag may be given as a constant's name, and the node or its style can supply it; the
    // fallback applies when neither does.
    const auto flag = [&](const char* attribute, bool fallback) {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        return found == nullptr ? fallback
                                : XMLUtils::ResolveConstantReference({found->value(), found->value_size()}, attribute,
                                                                     name, constants);
    };
    o.feedbackColour = colour("feedback-color", o.feedbackColour);
    o.centerColour = colour("center-color", o.centerColour);
    o.graduationColour = colour("graduation-color", o.graduationColour);
    // Must follow the graduation colour, which by now holds the value read from the XML and serves
    // as the fallback.
    o.gridColour = colour("grid-color", o.graduationColour);
    o.glowSize = XMLUtils::GetAttribute<float>("glow-size", node, style, constants, 0.0f, FLT_MAX);
    o.lineThickness = XMLUtils::GetAttribute<float>("line-thickness", node, style, constants, 1.0f, FLT_MAX);
    o.thicknessRelativeToWidth = flag("line-thickness-relative-to-width", true);
    o.pretty = flag("pretty", true);
    o.prettyDoubleGradient = flag("pretty-double-gradient", false);
    o.bipolar = flag("bipolar", false);
    o.withAlpha = flag("with-alpha", false);
    o.withAlphaDoubleGradient = flag("with-alpha-double-gradient", false);
    o.graduationGradient = flag("graduation-gradient", false);
    o.pulse = flag("pulse", false);
    o.horizontalGrid = XMLUtils::GetAttribute<std::size_t>("horizontal-grid", node, style, constants, 1, SIZE_MAX);
    o.verticalGrid = XMLUtils::GetAttribute<std::size_t>("vertical-grid", node, style, constants, 1, SIZE_MAX);
    const std::string type = XMLUtils::GetAttributeString(shared, "feedback-data-type", node, style, "float");
    if (type != "byte" && type != "float")
        throw Ondrel::CException(name + ": feedback-data-type unknown: " + type, __FILE__, __LINE__);
    o.byteData = type == "byte";
    o.historySize = XMLUtils::GetAttribute<std::size_t>("feedback-history-size", node, style, constants, 0, SIZE_MAX);
    auto tracer = std::make_unique<FeedbackTracer>(name, shared.mGenerator, parameters.paramId, o);
    // A history size of 0 means that the data parameter's own size is used. The tracer has to
    // exist first, since the controller is found through it. A negative size becomes 0, and with 0
    // UpdateViewFromModel ignores all data.
    if (tracer->mOptions.historySize == 0)
        if (const DeclarativeUI::IParameterController* controller = tracer->FindParameterController(parameters.paramId))
            if (controller->IsDataParam())
                tracer->mOptions.historySize = static_cast<std::size_t>(std::max<int32_t>(controller->GetData().second, 0));
    // The constructor sized the history from the options as they were before the fallback above,
    // so the final size is set again.
    tracer->mHistory.SetSize(tracer->mOptions.historySize);
    return tracer;
}

// The random phase, 0 to 0.99 in steps of 0.01, is added to the shader time, so that several
// tracers need not animate in step.
FeedbackTracer::FeedbackTracer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               DeclarativeUI::ParamId id, const Options& options)
    : SmartComponent(name), IViewControlled(generator, {id}, this), mOptions(options),
      mHistory(options.historySize), mLastRenderTime(NowNanoseconds()),
      mPhase(static_cast<float>(std::rand() % 100) * 0.01f)
{
    mUsesOpenGL = true;
}

// Registers a slot when its name is asked for and passes unknown names on to SmartComponent.
bool FeedbackTracer::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "SetFeedbackColor") {
        RegisterSlot(name, e_void_string,
                     std::function<void(const std::string&)>([this](const std::string& text) { SetFeedbackColour(text); }));
        return true;
    }
    if (name == "SetBipolar" || name == "SetUnipolar") {
        // One handler serves both names by comparing the value with the slot's sense:
        // SetBipolar(1) and SetUnipolar(0) both give bipolar, SetBipolar(0) and SetUnipolar(1)
        // unipolar.
        const bool bipolarWhenSet = name == "SetBipolar";
        RegisterSlot(name, e_void_int, std::function<void(int)>([this, bipolarWhenSet](int value) {
                         SetBipolar((value != 0) == bipolarWhenSet);
                     }));
        return true;
    }
    if (name == "ShowFeedback") {
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int value) { ShowFeedback(value != 0); }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void FeedbackTracer::RequestFrame()
{
    ++mFrameRequests;
    TriggerOpenGLRepaint();
}

void FeedbackTracer::SetFeedbackColour(const std::string& hex)
{
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(hex, &used, 16);
        mOptions.feedbackColour = static_cast<uint32_t>(value);
    } catch (const std::exception&) {
        // std::stoul throws on text that does not start with a hex number and on a value out of
        // range; either one resets the colour to the unset value.
        mOptions.feedbackColour = kUnsetColour;
    }
    RequestFrame();
}

void FeedbackTracer::SetBipolar(bool bipolar)
{
    mOptions.bipolar = bipolar;
    // The graduation lines move with the polarity as well as the curve, hence both requests.
    repaint();
    RequestFrame();
}

void FeedbackTracer::ShowFeedback(bool show)
{
    if (show == mShowFeedback)
        return;
    mShowFeedback = show;
    // Hiding discards the samples, and UpdateViewFromModel takes none while hidden, so the curve
    // starts afresh when shown again.
    if (!show)
        mHistory.Clear();
    repaint();
    RequestFrame();
}

void FeedbackTracer::UpdateAfterChildrenLoading()
{
    // Turns the thickness from pixels into a share of the width, which Thickness() multiplies by
    // the current width: 2 pixels at width 200 become 0.01, or 4 pixels once the widget is 400
    // wide. It must run once per tracer, as a second call would divide again.
    if (mOptions.thicknessRelativeToWidth && getWidth() > 0)
        mOptions.lineThickness /= static_cast<float>(getWidth());
}

void FeedbackTracer::OnParamIdChanged(int index, DeclarativeUI::ParamId)
{
    // The samples belong to the previous parameter and must not be joined to the new one's. Only
    // index 0 feeds the curve.
    if (index != 0 || mHistory.IsEmpty())
        return;
    mHistory.Clear();
    RequestFrame();
}

void FeedbackTracer::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!mShowFeedback || mOptions.historySize == 0)
        return;
    const DeclarativeUI::IParameterController* controller = FindParameterController(GetParamIdFromIdx(0));
    if (controller == nullptr)
        return;
    const auto [data, size] = controller->GetData();
    if (data == nullptr || size <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(size);
    // Bytes map from 0..255 to 0..1, while floats are taken as they are. The float count is
    // rounded down, so 10 bytes yield 2 values and the last 2 bytes are ignored. memcpy avoids any
    // demand on the alignment of the data.
    if (mOptions.byteData) {
        mValues.resize(bytes);
        const auto* in = static_cast<const uint8_t*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            mValues[i] = static_cast<float>(in[i]) / 255.0f;
    } else {
        mValues.resize(bytes / sizeof(float));
        std::memcpy(mValues.data(), data, mValues.size() * sizeof(float));
    }
    mHistory.Append(mValues.data(), mValues.size());
    // While the curve still varies, each update needs a frame. Once it is full and flat, scrolling
    // changes nothing visible, so a frame is requested only when the value moves. The -1 marks the
    // curve as not flat, which makes the first flat block draw once more.
    if (!mHistory.IsFullAndFlat()) {
        mFlatValue = -1.0f;
        RequestFrame();
        return;
    }
    const float value = mHistory.GetSegments().back().value;
    const bool changed = value != mFlatValue || mFlatValue == -1.0f;
    mFlatValue = value;
    if (changed)
        RequestFrame();
}

float FeedbackTracer::Thickness() const
{
    return mOptions.lineThickness * (mOptions.thicknessRelativeToWidth ? static_cast<float>(getWidth()) : GetScale());
}

// Writes x, y pairs from the oldest sample to the newest and returns the number of vertices, 0
// when there is nothing to draw.
std::size_t FeedbackTracer::BuildVertices(float width, float height, std::vector<float>& out) const
{
    out.clear();
    const std::size_t size = mOptions.historySize;
    if (mHistory.IsEmpty() || size == 0)
        return 0;
    const float t = Thickness();
    const float k = width / static_cast<float>(size);
    // Bipolar maps 0..1 to the full height, unipolar maps 0.5..1 to it. With height 100 and
    // thickness 2, the value 1 gives 98 in both modes, while 0.5 gives 50 in bipolar and 2 in
    // unipolar.
    const auto y = [&](float v) {
        const float b = mOptions.bipolar ? v : 2.0f * v - 1.0f;
        return b * (height - 2.0f * t) + t;
    };
    // A history that is not yet full is aligned to the right edge: 25 of 100 samples at width 200
    // start at x = 150.
    float x = std::floor(static_cast<float>(size - mHistory.GetSampleCount()) * width / static_cast<float>(size));
    out.push_back(x);
    out.push_back(y(mHistory.GetSegments().front().value));
    for (const FeedbackHistory::Segment& segment : mHistory.GetSegments()) {
        // The limit cuts off the newest segments, as the walk starts at the oldest.
        if (out.size() / 2 >= kMaxVertices)
            break;
        x += segment.length * k;
        out.push_back(x);
        out.push_back(y(segment.value));
    }
    // Counted before the padding, so the trailing zeros are not reported as vertices.
    const std::size_t count = out.size() / 2;
    out.insert(out.end(), kTrailingZeros, 0.0f);
    return count;
}

// Gathers the shader inputs in one value without touching OpenGL. The drawn thickness is 80 % of
// the nominal one but at least 1, so a nominal 4 gives 3.2 and a nominal 1 stays 1; the margin
// keeps the full value.
FeedbackTracer::Uniforms FeedbackTracer::MakeUniforms(float time) const
{
    const float t = Thickness();
    return Uniforms{time,
                    std::max(0.8f * t, 1.0f),
                    mOptions.glowSize * GetScale() * 0.6f,
                    t,
                    mOptions.pretty,
                    mOptions.prettyDoubleGradient,
                    mOptions.withAlpha,
                    mOptions.withAlphaDoubleGradient,
                    mOptions.pulse,
                    mOptions.bipolar,
                    juce::Colour(mOptions.feedbackColour)};
}

void FeedbackTracer::RenderOpenGLWithinParentContext()
{
    DeclarativeUI::OndrelContext* context = GetContext();
    if (context == nullptr || mHistory.IsEmpty())
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // Sets y to run upwards from the bottom edge, the reverse of PaintContent. glOrtho multiplies
    // the current matrix, so the result depends on the matrix in force at the call.
    glOrtho(0.0, width, 0.0, height, -width, width);
    const int64_t now = NowNanoseconds();
    // The difference is taken in integers and cut to microseconds before the conversion, because a
    // float could not hold the raw clock value precisely: 16,000,000 ns become 16,000 and then
    // 0.016 s.
    mElapsedSeconds += static_cast<float>((now - mLastRenderTime) / 1000) * 1e-6f;
    mLastRenderTime = now;
    const Uniforms u = MakeUniforms(mElapsedSeconds + mPhase);
    const std::size_t count = BuildVertices(width, height, mVertices);
    context->UseShader(kShader);
    // Without a compiled program the curve is skipped, but the default shader below is still
    // restored.
    if (juce::OpenGLShaderProgram* program = context->GetShaderProgram(kShader)) {
        // The larger of glow and line thickness, so the margin passed on covers both.
        const int margin = static_cast<int>(std::max(u.glowSize, Thickness()));
        OpenGLGraphicalUtility::DrawSegments(
            mVertices.data(), static_cast<int>(count), margin, {0.0f, 0.0f, width, height},
            [&u](juce::OpenGLShaderProgram& p) {
                p.setUniform("time", u.time);
                p.setUniform("thickness", u.thickness);
                p.setUniform("glow_size", u.glowSize);
                p.setUniform("line_margin", u.lineMargin);
                p.setUniform("white_right", u.whiteRight);
                p.setUniform("curve_gradient_opacity", u.curveGradientOpacity);
                p.setUniform("fill_with_alpha", u.fillWithAlpha);
                p.setUniform("fill_gradient_opacity", u.fillGradientOpacity);
                p.setUniform("pulse", u.pulse);
                p.setUniform("bipolar", u.bipolar);
                p.setUniform("color", u.colour.getFloatRed(), u.colour.getFloatGreen(), u.colour.getFloatBlue(),
                             u.colour.getFloatAlpha());
            },
            *program);
    }
    // Puts the default shader back so that later drawing in this context does not run with the
    // curve's.
    context->UseShader("common/Default");
}

float FeedbackTracer::GridAlphaFactor(std::size_t n, std::size_t i)
{
    if (n < 12)
        return 1.0f;
    if (n == 32)
        return i % 8 == 0 ? 1.0f : i % 8 == 4 ? 0.675f : 0.35f;
    const std::size_t major = n == 16 ? 4 : n == 12 ? 3 : 8;
    return i % major == 0 ? 1.0f : 0.35f;
}

juce::FillType FeedbackTracer::LineFill(juce::Colour colour, float thickness) const
{
    if (!mOptions.graduationGradient)
        return juce::FillType(colour);
    // The fade starts and ends one thickness from the edges, exactly where the graduation
    // rectangles in PaintContent do, and reaches full colour halfway.
    const auto width = static_cast<float>(getWidth());
    juce::ColourGradient gradient(colour.withAlpha(0.0f), thickness, 0.0f, colour.withAlpha(0.0f),
                                  width - thickness, 0.0f, false);
    gradient.addColour(0.5, colour);
    return juce::FillType(gradient);
}

void FeedbackTracer::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour grid(mOptions.gridColour);
    // This count divides the width and so gives the upright lines; verticalGrid divides the height
    // and gives the level ones.
    const std::size_t n = mOptions.horizontalGrid;
    juce::Colour last = grid;
    // Counters as wide as the attributes: any division count ends.
    for (std::size_t i = 0; n > 0 && i <= n; ++i) {
        last = WithAlphaTimes(grid, GridAlphaFactor(n, i));
        g.setColour(last);
        g.drawRect(static_cast<int>(i * static_cast<std::size_t>(w - 2) / n) + 1, 1, 2, h - 2, 1);
    }
    // The top and bottom edges take the strength of the last upright line, or the plain grid
    // colour when there is none.
    g.setColour(last);
    g.drawRect(1, 1, w - 2, 2, 1);
    g.drawRect(1, h - 1, w - 2, 2, 1);
    g.setColour(WithAlphaTimes(grid, 0.35f));
    // Starts at 1 because the top edge is already drawn, so counts of 0 and 1 add nothing.
    for (std::size_t j = 1; j < mOptions.verticalGrid; ++j)
        g.drawRect(1, static_cast<int>(j * static_cast<std::size_t>(h - 2) / mOptions.verticalGrid) + 1, w - 2, 2, 1);

    const float t = Thickness();
    const float a = static_cast<float>(h) - 2.0f * t;
    const float o = 0.75f * t;
    const float lineHeight = std::ceil(0.5f * t);
    // The share is measured from the top. Height 100 and thickness 4 give a = 92, o = 3 and a line
    // height of 2, so share 0.5 covers 49 to 51, centred on the curve's own midpoint at 50.
    const auto line = [&](float share) {
        return juce::Rectangle<float>(t, std::round(share * a + o), static_cast<float>(w) - 2.0f * t, lineHeight);
    };
    const juce::Colour graduation(mOptions.graduationColour);
    if (graduation.getAlpha() != 0) {
        g.setFillType(LineFill(WithAlphaTimes(graduation, mShowFeedback ? 1.0f : 0.1f), t));
        // Each list leaves out the share that the centre line takes below: 0.5 for bipolar, 1 for
        // unipolar. Both need the same length, since arrays of different sizes would decay to
        // pointers in the conditional and the range-based loop would not compile.
        const float bipolarShares[] = {1.0f, 0.75f, 0.25f, 0.0f};
        const float unipolarShares[] = {0.75f, 0.5f, 0.25f, 0.0f};
        for (float share : mOptions.bipolar ? bipolarShares : unipolarShares)
            g.fillRect(line(share));
    }
    // An unset centre colour falls back on the graduation colour. With the feedback hidden, this
    // line keeps half its alpha while the graduations drop to a tenth.
    const juce::Colour center(mOptions.centerColour == kUnsetColour ? mOptions.graduationColour
                                                                      : mOptions.centerColour);
    g.setFillType(LineFill(WithAlphaTimes(center, mShowFeedback ? 1.0f : 0.5f), t));
    g.fillRect(line(mOptions.bipolar ? 0.5f : 1.0f));
}

} // namespace Ondrel::JuceOndrelLib
