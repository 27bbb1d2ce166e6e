#include "widgets/tips/HighlightContainer.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonAttributes.h"
#include "widgets/tips/HighlightOverlay.h"
#include "widgets/sliders/core/Highlightable.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;

namespace {

const std::array<std::string, 4> kRoles{"highlight-on", "highlight-edit", "highlight-hover", "highlighted-region"};

// The colour with its alpha halved (rounded to nearest, halves to even).
juce::Colour HalfAlpha(juce::Colour colour)
{
    const float alpha = std::nearbyint(static_cast<float>(colour.getAlpha()) * 0.5f);
    return colour.withAlpha(static_cast<juce::uint8>(std::min(alpha, 255.0f)));
}

bool InShrunkBounds(const juce::Component& component, juce::Point<float> position)
{
    return position.x >= 1.0f && position.x < static_cast<float>(component.getWidth() - 1) && position.y >= 1.0f &&
           position.y < static_cast<float>(component.getHeight() - 1);
}

} // namespace

HighlightContainer::HighlightContainer(const std::string& name,
                                       const DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : SmartComponent(name), IViewControlledWithParamList(parameters, this)
{
    ISmartComponentListener::name = name + "_Listener";
    for (std::size_t role = 0; role < kRoles.size(); ++role)
        if (mParamIds[role] == kNoParamId)
            throw CException(name + ": Missing required parameter " + kRoles[role] + ".", __FILE__, __LINE__);

    mEditButtonBeforeLoading = std::make_unique<Button>(name + " Edit", 1);
    mEditButton = mEditButtonBeforeLoading.get();
    mEditButton->mNoAlphaHitTest = true;
    try {
        mEditButton->Text().SetBaseFont(CSingleton<AFont>::GetInstance()->GetFont("Ondrel.ttf"));
    } catch (const CException& missing) {
        OLOG("gui", CLog::kWarning, "[HighlightContainer] ", missing.what());
    }
    mEditButton->SetText(kEditGlyph);
    ButtonAttributes record;
    record.mTextColourActive = mHighlightColour;
    record.mTextColourHover = juce::Colours::white;
    record.mBorderColourHoverActive = juce::Colour(0x4C000000u);
    record.mHoverActiveColour = juce::Colour(0x4C000000u);
    mEditButton->SetToggleAttributes(record);
    ApplyEditButtonColours();
}

HighlightContainer::~HighlightContainer()
{
    if (mGlobalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    if (mOverlay != nullptr)
        mOverlay->RemoveContainer(this);
    ListenToChildren(*this, false);
}

std::unique_ptr<HighlightContainer> HighlightContainer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The parameters come from the node when it lists them, else from its style.
    rapidxml::xml_node<char>* source = node->first_node("multiple_params") != nullptr || style == nullptr ? node : style;
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(source, name, shared, "param");
    DeclarativeUI::ParamAttributesWithExpectedNames roles;
    roles.expectedNames.assign(kRoles.begin(), kRoles.end());
    roles.paramNames = parameters.paramNames;
    roles.paramIds = parameters.paramIds;
    roles.generator = shared.mGenerator;

    std::string compName = XMLUtils::GetAttributeString(shared, "comp", node, style, {});
    if (compName.empty())
        compName = StringUtils::ReplaceAll(name, " bg", "");
    std::string labelName = XMLUtils::GetAttributeString(shared, "label", node, style, {});
    if (labelName.empty())
        labelName = compName + " Text";

    auto container = std::make_unique<HighlightContainer>(name, roles);
    container->mCompName = compName;
    container->mLabelName = labelName;
    container->ReadAttributes(node, style, shared);
    return container;
}

void HighlightContainer::ReadAttributes(rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                        DeclarativeUI::SShared& shared)
{
    const std::string name = getName().toStdString();
    if (const auto colour = AColour::GetOptionalColourAttribute("highlight-color", node, style, shared)) {
        mHighlightColour = *colour;
        ApplyEditButtonColours();
    }
    if (const auto colour = AColour::GetOptionalColourAttribute("highlighted-bg-color", node, style, shared))
        mHighlightedBackground = *colour;

    const std::string method = XMLUtils::GetAttributeString(shared, "highlight-method", node, style, {});
    if (method.empty() || method == "knob")
        mMethod = Method::Knob;
    else if (method == "border")
        mMethod = Method::Border;
    else if (method == "none")
        mMethod = Method::None;
    else
        throw CException(name + ": highlight-method unknown: " + method, __FILE__, __LINE__);
    const std::string labelMethod = XMLUtils::GetAttributeString(shared, "label-highlight-method", node, style, {});
    if (labelMethod.empty() || labelMethod == "text-colour")
        mLabelMethod = LabelMethod::TextColour;
    else if (labelMethod == "toggle")
        mLabelMethod = LabelMethod::Toggle;
    else if (labelMethod == "open-close")
        mLabelMethod = LabelMethod::OpenClose;
    else
        throw CException(name + ": highlight-method unknown: " + labelMethod, __FILE__, __LINE__);
    mHoverOnly = XMLUtils::GetBoolAttribute("hover-only", node, style, mHoverOnly, shared.mNumericConstants);

    std::array<int, 4> bounds{};
    const std::array<const char*, 4> names{"enable-x", "enable-y", "enable-w", "enable-h"};
    for (std::size_t i = 0; i < names.size(); ++i)
        bounds[i] = XMLUtils::GetAttribute<int>(names[i], node, style, shared.mNumericConstants, -1, INT_MAX);
    SetEditButtonBounds(bounds[0], bounds[1], bounds[2], bounds[3]);

    auto found = shared.mComponents.find(HighlightOverlay::kName);
    if (found == shared.mComponents.end())
        found = shared.mComponents.find("SD Tips Overlay");
    if (found == shared.mComponents.end())
        throw CException("highlightcontainer: can't find component \"Highlight Overlay\"", __FILE__, __LINE__);
    mOverlay = dynamic_cast<HighlightOverlay*>(found->second);
    if (mOverlay == nullptr)
        throw CException("highlightcontainer: component \"Highlight Overlay\" doesn't have the right type.", __FILE__,
                         __LINE__);
    mOverlay->AddContainer(this);
}

void HighlightContainer::ForgetOverlay(HighlightOverlay* overlay)
{
    if (mOverlay == overlay)
        mOverlay = nullptr;
}

void HighlightContainer::ApplyEditButtonColours()
{
    mEditButton->SetTextColourOfState(true, mHighlightColour);
    mEditButton->SetTextColourOfState(false, HalfAlpha(mHighlightColour));
}

void HighlightContainer::SetEditButtonBounds(int x, int y, int w, int h)
{
    mEditBounds = {x, y, w, h};
    if (getWidth() < 1 || getHeight() < 1)
        return;
    x = x == -1 ? 6 : x;
    y = y == -1 ? 6 : y;
    w = w == -1 ? 24 : w;
    h = h == -1 ? 34 : h;
    mEditButton->setBounds(x, y, w, h);
    mEditButton->Text().SetBaseFont(mEditButton->Text().GetFont().withHeight(1.2f * static_cast<float>(h)));
    // The glyph is centred on the button and may overflow it.
    mEditButton->SetTextX(static_cast<float>(-w / 2));
    mEditButton->SetTextY(static_cast<float>(-h / 2));
    mEditButton->SetTextWidth(static_cast<float>(2 * w));
    mEditButton->SetTextHeight(static_cast<float>(2 * h));
    if (mEditButton->getParentComponent() == this)
        mEditButton->StoreRelativeBoundsInParent();
}

void HighlightContainer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mComp = FindChild(mCompName, true);
    if (mComp == nullptr)
        throw CException("HighlightContainer: can't find component '" + mCompName + "'", __FILE__, __LINE__);
    if (mMethod == Method::Knob) {
        mHighlightable = dynamic_cast<Highlightable*>(mComp);
        if (mHighlightable == nullptr)
            throw CException("HighlightContainer: comp '" + mCompName + "' is not highlightable.", __FILE__, __LINE__);
        // The knob's own region parameter holds the highlight.
        const DeclarativeUI::ParamId knobRegion = mHighlightable->GetHighlightParamId();
        SetParamIdForIndex(kRegion, knobRegion, false);
        OnParamIdChanged(kRegion, knobRegion);
    } else if (mMethod == Method::Border) {
        if (mComp->IsBorderShown())
            mSavedBorderColour = mComp->Border().GetColour();
        else {
            mComp->SetBorderShown(true);
            if (mComp->Border().GetThickness() == 0.0f) {
                const float scale = GetContext() != nullptr ? GetContext()->GetScale() : 1.0f;
                mComp->Border().SetThickness(2.0f / (scale > 0.0f ? scale : 1.0f));
            }
            mComp->Border().SetColour(juce::Colours::transparentWhite);
            mSavedBorderColour = juce::Colours::transparentWhite;
        }
    }
    SetEditButtonBounds(mEditBounds[0], mEditBounds[1], mEditBounds[2], mEditBounds[3]);
    mEditButton->SetContext(GetContext());
    mEditButton->UpdateAfterChildrenLoading();
    ApplyEditButtonColours();
    mEditButton->setVisible(false);
    AddSmartChild(std::move(mEditButtonBeforeLoading));
    mEditButton->StoreRelativeBoundsInParent();
    ListenToChildren(*this, true);
    UpdateEditButtonVisibility();
}

void HighlightContainer::ListenToChildren(DeclarativeUI::SmartComponent& parent, bool listen)
{
    for (const auto& entry : parent.GetSmartChildren()) {
        if (!entry.child)
            continue;
        if (listen)
            entry.child->AddListener(this);
        else
            entry.child->RemoveListener(this);
        ListenToChildren(*entry.child, listen);
    }
}

void HighlightContainer::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    const auto found = shared.mComponents.find(mLabelName);
    mLabel = found == shared.mComponents.end() ? nullptr : found->second;
    if (mLabel == nullptr)
        return;
    const juce::Colour shown = IsHighlighted() ? mHighlightColour : juce::Colour();
    if (auto* button = dynamic_cast<Button*>(mLabel)) {
        mSavedLabelColour = button->GetTextColourOfState(false);
        button->SetTextColourOfState(false, IsHighlighted() ? shown : mSavedLabelColour);
    } else {
        mSavedLabelColour = mLabel->GetTextColour();
        mLabel->SetTextColour(IsHighlighted() ? shown : mSavedLabelColour);
    }
}

float HighlightContainer::Value(Role role)
{
    return HasController() ? GetParameterController(mParamIds[static_cast<std::size_t>(role)]).GetValue() : 0.0f;
}

bool HighlightContainer::IsRegionSet()
{
    if (!HasController())
        return false;
    const auto [bytes, size] = GetParameterController(mParamIds[kRegion]).GetData();
    if (bytes == nullptr || size < static_cast<int32_t>(2 * sizeof(float)))
        return false;
    float region[2];
    std::memcpy(region, bytes, sizeof(region));
    return region[0] != -1.0f || region[1] != -1.0f;
}

bool HighlightContainer::IsEditing()
{
    return Value(kEdit) > 0.5f && (Value(kOn) > 0.5f || Value(kHover) > 0.5f);
}

bool HighlightContainer::IsShown()
{
    return ((!mHoverOnly || Value(kEdit) > 0.5f) && Value(kOn) > 0.5f) || Value(kHover) > 0.5f;
}

void HighlightContainer::WriteRegion(float low, float high)
{
    const float region[2]{low, high};
    SetParamIdData(mParamIds[kRegion], region, static_cast<int32_t>(sizeof(region)), true);
}

void HighlightContainer::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (id == kNoParamId)
        return;
    if (id == mParamIds[kOn] || id == mParamIds[kHover]) {
        mHovered = false;
        UpdateBackground();
        UpdateEditButtonVisibility();
        UpdateHighlightVisuals();
    } else if (id == mParamIds[kEdit]) {
        mHovered = false;
        UpdateBackground();
        UpdateEditButtonVisibility();
        if (mHoverOnly)
            UpdateHighlightVisuals();
    } else if (id == mParamIds[kRegion]) {
        UpdateBackground();
        UpdateEditButtonVisibility();
        mEditButton->SetToggleState(IsRegionSet());
        UpdateHighlightVisuals();
    } else
        return;
    const bool state = (IsEditing() || Value(kHover) != 0.0f) && IsRegionSet();
    if (state != mLastHighlightState) {
        mLastHighlightState = state;
        DeclarativeUI::EmitOwnedSignal(mHasHighlight, state ? 1 : 0);
    }
}

void HighlightContainer::UpdateBackground()
{
    const bool filled = Value(kHover) > 0.0f && IsRegionSet();
    const juce::Colour fill = filled ? mHighlightedBackground : juce::Colour(0x00000000u);
    if (Background().GetColour() != fill)
        Background().SetColour(fill);
    const ADrawable::Sides corners = filled ? 0u : 15u;
    if (GetCornerFlags() != corners)
        SetCornerFlags(corners);
    RepaintPaintBounds();
}

void HighlightContainer::UpdateEditButtonVisibility()
{
    mEditButton->setVisible(IsEditing() && (IsRegionSet() || mHovered));
    repaint();
}

void HighlightContainer::UpdateHighlightVisuals()
{
    const bool highlighted = IsHighlighted();
    if (mMethod == Method::Border && mComp != nullptr) {
        const juce::Colour border = highlighted ? mHighlightColour : mSavedBorderColour;
        if (mComp->Border().GetColour() != border)
            mComp->Border().SetColour(border);
        mComp->repaint();
    }
    if (mLabel == nullptr)
        return;
    auto* button = dynamic_cast<Button*>(mLabel);
    switch (mLabelMethod) {
    case LabelMethod::OpenClose:
        mLabel->OpenOrClose(highlighted ? 1 : 0);
        break;
    case LabelMethod::Toggle:
        if (button != nullptr)
            button->SetToggleState(highlighted);
        break;
    case LabelMethod::TextColour: {
        const juce::Colour colour = highlighted ? mHighlightColour : mSavedLabelColour;
        if (button != nullptr)
            button->SetTextColourOfState(false, colour);
        else
            mLabel->SetTextColour(colour);
        break;
    }
    }
    mLabel->repaint();
}

void HighlightContainer::SetHovered(bool hovered)
{
    if (hovered == mHovered)
        return;
    mHovered = hovered;
    if (hovered && !mGlobalListener)
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    else if (!hovered && mGlobalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mGlobalListener = hovered;
    UpdateEditButtonVisibility();
}

// --- mouse -------------------------------------------------------------------------------------

void HighlightContainer::mouseMove(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseMove(e);
}
void HighlightContainer::mouseDown(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseDown(e);
}
void HighlightContainer::mouseDrag(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseDrag(e);
}
void HighlightContainer::mouseUp(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseUp(e);
}
void HighlightContainer::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseDoubleClick(e);
}

void HighlightContainer::mouseEnter(const juce::MouseEvent& e)
{
    // Events of other components (while a global listener) are compared in this container's coordinates.
    const juce::Point<float> position = e.getEventRelativeTo(this).position;
    SetHovered(!mHovered || getLocalBounds().toFloat().contains(position));
    if (IsOwnEvent(e))
        SmartComponent::mouseEnter(e);
}

void HighlightContainer::mouseExit(const juce::MouseEvent& e)
{
    const juce::Point<float> position = e.getEventRelativeTo(this).position;
    SetHovered(mHovered ? getLocalBounds().toFloat().contains(position) : InShrunkBounds(*this, position));
    if (IsOwnEvent(e))
        SmartComponent::mouseExit(e);
}

void HighlightContainer::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* parent = getParentComponent(); parent != nullptr && IsOwnEvent(e))
        parent->mouseWheelMove(e.getEventRelativeTo(parent), wheel);
}

void HighlightContainer::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    SetHovered(true);
}

void HighlightContainer::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent& e)
{
    const juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    if (under != this && dynamic_cast<const HighlightContainer*>(under) != nullptr)
        SetHovered(false);
    else
        SetHovered(InShrunkBounds(*this, e.getEventRelativeTo(this).position));
}

void HighlightContainer::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component != mEditButton)
        return;
    if (mEditButton->GetToggleState()) {
        if (mMethod == Method::Knob && mHighlightable != nullptr) {
            mHighlightable->ShowDefaultHighlight();
            return;
        }
        WriteRegion(0.0f, 1.0f);
    } else
        WriteRegion(-1.0f, -1.0f);
    RepaintPaintBounds();
}

bool HighlightContainer::RegisterSignalImpl(const std::string& name)
{
    if (name == "HasHighlight")
        return DeclarativeUI::MakeOwnedSignal(mHasHighlight, *this, name, DeclarativeUI::e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

bool HighlightContainer::RegisterSlotImpl(const std::string& name)
{
    if (name != "RemoveHighlight")
        return SmartComponent::RegisterSlotImpl(name);
    RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this] {
                     WriteRegion(-1.0f, -1.0f);
                     RepaintPaintBounds();
                 }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib
