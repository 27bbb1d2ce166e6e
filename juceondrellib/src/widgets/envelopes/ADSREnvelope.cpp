/*
 * Builds the envelope editor from its XML node and runs its state outside drawing and parameter
 * mapping. Create reads the attributes, constructs the component with its parameters bound by
 * role, then fills in the remaining settings; UpdateAfterChildrenLoading must follow, because it
 * creates the bend handles, turns on OpenGL if needed and sets the first status. From then on
 * SetStatus drives what shows, what takes the mouse and which envelope reports its last point. The
 * role numbers index the parameter ids, the values and the role names alike, so these must stay in
 * one order.
 */
#include "widgets/envelopes/ADSREnvelope.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// The base class takes the parameter list in the constructor's initialiser list, before any body
// can run, so the generator has to be put into it within that expression.
DeclarativeUI::ParamAttributesWithExpectedNames WithGenerator(DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                                                              DeclarativeUI::IParameterControllerGenerator* generator)
{
    params.generator = generator;
    return std::move(params);
}

// Gives the number that the snapshot later passes on as the feedback type. Text that matches no
// known type throws, so a misspelled type stops the creation instead of silently falling back to
// software drawing.
int FeedbackTypeOf(const std::string& text)
{
    if (text.empty())
        return ADSREnvelope::kNoFeedback;
    if (text == "smooth-scanner")
        return 0;
    if (text == "hard-scanner")
        return 1;
    if (text == "vertical-bar")
        return 2;
    throw Ondrel::CException("[ADSR] Unknown feedback type " + text, __FILE__, __LINE__);
}

// A grid count: 0 keeps one division; more than the eight-bit line counter holds is limited.
int GridCount(unsigned value)
{
    // Drawing divides the widget's size by this count, so 0 must not get through.
    if (value == 0)
        return 1;
    return static_cast<int>(std::min<unsigned>(value, ADSREnvelope::kMaxGridDivisions));
}

} // namespace

// The position of a name is its Role value: "peak" is entry 8 and kPeak is 8. Insert a new role at
// the same place in both lists, or parameters get bound to the wrong role.
const std::vector<std::string>& ADSREnvelope::RoleNames()
{
    static const std::vector<std::string> names = {
        "attack", "decay", "sustain", "release", "delay", "att_curve", "dec_curve", "rel_curve", "peak",
        "initialPeak", "releaseLevel", "feedback_current_phase", "feedback_phase_position", "edited_point",
        "amplitudeStart", "feedback_value"};
    return names;
}

// Attack, decay, sustain and release must be bound; the other roles are optional and decide which
// points exist for the user. Settings from the XML are not known yet here, so nothing in this body
// may depend on them.
ADSREnvelope::ADSREnvelope(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           DeclarativeUI::ParamAttributesWithExpectedNames&& params, bool shiftDragEnable)
    : SmartComponent(name), IViewControlledWithParamList(WithGenerator(std::move(params), generator), this),
      mShiftDragEnable(shiftDragEnable)
{
    using namespace DeclarativeUI;
    for (const int role : {kAttack, kDecay, kSustain, kRelease})
        CheckRequiredParam(name, role);
    // Both would place the same feedback point, one by its level and the other by its share of the
    // phase.
    if (Bound(kFeedbackPhasePosition) && Bound(kFeedbackValue))
        throw Ondrel::CException("(" + name + ") can't use both feedback_value and feedback_phase_position", __FILE__,
                                 __LINE__);
    // The sender counts envelopes from 0 while mIndex counts from 1: a call with n = 0 reaches the
    // envelope whose index is 1. The index is compared at call time, so Create can assign it after
    // this registration.
    RegisterSlot("adsrenvelope_status", e_void_int_int, std::function<void(int, int)>([this](int n, int s) {
                     if (mIndex == n + 1)
                         SetStatus(s);
                 }));
    // Must exist before the first EmitLastPtPosition, which dereferences it without a check.
    MakeOwnedSignal(mSendLastPtPosition, *this, "SendLastPtPosition", e_void_double);
    // With several envelopes stacked, just a highlighted or edited one that is visible answers;
    // the others stay silent.
    RegisterSlot("LastPtPositionAsked", e_void_void, std::function<void()>([this] {
                     if ((mStatus == 2 || mStatus == 3) && isVisible())
                         EmitLastPtPosition();
                 }));
    // Starts from each point's current look and replaces the dot's colour and size, so that
    // changes made to a single point, such as the sustain image, survive.
    RegisterSlot("SetPointInnerDotColor", e_void_string, std::function<void(const std::string&)>([this](const std::string& hex) {
                     const juce::Colour colour = ParseColourText(hex);
                     for (auto& point : mPoints) {
                         DraggablePoint::Look look = point->GetLook();
                         look.dotColour = colour;
                         look.dotSize = pointLook.dotSize;
                         point->ApplyLook(look);
                         point->repaint();
                     }
                 }));
    mHasDelay = Bound(kDelay);
    // The start level needs a delay stage: without a bound delay the amplitudeStart parameter is
    // ignored and point 0 stays hidden.
    mHasAmplitudeStart = mHasDelay && Bound(kAmplitudeStart);
    // FLT_MAX marks a value that has not been read yet; the drawing code treats it as 0.
    mValues.fill(FLT_MAX);
    // mPoints owns the points, the component merely lists them as children. addChildComponent
    // leaves them hidden, so visibility is chosen afterwards.
    for (int i = 0; i < 5; ++i) {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(i), this, i, juce::Point<int>(0, 0), 26);
        addChildComponent(point.get());
        mPoints[static_cast<std::size_t>(i)] = std::move(point);
    }
    for (int i = 2; i < 5; ++i)
        GetPoint(i).setVisible(true);
    GetPoint(1).setVisible(mHasDelay || Bound(kInitialPeak));
    GetPoint(0).setVisible(mHasAmplitudeStart);
    GetPoint(0).setEnabled(mHasAmplitudeStart);
    // TraceCurve casts this value to an int and compares phases as whole numbers, which a
    // continuous parameter could not provide.
    if (Bound(kFeedbackPhase) && !GetParameterController(IdOf(kFeedbackPhase)).IsDiscrete())
        throw Ondrel::CException("[ADSR] Feedback Current Phase must be discrete", __FILE__, __LINE__);
}

ADSREnvelope::~ADSREnvelope()
{
    // The slots capture this and use the points and segments, so the connections have to end while
    // those members still exist.
    EndSlotConnections();
}

// Reads the node and its predefined style into a new envelope. The result is not ready for use
// until UpdateAfterChildrenLoading has run: the feedback type, for instance, is just stored here
// and takes effect there.
std::unique_ptr<ADSREnvelope> ADSREnvelope::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    const auto flag = [&](const char* attributeName, bool fallback) {
        const auto* attribute = XMLUtils::GetAttribute(attributeName, node, style);
        return attribute != nullptr ? XMLUtils::ReadBoolAttribute(attribute, attributeName, shared) : fallback;
    };
    const auto number = [&](const char* attributeName, float fallback) {
        return XMLUtils::GetAttribute<float>(attributeName, node, style, constants, fallback, kFloatMax);
    };
    const auto colour = [&](const char* attributeName, juce::Colour fallback) {
        const auto* attribute = XMLUtils::GetAttribute(attributeName, node, style);
        return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, shared) : fallback;
    };

    // Without the attribute the index is -1, which no status message counting from 0 can match.
    // The text is evaluated as an arithmetic expression and its fraction cut off.
    int index = -1;
    if (const auto* attribute = XMLUtils::GetAttribute("index", node, style))
        index = static_cast<int>(ArithmeticExpression(std::string(attribute->value(), attribute->value_size()))
                                     .Evaluate(constants));
    const std::string sustainStyle = XMLUtils::GetAttributeString(shared, "sustain-style", node, style, "none");
    // Any text other than "img" or "line" means no sustain style, without an error.
    const SustainStyle styleValue =
        sustainStyle == "img" ? SustainStyle::kImage : (sustainStyle == "line" ? SustainStyle::kLine : SustainStyle::kNone);
    // The size counts for the line style alone; with the other styles it is 0 even if the
    // attribute is present.
    const float sustainSize = styleValue == SustainStyle::kLine ? number("sustain-size", 1.0f) : 0.0f;
    const bool usingRates = flag("using-rates", false);
    const bool linearTime = flag("linear-time", true);
    const bool shiftDrag = flag("shift-drag-enable", false);
    const bool drawGlow = flag("draw-glow", true);
    const bool fillBelow = flag("fill-below", true);
    const bool prettyAlpha = flag("pretty-alpha", false);
    const bool bipolar = flag("bipolar", false);
    const float lineThickness = number("line-thickness", 4.0f);
    const float prettyAlphaAmount = number("pretty-alpha-amount", 0.3f);

    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    DeclarativeUI::ParamAttributesWithExpectedNames params{RoleNames(), record.paramNames, record.paramIds,
                                                           shared.mGenerator};
    auto envelope = std::make_unique<ADSREnvelope>(name, shared.mGenerator, std::move(params), shiftDrag);
    ADSREnvelope& e = *envelope;
    e.mIndex = index;
    e.mSustainStyle = styleValue;
    e.mSustainSize = sustainSize;
    e.mUsingRates = usingRates;
    e.mLinearTime = linearTime;
    e.mDrawGlow = drawGlow;
    e.mFillBelow = fillBelow;
    e.mPrettyAlpha = prettyAlpha;
    e.mBipolar = bipolar;
    e.mLineThickness = lineThickness;
    e.mPrettyAlphaAmount = prettyAlphaAmount;
    DraggablePoint::ReadAttributes(e, node, shared);

    // The fallback is the member's present value, so a missing attribute keeps the default from
    // the class definition.
    e.mDefaultColour = colour("default-color", e.mDefaultColour);
    e.mHighlightColour = colour("hl-color", e.mHighlightColour);
    // A missing attribute leaves the bend at 0, which draws straight pieces, rather than at 10.
    if (XMLUtils::GetAttribute("fake-decay-release-curve", node, style) != nullptr)
        e.mFakeDecayReleaseCurve = number("fake-decay-release-curve", 10.0f);
    e.mFakeReleaseCurve = number("fake-release-curve", 0.0f);
    // Has to be read before the two point sizes below, whose fallbacks multiply by it: a scale of
    // 0.5 gives 12.8 for the feedback point and 32 for the point size. The text is parsed as a
    // plain number, without the named constants.
    if (const auto* scale = XMLUtils::GetAttribute("widgets-scale", node, style))
        e.mWidgetsScale = std::strtof(scale->value(), nullptr);
    e.mAllowCurveEdition = flag("allow-curve-edition", false);
    e.mGridColour = colour("grid-color", e.mGridColour);
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // The negative value is raised to 0 before the cast; otherwise -3 would turn into a huge
    // unsigned number and yield 254 divisions instead of 1.
    e.mHorizontalGrid = GridCount(static_cast<unsigned>(
        std::max(0, XMLUtils::GetAttribute<int>("horizontal-grid", node, style, constants, 1, kIntMax))));
    e.mVerticalGrid = GridCount(static_cast<unsigned>(
        std::max(0, XMLUtils::GetAttribute<int>("vertical-grid", node, style, constants, 1, kIntMax))));
    e.mSegmentPointColour = colour("seg-pt-color", e.mSegmentPointColour);
    e.mFeedbackColour = colour("feedback-color", e.mFeedbackColour);
    // A negative width is kept as a marker: RefreshRenderSnapshot replaces it with a quarter of
    // the widget's width.
    e.mFeedbackWidth = number("feedback-width", -1.0f);
    e.mFeedbackPointSize = number("feedback-point-size", e.mWidgetsScale * 25.6f);
    e.mPointSize = number("point-size", e.mWidgetsScale * 64.0f);
    e.mFeedbackType = FeedbackTypeOf(XMLUtils::GetAttributeString(shared, "feedback-type", node, style, ""));
    return envelope;
}

// Registers this one slot when it is asked for by name and leaves other names to the base class.
bool ADSREnvelope::RegisterSlotImpl(const std::string& name)
{
    if (name != "SetSegmentPointColor")
        return SmartComponent::RegisterSlotImpl(name);
    RegisterSlot("SetSegmentPointColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& hex) {
                     const juce::Colour colour = ParseColourText(hex);
                     // Entries stay null for segments that were not created, either because curve
                     // editing is off or because the curve parameter is unbound.
                     for (BendableSegment* segment : mSegments)
                         if (segment != nullptr) {
                             segment->mColour = colour;
                             segment->repaint();
                         }
                     repaint();
                 }));
    return true;
}

// Reads hexadecimal text as ARGB, so the alpha comes first: "FF6551D0" is opaque, while "6551D0"
// has alpha 0 and is invisible. Text that is no number, or too large for one, gives transparent
// white instead of an exception reaching the signal's sender.
juce::Colour ADSREnvelope::ParseColourText(const std::string& text) const
{
    try {
        return juce::Colour(static_cast<juce::uint32>(std::stoul(text, nullptr, 16) & 0xFFFFFFFFul));
    } catch (const std::exception&) {
        return juce::Colour(0x00FFFFFF);
    }
}

void ADSREnvelope::UpdateAfterChildrenLoading()
{
    for (auto& point : mPoints)
        point->ApplyLook(pointLook);
    // Must come after the common look has been applied, which would overwrite the image flag of
    // the sustain point.
    if (mSustainStyle == SustainStyle::kImage && !GetPoint(3).GetLook().displayImage)
        GetPoint(3).SetDisplayImage(true);
    if (mAllowCurveEdition) {
        // Transparent white stands for "not set", in which case the handles take the points'
        // colour.
        if (mSegmentPointColour == juce::Colour(0x00FFFFFF))
            mSegmentPointColour = pointLook.colour;
        for (int i = 0; i < 3; ++i) {
            // Relies on the three curve roles being consecutive: i = 2 gives kReleaseCurve.
            if (!Bound(kAttackCurve + i))
                continue;
            auto segment = std::make_unique<BendableSegment>(getName().toStdString() + " Segments " + std::to_string(i),
                                                             this, i);
            segment->setVisible(true);
            addChildComponent(segment.get());
            segment->setSize(50, 50);
            segment->mColour = mSegmentPointColour;
            segment->mArrowsOnHoverOnly = true;
            segment->repaint();
            // A non-owning pointer, taken before the move below hands the segment to the child
            // list.
            mSegments[static_cast<std::size_t>(i)] = segment.get();
            AddSmartChild(std::move(segment));
        }
    }
    // Comes before SetStatus, since MarkDirty looks at the feedback type to decide whether a
    // snapshot is needed.
    SetFeedbackType(mFeedbackType);
    // The reference for scaling: software drawing multiplies line and dot sizes by the current
    // height over this one.
    mHeightAtLoad = getHeight();
    SetStatus(3);
    LayoutChildren();
}

// Switches the envelope between its roles in a stack. Values outside 0 to 3 leave the stacking
// order alone, and anything but 3 hides and disables the points.
void ADSREnvelope::SetStatus(int status)
{
    mStatus = status;
    if (status == 0)
        toBack();
    else if (status >= 1 && status <= 3)
        toFront(false);
    if (status == 3 && isVisible())
        EmitLastPtPosition();
    for (auto& point : mPoints) {
        point->setVisible(status == 3);
        point->setEnabled(status == 3);
    }
    if (!mHasAmplitudeStart)
        GetPoint(0).setVisible(false);
    if (!mHasDelay)
        GetPoint(1).setVisible(false);
    // The bend handles belong to the edited envelope only, like its points.
    for (BendableSegment* segment : mSegments)
        if (segment != nullptr)
            segment->setVisible(status == 3);
    MarkDirty();
    repaint();
}

// The type is stored first because MarkDirty reads it: a real type builds a snapshot at once,
// kNoFeedback just sets the flag.
void ADSREnvelope::SetFeedbackType(int type)
{
    mFeedbackType = type;
    mUsesOpenGL = type != kNoFeedback;
    MarkDirty();
}

// The right edge of the last point as a share of the parent's width: x = 374 with a 26 wide point
// in an 800 wide parent gives 0.5. Before there is a usable layout it answers 0.3.
double ADSREnvelope::LastPointShare() const
{
    const DraggablePoint& last = *mPoints[4];
    const juce::Component* parent = getParentComponent();
    if (last.getX() <= 0 || parent == nullptr || parent->getWidth() <= 0)
        return 0.3;
    return static_cast<double>(last.getX() + last.getWidth()) / static_cast<double>(parent->getWidth());
}

void ADSREnvelope::EmitLastPtPosition()
{
    (*mSendLastPtPosition)(LastPointShare());
}

// 0 means there is nothing to zoom to: the envelope is neither highlighted nor edited, is hidden,
// or its last point has not been placed.
float ADSREnvelope::GetAutoZoomRatio()
{
    if ((mStatus != 2 && mStatus != 3) || !isVisible() || mPoints[4]->getX() <= 0)
        return 0.0f;
    return static_cast<float>(LastPointShare());
}

// Point 0 is never handed out; for it and for any index outside 1 to 4 the result is null, which
// callers must check.
DraggablePoint* ADSREnvelope::GetDraggedPoint(int index)
{
    return index >= 1 && index <= 4 ? mPoints[static_cast<std::size_t>(index)].get() : nullptr;
}

// Claims the mouse over the rectangles of points and handles alone. Everywhere else, and in any
// status but edited, the click falls through to whatever lies behind, which is what lets stacked
// envelopes share one area.
bool ADSREnvelope::hitTest(int x, int y)
{
    if (mStatus != 3)
        return false;
    for (const auto& point : mPoints)
        if (point->getBounds().contains(x, y))
            return true;
    if (mAllowCurveEdition)
        for (const BendableSegment* segment : mSegments)
            if (segment != nullptr && segment->getBounds().contains(x, y))
                return true;
    return false;
}

// Built once, on the first call, and shared by all instances, so it must hold nothing that belongs
// to a single envelope.
const AttributesMap& ADSREnvelope::GetAttributesMap() const
{

    static const AttributesMap map = [&base = SmartComponent::GetAttributesMap()] {
        AttributesMap m("adsrenvelope", base);
        // The group number is only stored: it changes nothing drawn.
        m.DefAccessors("index", [](const ADSREnvelope& e) { return e.mIndex; },
                       [](ADSREnvelope& e, int index) { e.mIndex = index; }, 0);
        m.DefReadWrite("sustain-style", &ADSREnvelope::mSustainStyle, SustainStyle::kNone);
        m.DefReadWrite("sustain-size", &ADSREnvelope::mSustainSize, 0.0f);
        m.DefReadWrite("using-rates", &ADSREnvelope::mUsingRates, false);
        m.DefReadWrite("linear-time", &ADSREnvelope::mLinearTime, true);
        m.DefReadWrite("default-color", &ADSREnvelope::mDefaultColour, juce::Colour(0x4C6551D0));
        m.DefReadWrite("hl-color", &ADSREnvelope::mHighlightColour, juce::Colour(0x0000A8FF));
        m.DefReadWrite("draw-glow", &ADSREnvelope::mDrawGlow, true);
        m.DefReadWrite("shift-drag-enable", &ADSREnvelope::mShiftDragEnable, false);
        return m;
    }();
    return map;
}

} // namespace Ondrel::JuceOndrelLib
