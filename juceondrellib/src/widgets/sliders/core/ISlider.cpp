#include "ISlider.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "stlutils/float_to_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamDisplayInfo;

namespace {

// y rounded to the decimals of precision (-1: chosen from the magnitude), through its text.
float RoundToPrecision(float y, int precision)
{
    const std::string text = stlutils::float_to_string(y, precision);
    try {
        return std::stof(text);
    } catch (const std::exception&) {
        return y; // out of the float range: nothing to round
    }
}

int AutomaticDecimals(float y)
{
    const float magnitude = std::fabs(y);
    if (magnitude < 0.0005f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

int ItemIndex(int count, float displayValue)
{
    return std::clamp(static_cast<int>(std::floor(static_cast<float>(count) * displayValue)), 0, count - 1);
}

} // namespace

ISlider::ISlider(const std::string& name, const ISliderAttribute& attribute,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this), ISliderAttribute(attribute)
{
    mTooltipEnabled = true;
    mClickOnMouseDown = true;
    // A slider built without a parameter (the single id -1) has nothing to read yet.
    if (!GetEntries().empty() && GetEntries().front().controller != nullptr) {
        if (!mHasOwnMapping)
            mMapping = GetParameterController(GetMainParamId()).GetMapping();
        mGuiOldValueNormalized = GetDisplayValue(GetMainParamId());
        mFineTuneRemainder = FineTuneRemainder(mMapping.PositionToValue(mGuiOldValueNormalized), mMapping);
    }
    Init();
    ApplyXmlPrecisions();
    mResetTimer.SetDuration(mAutomaticResetMs != -1 ? mAutomaticResetMs : 0);
}

ISlider::~ISlider()
{
    // The slots use this slider's members: no signal may reach them from now on.
    EndSlotConnections();
    mResetTimer.stopTimer();
    mHoverTimer.stopTimer();
}

void ISlider::Init()
{
    using namespace DeclarativeUI;
    mValueScaledChanged = std::make_unique<NamedSignal<void(double, double)>>();
    mMouseWheelMove = std::make_unique<NamedSignal<void(int)>>();
    RegisterSignal("ValueScaledChanged", e_void_double_double, mValueScaledChanged.get());
    RegisterSignal("MouseWheelMove", e_void_int, mMouseWheelMove.get());
    RegisterSlot("SetParamIdxToPaint", e_void_int,
                 std::function<void(int)>([this](int index) { SetMainParamIndex(static_cast<std::size_t>(index)); }));
    RegisterSlot("DisableWheel", e_void_int, std::function<void(int)>([this](int value) {
                     mUseWheel = value <= 0;
                     mWheelDragOffset = 0.0f;
                     if (value <= 0)
                         mDragParamId = kNoParamId;
                 }));
    RegisterSlot("SetSliderTooltip", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) { mTooltipTemplate = text; }));
    RegisterSlot("Reverse", e_void_int, std::function<void(int)>([this](int value) { mReverse = value > 0; }));
}

void ISlider::ApplyXmlPrecisions()
{
    if (mMappingPrecision != -1)
        mMapping.SetPrecision(mMappingPrecision);
    if (mMappingPrecision != -1 || mFineTunePrecision != -1)
        mMapping.SetFineTunePrecision(mFineTunePrecision != -1 ? mFineTunePrecision : mMappingPrecision);
}

void ISlider::LogHandlerFailure(const char* where, const char* what) const noexcept
{
    try {
        OLOG("gui", CLog::kError, "Slider ", getName().toStdString(), ": ", where, " failed: ", what);
    } catch (...) {
        // Nothing more can be done without risking the host.
    }
}

// --- ids, values and mappings ---------------------------------------------------

ISlider::ParamId ISlider::GetMainParamId() const
{
    return GetParamIdFromIdx(static_cast<int>(std::min<std::size_t>(mMainParamIndex, INT32_MAX)));
}

float ISlider::GetDisplayValue(ParamId id)
{
    const float value = GetParameterController(id).GetValue();
    return mReverse ? 1.0f - value : value;
}

const ISlider::PotardMappingVariant& ISlider::GetEffectiveMapping(ParamId id)
{
    return mHasOwnMapping ? mMapping : GetParameterController(id).GetMapping();
}

float ISlider::FineTuneRemainder(float y, const PotardMappingVariant& m)
{
    if (m.GetPrecision() == m.GetFineTunePrecision())
        return 0.0f;
    return RoundToPrecision(y, m.GetFineTunePrecision()) - RoundToPrecision(y, m.GetPrecision());
}

bool ISlider::ShouldSnap(ParamId id, const PotardMappingVariant& m) const
{
    if (m.GetPrecision() == -1 || mSnapToPrecision == kSnapNone)
        return false;
    if (mSnapToPrecision == kSnapMain || mSnapToPrecision == kSnapFeatures) {
        const bool isMain = id == GetMainParamId();
        return mSnapToPrecision == kSnapMain ? isMain : !isMain;
    }
    return true;
}

float ISlider::SetNormalizedValue(ParamId id, const PotardMappingVariant& m, bool fine, float displayValue)
{
    IParameterController& controller = GetParameterController(id);
    float v = mReverse ? 1.0f - displayValue : displayValue;
    const int count = controller.GetItemCount();
    if (count > 0) {
        const int index = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(count))), 0, count - 1);
        v = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
        EmitDiscreteParameterValueChanged(index);
    } else if (ShouldSnap(id, m)) {
        const float y = m.PositionToValue(v);
        float r;
        if (fine) {
            r = RoundToPrecision(y, m.GetFineTunePrecision());
        } else {
            r = RoundToPrecision(y, m.GetPrecision());
            if (mFineTuneRemainder != 0.0f)
                r += mFineTuneRemainder;
        }
        v = m.ValueToPosition(r);
    }
    SetParamIdValue(id, true, v);
    if (mValueScaledChanged)
        (*mValueScaledChanged)(static_cast<double>(static_cast<int>(id)), m.PositionToValue(v));
    EmitParameterValueChanged(v);
    EmitParameterValueChangedWithParamId(static_cast<int>(id), v);
    return mReverse ? 1.0f - v : v;
}

float ISlider::SetMainParamValue(float displayValue)
{
    const ParamId main = GetMainParamId();
    return SetNormalizedValue(main, GetEffectiveMapping(main), false, displayValue);
}

float ISlider::SetParamNormalizedValue(ParamId id, bool ownMappingAllowed, bool fine, float displayValue)
{
    const PotardMappingVariant& m =
        ownMappingAllowed && mHasOwnMapping ? mMapping : GetParameterController(id).GetMapping();
    return SetNormalizedValue(id, m, fine, displayValue);
}

float ISlider::GetMappedValue(ParamId id)
{
    IParameterController& controller = GetParameterController(id);
    const int count = controller.GetItemCount();
    if (count >= 1)
        return static_cast<float>(ItemIndex(count, GetDisplayValue(id)) + mDiscreteValueOffset);
    return GetEffectiveMapping(id).PositionToValue(controller.GetValue());
}

// --- showing the parameter --------------------------------------------------------

void ISlider::UpdateViewFromModel(ParamId id)
{
    const ParamId main = GetMainParamId();
    if (id != main || main == kNoParamId)
        return;
    const float display = GetDisplayValue(main);
    if (display == mLastDisplayedValue)
        return;
    if (mMoveInParent)
        MoveInParent(mReverse ? 1.0f - display : display);
    mLastDisplayedValue = display;
    RepaintForNewValue();
    EmitParameterValueChanged(display);
}

void ISlider::MoveInParent(float parameterValue)
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const juce::Rectangle<int> bounds = getBounds();
    juce::Rectangle<int> moved = bounds;
    if (mDragDirection == kHorizontal)
        moved.setX(static_cast<int>(static_cast<float>(parent->getWidth() - getWidth()) * parameterValue));
    else
        moved.setY(static_cast<int>(static_cast<float>(parent->getHeight() - getHeight()) * (1.0f - parameterValue)));
    if (moved == bounds)
        return;
    setBounds(moved);
    StoreRelativeBoundsInParent();
}

void ISlider::SetExternalValue(ParamId /*id*/, float value)
{
    mExternalValue = value;
}

void ISlider::OnParamIdChanged(int index, ParamId id)
{
    if (index >= 0 && static_cast<std::size_t>(index) == mMainParamIndex)
        mMapping = GetParameterController(id).GetMapping();
}

void ISlider::SetMainParamIndex(std::size_t index)
{
    mMainParamIndex = index;
    UpdateViewFromModel(GetMainParamId());
}

void ISlider::UpdateAfterChildrenLoading()
{
    UpdateViewFromModel(GetMainParamId());
    mReferenceHeight = getHeight();
}

bool ISlider::IsBeingDragged() const
{
    return isMouseOver(false);
}

// --- geometry and repaints -----------------------------------------------------------

juce::Rectangle<float> ISlider::GetValueRect(float value, float thumb) const
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (mDragDirection == kVertical)
        return {0.0f, (h - thumb) * (1.0f - value), w, thumb};
    if (mDragDirection == kHorizontal)
        return {(w - thumb) * value, 0.0f, thumb, h};
    return {};
}

void ISlider::RepaintValueMarkers(float /*oldPosition*/, float /*newPosition*/)
{
    RepaintWholePaintingArea();
}

void ISlider::RepaintValueTrails(const ValueTrail& /*oldTrail*/, const ValueTrail& /*newTrail*/)
{
    RepaintWholePaintingArea();
}

void ISlider::DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour a, juce::Colour b, ParamId id)
{
    DrawValueMarker(g, a, b, id, trail.marker);
}

// --- texts ------------------------------------------------------------------------------

std::string ISlider::FormatValue(int precision, int fineTunePrecision, float y)
{
    const int a = precision == -1 ? AutomaticDecimals(y) : precision;
    const int b = fineTunePrecision == -1 ? AutomaticDecimals(y) : fineTunePrecision;
    if (a >= b)
        return stlutils::float_to_string(y, a);
    std::string text = stlutils::float_to_string(y, b);
    const auto extra = static_cast<std::size_t>(b - a);
    if (text.size() > extra && text.find_first_not_of('0', text.size() - extra) == std::string::npos) {
        text.erase(text.size() - extra);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string ISlider::GetValueText(ParamId id)
{
    IParameterController& controller = GetParameterController(id);
    const int count = controller.GetItemCount();
    if (count >= 1)
        return std::to_string(ItemIndex(count, GetDisplayValue(id)) + mDiscreteValueOffset);
    const float y = GetEffectiveMapping(id).PositionToValue(controller.GetValue());
    const PotardMappingVariant& precisions = mPrecisionGiven ? mMapping : controller.GetMapping();
    return FormatValue(precisions.GetPrecision(), precisions.GetFineTunePrecision(), y);
}

std::string ISlider::GetDisplayText(ParamId id, bool useParameterTexts, bool withUnit, int decimals)
{
    if (id != kNoParamId && useParameterTexts) {
        IParameterController& controller = GetParameterController(id);
        if (controller.IsDiscrete()) {
            const std::vector<std::string> names = controller.GetItemList();
            const int index = controller.GetItemIndex();
            return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                                 : std::string();
        }
        std::string text = GetValueText(id);
        if (withUnit) {
            const std::string unit = controller.GetUnit();
            if (!unit.empty())
                text += " " + unit;
        }
        return text;
    }
    const float display = GetDisplayValue(id == kNoParamId ? GetMainParamId() : id);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 9), static_cast<double>(display));
    return buffer;
}

void ISlider::GetParamDisplayInfos(std::vector<ParamDisplayInfo>& infos)
{
    if (!mSliderTooltip) {
        infos.clear();
        return;
    }
    IViewControlled::GetParamDisplayInfos(infos);
    if (infos.empty() || mTooltipTemplate.empty())
        return;
    const std::size_t at = mTooltipTemplate.find('@');
    if (at == std::string::npos)
        return;
    std::string text = mTooltipTemplate;
    text.replace(at, 1, infos.back().text);
    infos.back().text = std::move(text);
}

} // namespace Ondrel::JuceOndrelLib
