/*
 * Shows an envelope read from a positional list of parameters and lets the pointer drag its
 * handles. The parameters are the source of truth: ReadAll rebuilds stage times and points from
 * them after a model change, a layout or a drag step. A press finds the nearest handle and begins
 * edits on its parameters, a drag writes values computed from those held at the press, and the
 * release ends the same edits. Handle numbers, point indices and list positions are separate
 * numberings, tied together by the Handles table.
 */
#include "widgets/envelopes/EnvelopeEditor.h"

#include "colours/AColour.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// The view window in envelope units: four stages of at most 1 and the plateau fit across.
constexpr float kViewLeft = -0.05f;
// The right edge lies at 4.24; with times up to 1 the longest envelope ends at 4 * 1 + 0.2 = 4.2.
constexpr float kViewWidth = 4.29f;
constexpr float kViewTop = 1.03f;
constexpr float kViewHeight = 1.06f;
// Equals 0.1 squared in envelope units, which is about 9 percent of the view height but only 2
// percent of its width.
constexpr float kTakeRadiusSquared = 0.01f;

// The order is that of the parameter list. ReadAll also relies on time k sitting at 2k - 1 and
// level k at 2k for stages 1 to 3.
enum Position { kStartLevel, kTime1, kLevel1, kTime2, kLevel2, kTime3, kLevel3, kReleaseTime, kEndLevel, kAltRelease, kMode };

} // namespace

const std::array<EnvelopeEditor::Handle, 5>& EnvelopeEditor::Handles()
{
    // P4 has no entry because PlaceX derives it from P3. mouseDown uses the index returned by
    // Nearest directly in this table, so both must keep the same order.
    static const std::array<Handle, 5> handles{{{0, -1, kStartLevel},
                                                {1, kTime1, kLevel1},
                                                {2, kTime2, kLevel2},
                                                {3, kTime3, kLevel3},
                                                {5, kReleaseTime, kEndLevel}}};
    return handles;
}

EnvelopeEditor::EnvelopeEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this)
{
    // A role the list does not hold reads 0 and is never written.
    mRoleIds.fill(DeclarativeUI::kNoParamId);
    // Surplus ids are ignored. With nine ids, the alternative release and the mode stay unset, so
    // the mode reads 0 and the ordinary release time applies.
    std::copy_n(ids.begin(), std::min<std::size_t>(ids.size(), kRoleCount), mRoleIds.begin());
}

std::unique_ptr<EnvelopeEditor> EnvelopeEditor::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    bool locked = false;
    if (const auto* attribute = XMLUtils::GetAttribute("y5-locked", node, style))
        locked = xml_tools::GetBoolAttributeValue(std::string_view(attribute->value(), attribute->value_size()),
                                                  node->name(), "y5-locked");
    juce::Colour line(0x00000000);
    if (const auto* attribute = XMLUtils::GetAttribute("line-color", node, style))
        line = AColour::GetColourFromAttribute(attribute, shared);
    auto editor = std::make_unique<EnvelopeEditor>(name, shared.mGenerator, record.paramIds);
    editor->mY5Locked = locked;
    editor->mLineColour = line;
    editor->mDrag.ReadPrecisions(node, style);
    editor->ReadAll();
    DeclarativeUI::AttachComponent(editor.get(), editor.get(), shared.mParamTooltipRegistry, record);
    return editor;
}

float EnvelopeEditor::Read(int position)
{
    const ParamId id = mRoleIds[static_cast<std::size_t>(position)];
    return id != DeclarativeUI::kNoParamId ? GetParameterController(id).GetValue() : 0.0f;
}

void EnvelopeEditor::Write(int position, float value)
{
    if (const ParamId id = mRoleIds[static_cast<std::size_t>(position)]; id != DeclarativeUI::kNoParamId)
        SetParamIdValue(id, false, value);
}

void EnvelopeEditor::Gesture(int position, bool begin)
{
    // P0 has no time, so its -1 is accepted here; Write has no such test, and mouseDrag checks the
    // time position itself.
    if (position < 0)
        return;
    const ParamId id = mRoleIds[static_cast<std::size_t>(position)];
    if (id == DeclarativeUI::kNoParamId)
        return;
    if (begin)
        GetParameterController(id).BeginEdit();
    else
        GetParameterController(id).EndEdit();
}

void EnvelopeEditor::PlaceX()
{
    mPoints[0].x = 0.0f;
    mPoints[1].x = mStageTimes[0];
    mPoints[2].x = mPoints[1].x + mStageTimes[1];
    mPoints[3].x = mPoints[2].x + mStageTimes[2];
    // P4 copies the level of P3, so that level must be read before PlaceX runs. Stage times 0.5,
    // 0.25, 1 and 0.5 put the points at x = 0, 0.5, 0.75, 1.75, 1.95 and 2.45.
    mPoints[4] = {mPoints[3].x + kSustainWidth, mPoints[3].y};
    mPoints[5].x = mPoints[4].x + mStageTimes[3];
}

void EnvelopeEditor::ReadAll()
{
    mPoints[0].y = Read(kStartLevel);
    for (int k = 1; k <= 3; ++k) {
        mStageTimes[static_cast<std::size_t>(k - 1)] = Read(2 * k - 1);
        mPoints[static_cast<std::size_t>(k)].y = Read(2 * k);
    }
    mReleaseMode = static_cast<int>(Read(kMode));
    mStageTimes[3] = Read(mReleaseMode == 0 ? kReleaseTime : kAltRelease);
    mPoints[5].y = Read(kEndLevel);
    PlaceX();
}

// The id is ignored because one stage time shifts the points after it as well, so everything is
// read again.
void EnvelopeEditor::UpdateViewFromModel(ParamId)
{
    ReadAll();
    repaint();
}

void EnvelopeEditor::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mPointSize = static_cast<int>(static_cast<float>(getHeight()) * 0.05f);
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

juce::Point<int> EnvelopeEditor::ToPixels(juce::Point<float> p) const
{
    const float w = static_cast<float>(getWidth() - 1), h = static_cast<float>(getHeight() - 1);
    // Adding 0.5 before the truncating cast rounds positive results to the nearest pixel. At a
    // width of 430, x = 0 gives 0.05 * 429 / 4.29 + 0.5 = 5.5, hence pixel 5. Levels grow upwards,
    // so y is flipped.
    return {static_cast<int>((p.x - kViewLeft) * w / kViewWidth + 0.5f), static_cast<int>((kViewTop - p.y) * h / kViewHeight + 0.5f)};
}

juce::Point<float> EnvelopeEditor::FromMouse(juce::Point<float> mouse) const
{
    return {kViewLeft + kViewWidth * mouse.x / static_cast<float>(std::max(1, getWidth())),
            kViewTop - kViewHeight * mouse.y / static_cast<float>(std::max(1, getHeight()))};
}

void EnvelopeEditor::PaintContent(juce::Graphics& g)
{
    const float h = static_cast<float>(getHeight()), w = static_cast<float>(getWidth());
    std::array<juce::Point<float>, 6> px;
    for (std::size_t k = 0; k < px.size(); ++k)
        px[k] = ToPixels(mPoints[k]).toFloat();
    // The release bends towards a control point 30 percent along and 92 percent of the way to the
    // end level, so it changes fast at first and then levels off. From (100, 20) to (200, 120) the
    // control is (130, 112). P4 is not on the drawn path.
    const juce::Point<float> control(px[3].x + 0.3f * std::abs(px[5].x - px[3].x), px[3].y + 0.92f * (px[5].y - px[3].y));
    const auto trace = [&](juce::Path& path) {
        path.lineTo(px[1]);
        path.lineTo(px[2]);
        path.lineTo(px[3]);
        path.quadraticTo(control, px[5]);
    };
    juce::Path curve;
    curve.startNewSubPath(px[0]);
    trace(curve);
    juce::Path fill;
    fill.startNewSubPath(0.0f, h);
    fill.lineTo(0.0f, px[0].y);
    fill.lineTo(px[0]);
    trace(fill);
    fill.lineTo(w, px[5].y);
    fill.lineTo(w, h);
    fill.closeSubPath();
    ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(g, curve, mLineColour, juce::PathStrokeType(0.007f * h), 0.03f * h);
    g.setGradientFill(juce::ColourGradient(mLineColour.withAlpha(static_cast<juce::uint8>(0x21)), 0.0f, 0.0f,
                                           mLineColour.withAlpha(static_cast<juce::uint8>(0)), 0.0f, h, false));
    g.fillPath(fill);
    const float size = static_cast<float>(mPointSize);
    for (const Handle& handle : Handles()) {
        const juce::Point<int> p = ToPixels(mPoints[static_cast<std::size_t>(handle.point)]);
        const float x = static_cast<float>(p.x - mPointSize / 2), y = static_cast<float>(p.y - mPointSize / 2);
        g.setColour(mLineColour);
        g.drawEllipse(x, y, size, size, 0.005f * h);
        g.setColour(mLineColour.withAlpha(static_cast<juce::uint8>(0x80)));
        g.fillEllipse(x + 1.0f, y + 1.0f, size - 2.0f, size - 2.0f);
    }
}

const EnvelopeEditor::Handle* EnvelopeEditor::DraggedHandle() const
{
    // Uses the numbering mouseDown stores: P0 to P3 become 1 to 4 and P5 stays 5, so kNoPoint
    // matches no entry.
    for (const Handle& handle : Handles())
        if ((handle.point == 5 ? 5 : handle.point + 1) == mDraggedPoint)
            return &handle;
    return nullptr;
}

void EnvelopeEditor::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    const juce::Point<float> v = FromMouse(e.position);
    std::vector<juce::Point<float>> handles;
    for (const Handle& handle : Handles())
        handles.push_back(mPoints[static_cast<std::size_t>(handle.point)]);
    const int taken = PaintedHandleDrag::Nearest(v, handles, kTakeRadiusSquared);
    if (taken < 0) {
        mDraggedPoint = kNoPoint;
    } else {
        const Handle* nearest = &Handles()[static_cast<std::size_t>(taken)];
        mDraggedPoint = nearest->point == 5 ? 5 : nearest->point + 1;
        Gesture(nearest->time, true);
        Gesture(nearest->level, true);
        // P1 to P3 use slots 0 to 2, and P5 uses slot 3, the release.
        mPressTime = nearest->point == 0 ? 0.0f : mStageTimes[static_cast<std::size_t>(nearest->point == 5 ? 3 : nearest->point - 1)];
        mPressLevel = mPoints[static_cast<std::size_t>(nearest->point)].y;
        mDrag.Press(v, e.mods);
        repaint();
    }
    SmartComponent::mouseDown(e);
}

void EnvelopeEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (const Handle* handle = DraggedHandle()) {
        const juce::Point<float> d = mDrag.Offset(FromMouse(e.position));
        // Starting from the press value keeps clamping from piling up: a time of 0.9 moved by 0.3
        // stops at 1, and once the offset shrinks to 0.05 it is 0.95.
        const float time = std::clamp(mPressTime + d.x, 0.0f, 1.0f);
        const float level = std::clamp(mPressLevel + d.y, 0.0f, 1.0f);
        if (handle->time >= 0)
            Write(handle->time, time);
        // A locked end level is written back as it was at the press, so P5 then moves sideways
        // only.
        Write(handle->level, handle->point == 5 && mY5Locked ? mPressLevel : level);
        ReadAll();
        repaint();
    }
    SmartComponent::mouseDrag(e);
}

void EnvelopeEditor::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    mDrag.Release();
    // The handle is looked up before mDraggedPoint is cleared, or the edits would stay open.
    if (const Handle* handle = DraggedHandle()) {
        Gesture(handle->time, false);
        Gesture(handle->level, false);
        mDraggedPoint = kNoPoint;
    }
    SmartComponent::mouseUp(e);
}

} // namespace Ondrel::JuceOndrelLib
