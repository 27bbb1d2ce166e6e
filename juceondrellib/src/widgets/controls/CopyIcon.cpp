/*
 * Colours, shows, hides and blinks a disc with a glyph for one partial as its status and copy mode
 * change. UpdateStatus and SetCopyMode store the new state and set colours through ApplyAndRecord,
 * which also remembers them as the resting pair. The hover disc and the blink colours are not
 * recorded, so the resting pair can be put back afterwards. Flash starts the timer, and
 * timerCallback ends it after the last sweep and then applies the hiding rule.
 */
#include "widgets/controls/CopyIcon.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <limits>

namespace Ondrel::JuceOndrelLib {

CopyIcon::CopyIcon(const std::string& name, unsigned long index, bool hover, bool showOnCopy)
    : SmartComponent(name), mIndex(index), mHover(hover), mShowOnCopy(showOnCopy)
{
    RegisterSlot("UpdateStatus", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int partial, int status) { UpdateStatus(partial, status); }));
}

CopyIcon::~CopyIcon()
{
    stopTimer();
}

std::unique_ptr<CopyIcon> CopyIcon::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto colour = [&](const char* attribute) {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        return found == nullptr ? juce::Colour() : AColour::GetColourFromAttribute(found, shared);
    };
    // Only a leading integer of 1 switches these on ("true" does not).
    const auto integerFlag = [&](const char* attribute) {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        return found != nullptr && StringUtils::ToIntLikeAtoi({found->value(), found->value_size()}) == 1;
    };
    // A negative index becomes 0, since the cast to unsigned would turn it into a huge number.
    const int index = XMLUtils::GetAttribute<int>("index", node, style, shared.mNumericConstants, 1,
                                                  std::numeric_limits<int>::max());
    auto icon = std::make_unique<CopyIcon>(name, static_cast<unsigned long>(std::max(index, 0)), integerFlag("hover"),
                                           integerFlag("show-on-copy"));
    // Fills Colours by position, so the order must follow the struct: default, on and active text,
    // then default and dimmed disc. A colour without an attribute is transparent.
    icon->SetColours({colour("default-color"), colour("selected-color"), colour("active-color"),
                      colour("default-circle-color"), Dimmed(colour("active-circle-color"))});
    if (const auto* sc = XMLUtils::GetAttribute("sc-style", node, style))
        icon->SetScStyle(XMLUtils::ResolveConstantReference({sc->value(), sc->value_size()}, "sc-style", name,
                                                            shared.mNumericConstants));
    icon->SetTooltips(XMLUtils::GetAttributeString(shared, "tooltip-copy", node, style, {}),
                      XMLUtils::GetAttributeString(shared, "tooltip-paste", node, style, {}));
    return icon;
}

void CopyIcon::SetTooltips(const std::string& copy, const std::string& paste)
{
    if (copy.empty() || paste.empty())
        return;
    mCopyTooltip = copy;
    mPasteTooltip = paste;
    // The icon starts in copy mode, so the copy text is the first to show.
    mTooltip = copy;
}

// Falls back to transparent white when the hover background has no colour of its own.
juce::Colour CopyIcon::HoverDisc() const
{
    return GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour(0x00ffffffu));
}

// Statuses 1 and 3 share the dimmed disc and differ in the text colour alone. Status 2 takes the
// hover disc only if hovering is enabled, and an unknown status makes both colours transparent.
std::pair<juce::Colour, juce::Colour> CopyIcon::PairOf(int status) const
{
    switch (status) {
    case 0:
        return {mColours.defaultText, mColours.defaultDisc};
    case 1:
        return {mColours.onText, mColours.dimmedDisc};
    case 2:
        return {mColours.defaultText, mHover ? HoverDisc() : mColours.defaultDisc};
    case 3:
        return {mColours.activeText, mColours.dimmedDisc};
    default:
        return {juce::Colour(), juce::Colour()};
    }
}

void CopyIcon::Apply(juce::Colour text, juce::Colour disc)
{
    SetTextColour(text);
    SetBackgroundColour(disc);
    repaint();
}

// The timer blinks from the recorded pair and returns to it, so a lasting colour change has to
// come through here and not through Apply alone.
void CopyIcon::ApplyAndRecord(int status)
{
    const auto [text, disc] = PairOf(status);
    mCurrentText = text;
    mCurrentDisc = disc;
    Apply(text, disc);
}

void CopyIcon::UpdateStatus(int partialIndex, int status)
{
    // Partial 0 addresses the icon with index 1. Widening to 64 bits before the addition keeps the
    // largest int from overflowing.
    if (mIndex != static_cast<uint64_t>(static_cast<int64_t>(partialIndex) + 1))
        return;
    // Compares the old status with the new one, so it must run before mStatus is overwritten. In
    // paste mode an icon that leaves status 3 stays visible.
    if (mShowOnCopy) {
        if (status == 3 && mStatus != 3)
            setVisible(true);
        else if (status != 3 && mStatus == 3 && mCopyMode != 1)
            setVisible(false);
    }
    mStatus = status;
    ApplyAndRecord(status);
}

void CopyIcon::SetCopyMode(int mode)
{
    // mCopyMode still holds the previous mode here, because it is written last. Without tooltips a
    // switch just records the mode and leaves status and colours alone.
    if (mode == 0 && !mCopyTooltip.empty()) {
        if (mShowOnCopy && mCopyMode != 1 && mStatus == 3)
            setVisible(false);
        mStatus = 0;
        ApplyAndRecord(0);
        mTooltip = mCopyTooltip;
    } else if (mode == 1 && !mPasteTooltip.empty()) {
        mTooltip = mStatus == 3 ? kCancelTooltip : mPasteTooltip;
    }
    mCopyMode = mode;
}

void CopyIcon::mouseEnter(const juce::MouseEvent& e)
{
    if (mHover) {
        // Records the status pair first, so that the hover disc set next is temporary and a blink
        // still ends on the resting colours.
        ApplyAndRecord(mStatus);
        SetBackgroundColour(HoverDisc());
    }
    SmartComponent::mouseEnter(e);
}

void CopyIcon::mouseExit(const juce::MouseEvent& e)
{
    if (mHover)
        ApplyAndRecord(mStatus);
    SmartComponent::mouseExit(e);
}

void CopyIcon::PaintContent(juce::Graphics& g)
{
    if (mScStyle) {
        SmartComponent::PaintContent(g);
        return;
    }
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.setColour(Background().GetColour());
    // Insets the disc by an eighth on each side: a 40 by 40 icon gets a 30 by 30 disc at 5, 5.
    g.fillEllipse(0.125f * w, 0.125f * h, 0.75f * w, 0.75f * h);
    PaintText(g);
}

void CopyIcon::HideUnlessActiveOrPasting()
{
    if (mShowOnCopy && mStatus != 3 && mCopyMode != 1)
        setVisible(false);
}

void CopyIcon::Flash()
{
    mBlinking = true;
    mTicks = 0;
    mCycles = 0;
    startTimer(20);
}

void CopyIcon::timerCallback()
{
    if (!mBlinking) {
        stopTimer();
        return;
    }
    // At 0.04 per 20 ms tick, t runs from 0 to 1 in about 26 ticks, so a sweep takes roughly half
    // a second. Then t is capped at 1 and the tick count restarts.
    float t = static_cast<float>(mTicks) * 0.04f;
    ++mTicks;
    if (t >= 1.0f) {
        mTicks = 0;
        ++mCycles;
        t = 1.0f;
    }
    // An active icon already rests in the active text colour, so it sweeps from the on colour;
    // otherwise the blend would start and end on the same colour.
    const bool active = mStatus == 3;
    const juce::Colour startText = active ? mColours.onText : mCurrentText;
    const juce::Colour startDisc = active ? mColours.dimmedDisc : mCurrentDisc;
    Apply(startText.interpolatedWith(mColours.activeText, t), startDisc.interpolatedWith(mColours.dimmedDisc, t));
    if (mCycles >= kSweeps) {
        stopTimer();
        mCycles = 0;
        Apply(mCurrentText, mCurrentDisc);
        HideUnlessActiveOrPasting();
    }
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
