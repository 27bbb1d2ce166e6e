/*
 * Draws an LFO cycle as a blend of two neighbouring waveforms, with a playback marker and a fade
 * wedge over it. LayoutChildren fills a table per waveform, UpdateViewFromModel copies parameter
 * values into members and marks the curve dirty, and the next render lets ComputeCurve combine
 * both into vertices for the tracer shader. Playback feedback just asks for a repaint and leaves
 * the curve as it is. Drags write to the two edit roles, so the picture moves once Shape or
 * Symmetry is reported back through UpdateViewFromModel.
 */
#include "widgets/shapes/LfoShapeScreen.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

// A name's position here is cast to Role and indexes mRoleIds, so the order must match the enum.
constexpr std::array<std::string_view, LfoShapeScreen::kRoleCount> kRoleNames{
    "Shape", "Symmetry", "ShapeEdit", "SymmetryEdit", "Unipolar", "Phase",
    "Setting", "Smooth", "KeyTrack", "Fade", "PhaseFeedback", "ValueFeedback"};
// The position found here becomes the waveform type that selects a table and a case in
// TableSample.
constexpr std::array<std::string_view, LfoShapeScreen::kWaveformCount> kWaveformNames{
    "Sine", "Triangle", "Square", "SampleAndHold", "Saw", "Ramp"};
// The position is stored as mFeedbackType, compared with kPoint and passed to the shader as a
// number, so reordering the names changes what is drawn.
constexpr std::array<std::string_view, 4> kFeedbackNames{"smooth-scanner", "hard-scanner", "vertical-bar", "point"};
constexpr const char* kSource = "widgets/LfoShapeScreen";

// Picks the waves whose tables begin at -1 and cross zero upwards a quarter period later.
// ComputeCurve uses this to shift the start of the drawing towards that crossing.
bool StartsAtMinimum(int32_t type)
{
    return type == LfoShapeScreen::kSine || type == LfoShapeScreen::kTriangle;
}

// One period over x = 0 to 1, with levels from -1 to 1. The triangle gives -1, 0, 1 and 0 at x =
// 0, 0.25, 0.5 and 0.75. Sample and hold borrows the square's table, and the default case is the
// ramp.
float TableSample(int type, float x)
{
    switch (type) {
    case LfoShapeScreen::kSine:
        return std::sin(6.2831855f * x - 1.5707964f);
    case LfoShapeScreen::kTriangle:
        return x <= 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
    case LfoShapeScreen::kSquare:
    case LfoShapeScreen::kSampleAndHold:
        return x <= 0.5f ? 1.0f : -1.0f;
    case LfoShapeScreen::kSaw:
        return 1.0f - 2.0f * x;
    default:
        return 2.0f * x - 1.0f;
    }
}

} // namespace

LfoShapeScreen::LfoShapeScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<DeclarativeUI::ParamId>& ids, const std::vector<std::string>& roleNames)
    : SmartComponent(name), IViewControlled(generator, ids, this)
{
    mUsesOpenGL = true;
    // -1 marks a role without a parameter, and RoleController turns it into a null pointer.
    mRoleIds.fill(-1);
    mWaveforms = {kSine, kTriangle, kSquare, kSampleAndHold};
    if (ids.size() > static_cast<std::size_t>(kRoleCount))
        throw CException("[LfoShapeScreen] Too many parameters.", kSource, __LINE__);
    // Roles are matched by name, so parameters may come in any order. Unknown names are skipped,
    // and a known name without a parameter stays at -1.
    for (std::size_t i = 0; i < roleNames.size() && i < ids.size(); ++i) {
        const auto role = std::find(kRoleNames.begin(), kRoleNames.end(), roleNames[i]);
        if (role != kRoleNames.end())
            mRoleIds[static_cast<std::size_t>(role - kRoleNames.begin())] =
                ids[i] == DeclarativeUI::kNoParamId ? -1 : static_cast<int>(ids[i]);
    }
    // The slots carry no argument, so showing and hiding need one each.
    RegisterSlot("DisplayFadeCurve", DeclarativeUI::e_void_void,
                 std::function<void()>([this] { DisplayFadeCurve(true); }));
    RegisterSlot("HideFadeCurve", DeclarativeUI::e_void_void, std::function<void()>([this] { DisplayFadeCurve(false); }));
}

std::unique_ptr<LfoShapeScreen> LfoShapeScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return std::make_unique<LfoShapeScreen>(name, shared.mGenerator, attributes.paramIds, attributes.paramNames);
}

void LfoShapeScreen::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                         DeclarativeUI::SShared& shared)
{
    const std::string name = getName().toStdString();
    const auto& constants = shared.mNumericConstants;
    // The present value serves as the default, so a missing attribute leaves mUnipolar as it was.
    mUnipolar = XMLUtils::GetBoolAttribute("unipolar", node, style, mUnipolar, constants);
    mWaveforms = {kSine, kTriangle, kSquare, kSampleAndHold};
    if (const auto* list = XMLUtils::GetAttribute("waveforms", node, style)) {
        std::vector<int32_t> waveforms;
        // The order of the list is the order met along Shape: "Saw,Sine" gives {4, 0}, which puts
        // the saw at Shape 0. Names must match exactly, blanks included, so "Sine, Saw" throws on
        // " Saw".
        std::stringstream parts(shared.ReplaceConstants(list->value()));
        for (std::string part; std::getline(parts, part, ',');) {
            if (part.empty())
                continue;
            const auto found = std::find(kWaveformNames.begin(), kWaveformNames.end(), part);
            if (found == kWaveformNames.end())
                throw CException(name + ": waveforms: '" + part + "' not found.", kSource, __LINE__);
            waveforms.push_back(static_cast<int32_t>(found - kWaveformNames.begin()));
        }
        // An empty list keeps the default one: Shape always has a waveform to show.
        if (!waveforms.empty())
            mWaveforms = std::move(waveforms);
    }
    mDrawGlow = XMLUtils::GetBoolAttribute("draw-glow", node, style, true, constants);
    mFadeColour = AColour::GetOptionalColourAttribute("fade-color", node, style, shared).value_or(juce::Colours::white);
    mDrawSampleAndHold = XMLUtils::GetBoolAttribute("draw-snh", node, style, true, constants);
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    mLineThickness = XMLUtils::GetFloatAttribute("line-thickness", node, style, constants, 1.0f, kNoLimit);
    mFeedbackColour =
        AColour::GetOptionalColourAttribute("feedback-color", node, style, shared).value_or(Foreground().GetColour());
    mFeedbackWidth = XMLUtils::GetFloatAttribute("feedback-width", node, style, constants,
                                                 0.5f * static_cast<float>(getWidth()), kNoLimit);
    const auto height = static_cast<float>(getHeight());
    const float pointSize =
        XMLUtils::GetFloatAttribute("feedback-point-size", node, style, constants, 0.08f * height, kNoLimit);
    // Stored as a fraction of the height, so the point grows with the widget: a size of 8 at
    // height 100 gives 0.04, which the render turns back into a radius of 4. At height 0 the
    // former radius stays.
    if (height > 0.0f)
        mFeedbackPointRadius = pointSize * 0.5f / height;
    const std::string type = XMLUtils::GetAttributeString(shared, "feedback-type", node, style, {});
    if (!type.empty()) {
        const auto found = std::find(kFeedbackNames.begin(), kFeedbackNames.end(), type);
        if (found == kFeedbackNames.end())
            throw CException("[FunctionEditor] Unknown feedback type " + type, kSource, __LINE__);
        mFeedbackType = static_cast<int32_t>(found - kFeedbackNames.begin());
    }
}

void LfoShapeScreen::UpdateAfterChildrenLoading()
{
    // The render multiplies by the scale again, so at an unchanged scale the line keeps the
    // thickness given in the attribute. The division works in place and belongs after
    // SetWidgetAttributes, once for each reading of the attribute.
    mLineThickness /= GetScale();
}

void LfoShapeScreen::LayoutChildren()
{
    const int w = getWidth();
    for (int type = 0; type < kWaveformCount; ++type) {
        auto& table = mTables[static_cast<std::size_t>(type)];
        // One sample per pixel column, so tables and mCurve have equal lengths, which ComputeCurve
        // checks. At width 0 the tables are empty and the division by w below is not reached.
        table.assign(static_cast<std::size_t>(std::max(w, 0)), 0.0f);
        float x = 0.0f;
        for (float& sample : table) {
            sample = TableSample(type, x);
            x = std::min(x + 1.0f / static_cast<float>(w), 1.0f);
        }
    }
    mCurve.resize(static_cast<std::size_t>(std::max(w, 0)), 0.0f);
    // Leaves a tenth of the height free below and above the curve.
    mBottomMargin = 0.1f * static_cast<float>(getHeight());
    mAmplitude = 0.8f * static_cast<float>(getHeight());
    mCurveDirty = true;
    TriggerOpenGLRepaint();
}

DeclarativeUI::IParameterController* LfoShapeScreen::RoleController(Role role) const
{
    const int id = mRoleIds[static_cast<std::size_t>(role)];
    return id < 0 ? nullptr : FindParameterController(static_cast<DeclarativeUI::ParamId>(id));
}

float LfoShapeScreen::RoleValue(Role role) const
{
    const auto* controller = RoleController(role);
    // An unbound role reads as 0, so callers that must tell it from a real 0 ask RoleController
    // instead.
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

float LfoShapeScreen::SmoothingRange() const
{
    const auto* controller = RoleController(kSmooth);
    // Without a controller there is no mapping, and the raw value serves as the range.
    if (controller == nullptr)
        return mSmooth;
    const MappingTools::PotardMappingVariant& mapping = controller->GetMapping();
    // A flipped mapping is read from its other end: 0.2 becomes 0.8 before Map is applied.
    const float v = std::clamp(mapping.IsFlipped() ? 1.0f - mSmooth : mSmooth, 0.0f, 1.0f);
    const float r = mapping->Map(v);
    // A custom mapping already returns the final value, while others return a fraction of their
    // range: 0.25 between 0 and 2 gives 0.5.
    return mapping.IsCustom() ? r : mapping.GetMin() + (mapping.GetMax() - mapping.GetMin()) * r;
}

void LfoShapeScreen::ComputeCurve()
{
    const auto length = static_cast<int>(mCurve.size());
    const int n = static_cast<int>(mWaveforms.size());
    // With nothing to compute, for instance before the first layout, a vertex count of 0 makes the
    // render skip the curve. The flag is still lowered, so the work is not repeated every frame.
    if (n == 0 || length == 0 || static_cast<int>(mTables[0].size()) != length) {
        mVertices.assign(kTrailingZeros, 0.0f);
        mVertexCount = 0;
        mCurveDirty = false;
        return;
    }
    const float s = mShapePosition;
    // Position 1.25 blends entries 1 and 2 with f = 0.25. At the last entry iB equals iA and f is
    // 0, so the second index stays inside the list.
    const int iA = std::clamp(static_cast<int>(std::floor(s)), 0, n - 1);
    const int iB = std::min(iA + 1, n - 1);
    const int32_t typeA = mWaveforms[static_cast<std::size_t>(iA)];
    const int32_t typeB = mWaveforms[static_cast<std::size_t>(iB)];
    const float f = s - std::floor(s);
    const std::vector<float>& a = mTables[static_cast<std::size_t>(typeA)];
    const std::vector<float>& b = mTables[static_cast<std::size_t>(typeB)];
    const auto lf = static_cast<float>(length);
    const float quarter = lf / 4.0f;
    // m is the table offset, in samples, at which the drawing starts. For two waves that start at
    // their minimum it is a quarter period, so the curve begins at mid level and rises.
    float m = 0.0f;
    if (StartsAtMinimum(typeA) && StartsAtMinimum(typeB))
        m = quarter;
    else if (StartsAtMinimum(typeA))
        m = f < 0.5f ? quarter * (1.0f - 2.0f * f) / (1.0f - f) : 0.0f;
    else if (StartsAtMinimum(typeB))
        m = f < 0.5f ? lf / 2.0f * f : quarter;
    // The first half of the table is spread over the columns before split and the second half over
    // the rest. With 400 samples and a symmetry of 0.25, split is 100, so u = 50 reads sample 100
    // and u = 250 reads sample 300.
    const float split = mSymmetry * lf;
    for (int j = 0; j < length; ++j) {
        // The factor 2 * mSymmetry converts the table offset m into skewed columns, so that k
        // equals m in column 0 when the phase is 0. The phase is then added as a fraction of the
        // width, and fmod wraps the sum into one period.
        const float u = std::fmod(m * 2.0f * mSymmetry + static_cast<float>(j) + mPhase * lf, lf);
        // Neither end of the symmetry range divides by zero: at 0 no u lies below split, and at 1
        // every u does.
        const float k = u < split ? u * (lf / 2.0f) / split : (u - split) * (lf / 2.0f) / (lf - split) + lf / 2.0f;
        const float whole = std::floor(k);
        // Wraps the index into the table, also for a negative value; the neighbour wraps too, so
        // the last sample blends into the first.
        const int i = ((static_cast<int>(whole) % length) + length) % length;
        const int i2 = (i + 1) % length;
        const float t = k - whole;
        const float va = a[static_cast<std::size_t>(i)] * (1.0f - t) + a[static_cast<std::size_t>(i2)] * t;
        const float vb = b[static_cast<std::size_t>(i)] * (1.0f - t) + b[static_cast<std::size_t>(i2)] * t;
        mCurve[static_cast<std::size_t>(j)] = va + (vb - va) * f;
    }
    if (mSmooth > 0.0f) {
        // The time constant is half the smoothing range, in samples: a range of 0.1 over 400
        // samples gives 20, and c is about 0.049. The lower limit keeps the division in the
        // exponent finite.
        const float tau = std::max(0.5f * SmoothingRange(), 1e-6f) * lf;
        const float c = 1.0f - std::exp(-1.0f / tau);
        // The filter starts at mid level, not at the first sample, so a smoothed curve climbs or
        // falls from the middle at the left edge.
        float y = 0.0f;
        for (float& value : mCurve) {
            y += (value - y) * c;
            value = y;
        }
    }
    mVertices.clear();
    for (int j = 0; j < length; ++j) {
        mVertices.push_back(static_cast<float>(j));
        // Maps -1 to 1 onto the drawing area with y upwards: at height 100 a level of 0 lands at
        // 0.5 * 80 + 10 = 50.
        mVertices.push_back((mCurve[static_cast<std::size_t>(j)] * 0.5f + 0.5f) * mAmplitude + mBottomMargin);
    }
    // Counts the curve's points, two floats each, and leaves out the zeros appended next.
    mVertexCount = length;
    mVertices.insert(mVertices.end(), kTrailingZeros, 0.0f);
    // Any blend that starts from sample and hold counts as fully random, while one that leads to
    // it counts by its share f. The render uses this to hide the curve and to place the point.
    mSampleAndHoldMix = typeA == kSampleAndHold ? 1.0f : typeB == kSampleAndHold ? f : 0.0f;
    mCurveDirty = false;
}

float LfoShapeScreen::PlaybackPosition() const
{
    // A feedback of exactly 0 is taken as not playing; the render leaves out the point in that
    // case.
    if (mPhaseFeedback == 0.0f)
        return 0.0f;
    // The curve was shifted by the phase, so the marker has to be shifted back to stay on it:
    // feedback 0.1 with phase 0.3 gives -0.2, wrapped to 0.8.
    const float p = mPhaseFeedback - mPhase;
    return p < 0.0f ? p + 1.0f : p;
}

void LfoShapeScreen::DisplayFadeCurve(bool on)
{
    mFadeDisplayOn = on;
    repaint();
    TriggerOpenGLRepaint();
}

juce::Colour LfoShapeScreen::MainColour() const
{
    // A disable colour with zero alpha counts as unset, and the foreground colour stays in use.
    return IsDisabledHere() && mDisableColour.getAlpha() != 0 ? mDisableColour : Foreground().GetColour();
}

std::vector<LfoShapeScreen::Uniform> LfoShapeScreen::TracerUniforms() const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float k = GetScale();
    // A negative width selects a quarter of the widget; other widths follow the scale.
    const float feedbackWidth = mFeedbackWidth < 0.0f ? w / 4.0f : mFeedbackWidth * k;
    const float glow = mDrawGlow ? 6.0f * k : 0.0f;
    const float x = PlaybackPosition() * w;
    // The point is drawn as an ellipse by the render method, so the shader's own feedback is
    // switched off for that type and its type number is sent as 0.
    const float withFeedback = mFeedbackType == kPoint ? 0.0f : 1.0f;
    const juce::Colour colour = MainColour();
    // The count tells the render whether to set one float or four, and the names have to match the
    // uniforms of the tracer shader.
    const auto one = [](const char* name, float value) { return Uniform{name, {value, 0.0f, 0.0f, 0.0f}, 1}; };
    const auto four = [](const char* name, juce::Colour c) {
        return Uniform{name, {c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha()}, 4};
    };
    return {one("time", mShaderTime),
            one("looped", 1.0f),
            one("thickness", 3.0f * k),
            one("glow_size", glow),
            one("fill_under_curve", 1.0f),
            one("alpha_fill", 1.0f),
            one("bipolar", mUnipolar ? 0.0f : 1.0f),
            four("color", colour),
            one("curve_feedback", withFeedback),
            one("fill_feedback", withFeedback),
            one("feedback_width", feedbackWidth),
            one("feedback_x0", x),
            one("feedback_x1", x),
            four("feedback_color", mFeedbackColour),
            one("feedback_type", static_cast<float>(mFeedbackType == kPoint ? 0 : mFeedbackType)),
            one("stereo", 0.0f),
            one("margin_bottom", (h - mAmplitude) * 0.5f)};
}

void LfoShapeScreen::ReadSettingValues()
{
    // One of the three values is live, chosen by mSetting, and the others fall back to their
    // defaults. With setting 2 the fade follows its parameter while smooth and key track show
    // their default values. Unbound roles give 0.
    const auto read = [this](Role role, int live) {
        const auto* controller = RoleController(role);
        if (controller == nullptr)
            return 0.0f;
        return mSetting == live ? controller->GetValue() : controller->GetDefaultValue();
    };
    mSmooth = read(kSmooth, 0);
    mKeyTrack = read(kKeyTrack, 1);
    mFade = read(kFade, 2);
}

void LfoShapeScreen::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto role = std::find(mRoleIds.begin(), mRoleIds.end(), static_cast<int>(id));
    // kNoParamId is tested as well, because an unbound role is also present in mRoleIds, as -1. If
    // one parameter serves two roles, the first of them gets the update.
    if (id == DeclarativeUI::kNoParamId || role == mRoleIds.end()) {
        if (mCurveDirty)
            TriggerOpenGLRepaint();
        return;
    }
    const auto which = static_cast<Role>(role - mRoleIds.begin());
    const float v = RoleValue(which);
    // Compares before storing, so a repeated value does not cost a new curve.
    const auto change = [this](auto& member, auto value) {
        if (member == value)
            return;
        member = value;
        mCurveDirty = true;
    };
    switch (which) {
    case kShape:
        // Stretches 0 to 1 over the list: with four waveforms 0.5 becomes 1.5, halfway between the
        // second and the third. A single waveform gives 0.
        change(mShapePosition, v * static_cast<float>(std::max(static_cast<int>(mWaveforms.size()) - 1, 0)));
        break;
    case kSymmetry:
        change(mSymmetry, v);
        break;
    // Nothing is drawn straight from these three; an edit shows up when Shape or Symmetry changes.
    case kShapeEdit:
    case kSymmetryEdit:
    case kKeyTrack:
        return;
    case kUnipolar:
        change(mUnipolar, v > 0.0f);
        break;
    case kPhase:
        change(mPhase, v);
        break;
    case kSetting:
        if (const auto* controller = RoleController(kSetting); controller != nullptr &&
                                                                controller->GetItemIndex() != mSetting) {
            mSetting = controller->GetItemIndex();
            // A new setting changes which value is live, so all three are read again, after
            // mSetting has been updated.
            ReadSettingValues();
            mCurveDirty = true;
        }
        break;
    case kSmooth:
        // While another setting is selected, the curve keeps the default smoothing and ignores
        // this parameter.
        if (mSetting == 0)
            change(mSmooth, v);
        break;
    case kFade:
        if (mSetting == 2 && mFade != v) {
            mFade = v;
            if (mFadeDisplayOn)
                TriggerOpenGLRepaint();
        }
        break;
    case kPhaseFeedback:
        if (mPhaseFeedback != v) {
            mPhaseFeedback = v;
            TriggerOpenGLRepaint();
        }
        break;
    case kValueFeedback:
        if (mValueFeedback != v) {
            mValueFeedback = v;
            // The reported value affects just the height of the point, and that only while sample
            // and hold takes part in the blend.
            if (mSampleAndHoldMix > 0.0f)
                TriggerOpenGLRepaint();
        }
        break;
    default:
        break;
    }
    if (mCurveDirty)
        TriggerOpenGLRepaint();
}

void LfoShapeScreen::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    mDragAnchor = e.position.roundToInt();
    e.source.enableUnboundedMouseMovement(true);
}

void LfoShapeScreen::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    const juce::Point<int> at = e.getPosition();
    // Makes the drag stick to its direction. A horizontal one turns vertical when |dy| exceeds
    // |dx| by more than 1, while a vertical one turns horizontal once |dx| exceeds |dy| by at
    // least 2.
    float bias = mHorizontalDrag ? -1.0f : 2.0f;
    if (!mHorizontalDrag && !mVerticalDrag) {
        // Nothing happens until the pointer has moved 16 pixels along one axis; x is tested first
        // and wins when both qualify.
        if (std::abs(at.x - mDragAnchor.x) > 15) {
            mHorizontalDrag = true;
            bias = -1.0f;
        } else if (std::abs(at.y - mDragAnchor.y) >= 16) {
            mVerticalDrag = true;
        } else {
            return;
        }
        // Restarting from here drops those first 16 pixels, so the value does not jump. Both
        // deltas are 0 in this event, and the bias alone keeps the direction just chosen.
        mDragAnchor = at;
    }
    const int dx = at.x - mDragAnchor.x;
    const int dy = mDragAnchor.y - at.y;
    const bool horizontal = static_cast<float>(std::abs(dx)) >= static_cast<float>(std::abs(dy)) + bias;
    mHorizontalDrag = horizontal;
    mVerticalDrag = !horizontal;
    const Role target = horizontal ? kSymmetryEdit : kShapeEdit;
    const float delta = static_cast<float>(horizontal ? dx : dy) / kPixelsPerUnit;
    // Skips the write when the pointer has not moved along the chosen axis.
    if (auto* controller = RoleController(target); controller != nullptr && delta != 0.0f)
        controller->SetValue(true, std::clamp(controller->GetValue() + delta, 0.0f, 1.0f));
    mDragAnchor = at;
}

void LfoShapeScreen::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    mHorizontalDrag = false;
    mVerticalDrag = false;
    // Normal movement returns before the pointer is sent back to where the press began.
    e.source.enableUnboundedMouseMovement(false);
    SetMouseScreenPosition(e, e.mouseDownPosition.roundToInt(), false);
}

void LfoShapeScreen::RenderOpenGLWithinParentContext()
{
    DeclarativeUI::OndrelContext* context = GetContext();
    if (context == nullptr)
        return;
    // Comes first because the vertices, their count and mSampleAndHoldMix are used below.
    if (mCurveDirty)
        ComputeCurve();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float k = GetScale();
    const juce::Colour colour = MainColour();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -10.0, 10.0);

    const juce::Colour border = Border().GetColour();
    // Draws the axis at 80% of the border's alpha: 255 becomes 204.
    const auto lineAlpha = static_cast<juce::uint8>(std::min(255L, std::lround(border.getAlpha() * 0.8)));
    const juce::Colour line = border.withAlpha(lineAlpha);
    glColor4f(line.getFloatRed(), line.getFloatGreen(), line.getFloatBlue(), line.getFloatAlpha());
    const float half = mLineThickness * 0.5f * k;
    // A unipolar curve has its axis 3 scaled pixels under its lowest level, a bipolar one at mid
    // height.
    const float y0 = mUnipolar ? mBottomMargin - 3.0f * k : h / 2.0f;
    glRectf(0.0f, y0 + half, w, y0 - half);

    const float p = PlaybackPosition();
    // With "draw-snh" off the curve disappears once the mix is 1; a partial blend is still traced.
    if (!(mSampleAndHoldMix == 1.0f && !mDrawSampleAndHold) && mVertexCount > 0) {
        context->UseShader("common/FunctionTracer");
        if (juce::OpenGLShaderProgram* program = context->GetCurrentShaderProgram()) {
            const SteadyClock::TimePoint now = mClock.Now();
            // The first frame has no predecessor and adds no time. Later frames add the seconds
            // since the last traced one, which moves the shader's animation on independently of
            // the frame rate.
            if (mLastFrame != SteadyClock::TimePoint{})
                mShaderTime += static_cast<float>(
                                   std::chrono::duration_cast<std::chrono::microseconds>(now - mLastFrame).count()) *
                               1e-6f;
            mLastFrame = now;
            const float glow = mDrawGlow ? 6.0f * k : 0.0f;
            // The margin covers the wider of line and glow, 6 pixels at scale 1 with the glow on.
            const int margin = static_cast<int>(std::ceil(std::max(3.0f * k, glow)));
            const std::vector<Uniform> uniforms = TracerUniforms();
            OpenGLGraphicalUtility::DrawSegments(
                mVertices.data(), mVertexCount, margin, {0.0f, 0.0f, w, h},
                [&uniforms](juce::OpenGLShaderProgram& shader) {
                    for (const Uniform& uniform : uniforms) {
                        if (uniform.count == 4)
                            shader.setUniform(uniform.name, uniform.values[0], uniform.values[1], uniform.values[2],
                                              uniform.values[3]);
                        else
                            shader.setUniform(uniform.name, uniform.values[0]);
                    }
                },
                *program);
        }
        // The point and the wedge below must not be drawn with the tracer still selected.
        context->UseShader("common/Default");
    }
    if (mPhaseFeedback != 0.0f && mFeedbackType == kPoint && !mCurve.empty()) {
        const float x = p * w;
        float y = 0.0f;
        if (mSampleAndHoldMix == 0.0f) {
            const auto length = static_cast<int>(mCurve.size());
            // At the right edge x can equal the length, and the remainder brings it back to column
            // 0.
            const int i = static_cast<int>(std::floor(x)) % length;
            const int next = (i + 1) % length;
            const float t = x - std::floor(x);
            const float value = mCurve[static_cast<std::size_t>(i)] * (1.0f - t) + mCurve[static_cast<std::size_t>(next)] * t;
            // Same mapping as in ComputeCurve, so the point sits on the curve.
            y = (value * 0.5f + 0.5f) * mAmplitude + mBottomMargin;
        } else if (mUnipolar) {
            y = (2.0f * mValueFeedback - 1.0f) * mAmplitude + mBottomMargin;
        } else {
            // With sample and hold the height comes from the reported value, not from the drawn
            // curve. At height 100 the values 0, 0.5 and 1 give 10, 50 and 90.
            y = ((2.0f * mValueFeedback - 1.0f) * mAmplitude + h) * 0.5f;
        }
        const float r = mFeedbackPointRadius * h;
        OpenGLGraphicalUtility::DrawEllipse(colour, {x, y}, r, r);
    }
    if (mFadeDisplayOn) {
        glColor4f(mFadeColour.getFloatRed(), mFadeColour.getFloatGreen(), mFadeColour.getFloatBlue(),
                  mFadeColour.getFloatAlpha());
        glBegin(GL_QUADS);
        // Covers the area to the right of a line from the bottom left corner to the top at mFade *
        // w. A fade of 0 fills the whole widget, and 1 leaves the triangle under the diagonal.
        // Being last, it lies over the curve and the point.
        glVertex2f(0.0f, 0.0f);
        glVertex2f(mFade * w, h);
        glVertex2f(w, h);
        glVertex2f(w, 0.0f);
        glEnd();
    }
}

} // namespace Ondrel::JuceOndrelLib
