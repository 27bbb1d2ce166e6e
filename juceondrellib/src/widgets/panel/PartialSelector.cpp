/*
 * Turns selector, on, mute and solo parameters into one look and one status per list item, and
 * writes the list's selection back to the parameters. UpdateItemStatus is the centre: parameter
 * changes, mouse events, companion slots and the end of a blink lead to it, and it works the look
 * out afresh from the current values. Looks come as image suffixes, plain colours or, with alphas,
 * the items' own colours, which must be saved once the children are loaded. A single timer serves
 * all blinking items and hands each one back to UpdateItemStatus when its time is used up.
 */
#include "widgets/panel/PartialSelector.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "actions/layout/ComponentFlasher.h"
#include "graphics/drawables/Gradient.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr juce::uint32 kTransparentWhite = 0x00ffffffu;
constexpr int kBlinkMs = 800;
constexpr int kBlinkPeriodMs = 200;
constexpr int kBlinkActiveMs = 900;
constexpr int kBlinkActivePeriodMs = 300;

} // namespace

// The parameter list is read as blocks: with 12 partials, position 0 is the selector, 1 to 12 are
// on, 13 to 24 mute and 25 to 36 solo. The offsets are computed from the clamped mNbPartials, so
// that member has to stay declared before mFirstMute and mFirstSolo.
PartialSelector::PartialSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<DeclarativeUI::ParamId>& ids, int partials, bool usesAlphas)
    : SCList(name, true),
      IViewControlled(generator, ids, this),
      mUsesAlphas(usesAlphas),
      mNbPartials(std::clamp(partials, 0, kMaxPartials)),
      mFirstMute(mNbPartials + 1),
      mFirstSolo(2 * mNbPartials + 1)
{
    using namespace DeclarativeUI;
    setWantsKeyboardFocus(false);
    MakeOwnedSignal(mItemStatusSignal, *this, "PartialSelect_ItemStatus", e_void_int_int);
    MakeOwnedSignal(mLastActiveIndexSignal, *this, "PartialSelect_LastActiveSignal", e_void_int);
    RegisterSlot("PartialSelect_LastActive", e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string&, int i) { SelectPartial(i); }));
    // The status passed in is ignored; it is worked out again from the parameters.
    RegisterSlot("PartialSelect_UpdateItemStatus", e_void_int_int,
                 std::function<void(int, int)>([this](int i, int) { UpdateItemStatus(i); }));
    RegisterSlot("PartialSelect_SendAllStatus", e_void_void, std::function<void()>([this] { UpdateAllStatuses(); }));
    RegisterSlot("PartialSelect_Blink", e_void_int, std::function<void(int)>([this](int i) { Blink(i); }));
    RegisterSlot("PartialSelect_BlinkActive", e_void_void, std::function<void()>([this] { BlinkActive(); }));
    // Sized by partial count, not by item count, as no items exist yet. UpdateItemStatus checks
    // its index against this size before it reads a saved colour.
    if (mUsesAlphas) {
        mSavedFgColours.resize(static_cast<std::size_t>(mNbPartials));
        mSavedBgColours.resize(static_cast<std::size_t>(mNbPartials));
    }
}

// The timer stops first, so that no tick can reach the flasher or the items during teardown. The
// flasher goes next, while the base list and the items it targets still exist.
PartialSelector::~PartialSelector()
{
    stopTimer();
    mFlasher.reset();
}

std::unique_ptr<PartialSelector> PartialSelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const std::vector<DeclarativeUI::ParamId> ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Looked up on the node and in its predefined style. Whether this attribute is found decides
    // between reading image suffixes and reading colours.
    const auto* imagePath = XMLUtils::GetAttribute("partial-img-path", node, style);
    const auto* count = XMLUtils::GetAttribute("nb-partial", node, style);
    const auto flag = [&](const rapidxml::xml_attribute<char>* attribute, bool fallback) {
        return attribute == nullptr ? fallback
                                    : xml_tools::GetBoolAttributeValue({attribute->value(), attribute->value_size()},
                                                                       name, attribute->name());
    };
    const int partials =
        count == nullptr ? kDefaultPartials : StringUtils::ToIntLikeAtoi({count->value(), count->value_size()});
    auto selector = std::make_unique<PartialSelector>(name, shared.mGenerator, ids, partials,
                                                      flag(XMLUtils::GetAttribute("uses-alphas", node, style), false));

    Looks looks;
    if (imagePath != nullptr) {
        looks.imagePath = shared.ReplaceConstants({imagePath->value(), imagePath->value_size()});
        // The default suffix is mandatory in image mode because the other three fall back to it
        // when they are absent.
        if (XMLUtils::GetAttribute("partial-default-img", node, style) == nullptr)
            throw Ondrel::CException("Partial Editor - Missing default image suffix", __FILE__, __LINE__);
        looks.defaultSuffix = XMLUtils::GetAttributeString(shared, "partial-default-img", node, style, {});
        looks.selectedSuffix =
            XMLUtils::GetAttributeString(shared, "partial-selected-img", node, style, looks.defaultSuffix);
        looks.disabledSuffix =
            XMLUtils::GetAttributeString(shared, "partial-disabled-img", node, style, looks.defaultSuffix);
        looks.activeSuffix = XMLUtils::GetAttributeString(shared, "partial-active-img", node, style, looks.defaultSuffix);
    } else {
        const auto colour = [&](const char* attribute) {
            const auto* found = XMLUtils::GetAttribute(attribute, node, style);
            return found == nullptr ? juce::Colour() : AColour::GetColourFromAttribute(found, shared);
        };
        looks.selectedColour = colour("partial-selected-color");
        looks.defaultColour = colour("partial-default-color");
        looks.activeColour = colour("partial-active-color");
        looks.hoverColour = colour("partial-hover-color");
    }
    selector->SetLooks(std::move(looks));
    // The member's current value is the fallback, so the list's own default stays when the
    // attribute is absent.
    selector->mAllowEmptySelection =
        flag(XMLUtils::GetAttribute("allow-empty-selection", node, style), selector->mAllowEmptySelection);
    // Read from the node alone; a predefined style cannot set it.
    selector->mAllowMultipleSelection =
        flag(node->first_attribute("allow-multiple-selection"), selector->mAllowMultipleSelection);
    // Unlike the plain list, true here makes each added item the last active one.
    selector->mSelectionOrderMode = flag(XMLUtils::GetAttribute("multi-select-order", node, style), true) ? 1 : 0;
    selector->SetFlash(flag(XMLUtils::GetAttribute("flash-partial", node, style), false));
    return selector;
}

// A null result is normal here: with no mute or solo parameters given, their positions lie past
// the end of the list. ValueAt then yields 0, which reads as not muted and not soloed.
DeclarativeUI::IParameterController* PartialSelector::ControllerAt(int position)
{
    const auto& entries = GetEntries();
    if (position < 0 || position >= static_cast<int>(entries.size()))
        return nullptr;
    return entries[static_cast<std::size_t>(position)].controller.get();
}

float PartialSelector::ValueAt(int position)
{
    const auto* controller = ControllerAt(position);
    return controller == nullptr ? 0.0f : controller->GetValue();
}

// Item 0 means no active partial, so callers subtract 1 and get -1 for none. A missing selector
// gives the same result.
int PartialSelector::SelectorItem()
{
    const auto* controller = ControllerAt(0);
    return controller == nullptr ? 0 : controller->GetItemIndex();
}

// Returns null outside the list, which lets callers pass the -1 of "none active" without a check
// of their own.
SmartComponent* PartialSelector::ItemAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(mItems.size()))
        return nullptr;
    return mItems[static_cast<std::size_t>(index)].component;
}

int PartialSelector::ItemIndexOf(const SmartComponent* component) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].component == component)
            return static_cast<int>(i);
    return -1;
}

// File names count from 1: index 4 with suffix "_on" gives "<path>/5_on.png".
std::string PartialSelector::ImageOf(int index, const std::string& suffix) const
{
    return mLooks.imagePath + "/" + std::to_string(index + 1) + suffix + ".png";
}

// Sends the index to companions, then writes the selector and after it the on parameters. The on
// values come from mSelection and not from index, so the list selection must be up to date before
// the call.
void PartialSelector::SelectPartial(int index)
{
    if (index >= mNbPartials)
        return;
    DeclarativeUI::EmitOwnedSignal(mLastActiveIndexSignal, index);
    if (auto* selector = ControllerAt(0)) {
        const int count = selector->GetItemCount();
        // Item index + 1 is scaled to 0..1: with 13 items, partial index 4 is item 5 and becomes 5
        // / 12, while -1 becomes 0. The test on count avoids a division by zero.
        const float value = count <= 1 ? 0.0f : static_cast<float>(index + 1) / static_cast<float>(count - 1);
        SetParamIdValue(GetEntries()[0].paramId, true, value);
    }
    for (int k = 0; k < mNbPartials; ++k) {
        if (ControllerAt(1 + k) == nullptr)
            continue;
        const bool selected = std::find(mSelection.begin(), mSelection.end(), k) != mSelection.end();
        SetParamIdValue(GetEntries()[static_cast<std::size_t>(1 + k)].paramId, true, selected ? 1.0f : 0.0f);
    }
}

void PartialSelector::DimForeground(SmartComponent& item)
{
    item.Foreground().SetGradientOn(false);
    item.Foreground().SetColour(juce::Colour(kTransparentWhite));
}

// Brings back the foreground colour saved at load time and builds a gradient from it at three
// quarters of its alpha, so 200 becomes 150. The index must lie within the saved colours;
// UpdateItemStatus makes sure of that.
void PartialSelector::HighlightForeground(SmartComponent& item, int index)
{
    const juce::Colour saved = mSavedFgColours[static_cast<std::size_t>(index)];
    item.Foreground().SetColour(saved);
    item.Foreground().SetGradientOn(true);
    Gradient gradient;
    gradient.size = 1.0f;
    gradient.mirror = false;
    gradient.type = GradientType::Linear;
    gradient.direction = {0.0f, 0.0f, 0.0f, 0.0f};
    const int alpha = std::min(255, static_cast<int>(std::lround(saved.getAlpha() * 0.75)));
    gradient.colourStops = {{1.0f, saved.withAlpha(static_cast<juce::uint8>(alpha))}};
    item.Background().SetGradient(gradient);
}

void PartialSelector::ShowImage(SmartComponent& item, int index, const std::string& suffix)
{
    item.SetImagePath("bg-image", ImageOf(index, suffix));
}

// Picks the first case that holds: active, on, disabled, hover, default. An item that is on
// therefore looks on even while muted, and hover shows only on items that none of the earlier
// cases claim. The status is emitted on each call, changed or not.
void PartialSelector::UpdateItemStatus(int index)
{
    SmartComponent* item = ItemAt(index);
    if (item == nullptr)
        return;
    const int active = SelectorItem() - 1;
    const float on = ValueAt(1 + index);
    const float mute = ValueAt(mFirstMute + index);
    const float solo = ValueAt(mFirstSolo + index);
    const bool alphas = mUsesAlphas && index < static_cast<int>(mSavedFgColours.size());

    juce::Colour colour = mLooks.defaultColour;
    const std::string* suffix = &mLooks.defaultSuffix;
    // Dimming comes before the choice of look, so an item that has just stopped being active loses
    // its highlight whatever case it falls into next.
    if (alphas && index != active)
        DimForeground(*item);
    int status = kNormal;
    // With alphas the foreground marks the active item, and colour and suffix keep their default
    // values.
    if (index == active) {
        if (alphas) {
            HighlightForeground(*item, index);
        } else {
            colour = mLooks.activeColour;
            suffix = &mLooks.activeSuffix;
        }
        status = kActive;
    } else if (on != 0.0f) {
        colour = alphas ? mSavedBgColours[static_cast<std::size_t>(index)] : mLooks.selectedColour;
        suffix = &mLooks.selectedSuffix;
        // Disabled has no status of its own: the branch below changes only the suffix and leaves
        // kNormal. Its own solo protects a partial: with partial 3 soloed and muted, 3 is not
        // disabled, but a partial 5 that is neither on nor soloed is.
        status = kOn;
    } else if (solo == 0.0f && (mSoloActive || mute != 0.0f)) {
        suffix = &mLooks.disabledSuffix;
    } else if (item->isMouseOver(false) || item->mForcedHover) {
        colour = mLooks.hoverColour;
        status = kHover;
    }
    DeclarativeUI::EmitOwnedSignal(mItemStatusSignal, index, status);
    if (IsImageMode())
        ShowImage(*item, index, *suffix);
    else if (item->Background().GetColour() != colour)
        item->Background().SetColour(colour);
    item->repaint();
}

void PartialSelector::UpdateAllStatuses()
{
    for (int i = 0; i < mNbPartials; ++i)
        UpdateItemStatus(i);
}

// Finds the parameter's position and refreshes what depends on it: a single item for the selector
// or an on parameter, all items for a mute or solo. Ids that are not in the list are ignored.
void PartialSelector::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto& entries = GetEntries();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.paramId == id; });
    if (found == entries.end())
        return;
    const int position = static_cast<int>(found - entries.begin());
    if (position == 0) {
        UpdateItemStatus(SelectorItem() - 1);
    } else if (position <= mNbPartials) {
        UpdateItemStatus(position - 1);
    } else {
        // Rebuilt from all solo parameters, because switching one solo off must not clear the flag
        // while another is still on. All items follow, since one solo changes the disabled look of
        // the others.
        mSoloActive = false;
        for (int k = 0; k < mNbPartials && !mSoloActive; ++k)
            mSoloActive = ControllerAt(mFirstSolo + k) != nullptr && ValueAt(mFirstSolo + k) == 1.0f;
        UpdateAllStatuses();
    }
    repaint();
}

// The base class handles the event first, then the look is worked out again. Components that are
// not list items give -1 and are skipped, as is the last active item.
void PartialSelector::onSmartComponentMouseEnter(SmartComponent* c, const juce::MouseEvent& e)
{
    SCList::onSmartComponentMouseEnter(c, e);
    const int index = ItemIndexOf(c);
    if (index >= 0 && index != mLastActive)
        UpdateItemStatus(index);
}

void PartialSelector::onSmartComponentMouseExit(SmartComponent* c, const juce::MouseEvent& e)
{
    SCList::onSmartComponentMouseExit(c, e);
    const int index = ItemIndexOf(c);
    if (index >= 0 && index != mLastActive)
        UpdateItemStatus(index);
}

void PartialSelector::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    if (mUsesAlphas) {
        // Covers both a list with fewer items than partials and one with more, which would run
        // past the saved colours.
        const int count = std::min(mNbPartials, static_cast<int>(mItems.size()));
        for (int i = 0; i < count; ++i) {
            SmartComponent& item = *mItems[static_cast<std::size_t>(i)].component;
            // Both colours must be saved before the foreground is made transparent, or
            // HighlightForeground would later restore the transparent colour.
            mSavedFgColours[static_cast<std::size_t>(i)] = item.Foreground().GetColour();
            mSavedBgColours[static_cast<std::size_t>(i)] = item.Background().GetColour();
            item.Foreground().SetColour(juce::Colour(kTransparentWhite));
        }
    }
    if (mFlash) {
        ComponentFlasher::Attributes attributes;
        attributes.flashColour = juce::Colours::white;
        attributes.strength = 1.0f;
        attributes.fadeInSteps = 2;
        attributes.holdSteps = 0;
        attributes.fadeOutSteps = 4;
        attributes.refreshRate = 20;
        attributes.refreshColourOnFlash = true;
        mFlasher = std::make_unique<ComponentFlasher>("flash-box-opt-" + getName().toStdString(), attributes);
        // Targets are registered once, from the items present now; an item added later would not
        // be among them.
        for (const Item& item : mItems)
            mFlasher->AddFlashTarget(item.component, "bg-color", juce::Colour(kTransparentWhite));
    }
}

// Takes the initial state from the selector parameter. Select comes before SelectPartial because
// the latter writes the on parameters from the list selection. The final loop then draws each
// item, including those whose parameters did not change.
void PartialSelector::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SCList::InitAfterAllGUILoaded(shared);
    const int active = SelectorItem() - 1;
    Select(active, true);
    SelectPartial(active);
    for (int i = 0; i < static_cast<int>(mItems.size()); ++i)
        UpdateItemStatus(i);
}

void PartialSelector::StartBlink(int index, int milliseconds, int period)
{
    // Blinks only what the table can hold and what names an item.
    if (index < 0 || index >= kBlinkSlots || ItemAt(index) == nullptr)
        return;
    // Starting again sets the full time anew. A running timer keeps its period, so an 800 ms blink
    // begun during a 300 ms one counts down 800, 500, 200.
    mBlinkTimeLeft[static_cast<std::size_t>(index)] = milliseconds;
    if (!isTimerRunning())
        startTimer(period);
}

void PartialSelector::Blink(int index)
{
    StartBlink(index, kBlinkMs, kBlinkPeriodMs);
}

void PartialSelector::BlinkActive()
{
    StartBlink(SelectorItem() - 1, kBlinkActiveMs, kBlinkActivePeriodMs);
}

// Each tick visits all slots: those with time left get the next blink picture, the others their
// normal look. A blink of 800 ms at 200 ms draws at 800, 600, 400 and 200, and the fifth tick
// restores the item.
void PartialSelector::timerCallback()
{
    const int period = getTimerInterval();
    bool blinking = false;
    for (int i = 0; i < kBlinkSlots; ++i) {
        int& left = mBlinkTimeLeft[static_cast<std::size_t>(i)];
        if (left < 1) {
            UpdateItemStatus(i);
            continue;
        }
        blinking = true;
        SmartComponent* item = ItemAt(i);
        if (item != nullptr) {
            if (mFlasher)
                mFlasher->FlashSingle(item);
            // The remainder alternates between one period and zero. From 800 at 200 ms it is 0,
            // 200, 0, 200, so the disabled image comes first; from 900 at 300 ms it is 300, 0,
            // 300, so the active image does.
            if (IsImageMode())
                ShowImage(*item, i, left % (2 * period) != 0 ? mLooks.activeSuffix : mLooks.disabledSuffix);
            item->repaint();
        }
        // Counted down even when the item is gone, so that the timer can still come to an end.
        left -= period;
    }
    // Reached with blinking false only after a tick in which all slots were restored; stopping as
    // soon as the time runs out would leave the last blink picture standing.
    if (!blinking)
        stopTimer();
}

} // namespace Ondrel::JuceOndrelLib
