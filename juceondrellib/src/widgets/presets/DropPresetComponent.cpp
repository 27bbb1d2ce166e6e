/*
 * Lets one preset be dragged onto a slot and shows the state of the drag as a flat colour over the
 * component. ShowColour sets the colour that PaintOverlay fills, for the drag handlers as well as
 * for the hint's fade. StartHint sets a countdown that timerCallback steps down, and an accepted
 * drag event stops that timer so that fade and hover do not overwrite each other. While the
 * component is disabled, the hint, the handlers and the painting do nothing.
 */
#include "widgets/presets/DropPresetComponent.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/component/DropComponentMouseGroup.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {
// Transparent white, also the header's starting value for both colours, means that nothing is
// painted. PaintOverlay compares the whole value, not just the alpha.
constexpr juce::uint32 kNoColour = 0x00ffffff;
}

DropPresetComponent::DropPresetComponent(const std::string& name, int slot, bool dragOnly, juce::Colour dragColour)
    : SmartComponent(name), mSlot(slot), mDragOnly(dragOnly), mDragColour(dragColour)
{
    using namespace DeclarativeUI;
    RegisterSignal("SlotToLoad", e_void_string_int, &mSlotToLoad);
    RegisterSignal("DragEnteredOnDragOnly", e_void_int, &mDragEnteredOnDragOnly);
    RegisterSignal("DragEnter", e_void_void, &mDragEnter);
    RegisterSignal("DragExit", e_void_void, &mDragExit);
    RegisterSignal("DragIsOver", e_void_int, &mDragIsOver);
    RegisterSlot("StartDraggingPreset", e_void_void, std::function<void()>([this] { StartHint(); }));
    // A value above 0 disables the component, while 0 or less enables it again.
    RegisterSlot("DisableDropPreset", e_void_int, std::function<void(int)>([this](int v) { SetDisabledValue(v); }));
}

DropPresetComponent::~DropPresetComponent()
{
    stopTimer();
}

std::unique_ptr<DropPresetComponent> DropPresetComponent::Create(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    int slot = 0;
    // Without the attribute the slot is 0. std::stoi stops at the first character that is no
    // digit, so "3b" gives 3.
    if (const auto* attribute = node->first_attribute("slot"))
        // std::stoi throws on a text that is no number: the component is not built.
        slot = std::stoi(shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size())));
    // Only the presence of the attribute counts; its value is not read.
    const bool dragOnly = XMLUtils::GetAttribute("drag_only", node, style) != nullptr;
    const juce::Colour colour =
        AColour::GetOptionalColourAttribute("fg_drag_color", node, style, shared).value_or(juce::Colour(kNoColour));
    return std::make_unique<DropPresetComponent>(name, slot, dragOnly, colour);
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The background's colour becomes the resting colour to which a drag returns when it leaves or
    // drops. The drag-only form keeps transparent white, so its overlay never paints.
    if (!mDragOnly)
        mNormalColour = mCurrentColour = Background().GetColour();
}

void DropPresetComponent::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    if (mEnabled && mCurrentColour.getARGB() != kNoColour)
        FillWithColour(g, mCurrentColour);
}

void DropPresetComponent::ShowColour(juce::Colour colour)
{
    mCurrentColour = colour;
    repaint();
}

void DropPresetComponent::StartHint()
{
    if (!mEnabled || mDragOnly)
        return;
    // A call during a running fade starts it again from full strength.
    mCountdown = kFadeSteps;
    startTimer(kFirstStepMs);
}

void DropPresetComponent::timerCallback()
{
    // Each step is a single shot: the timer is stopped first and started again only if the fade
    // goes on. That allows a first wait of 10 ms and later ones of 100 ms.
    stopTimer();
    // The countdown wraps past zero: the step after the transparent one ends the fade.
    if (!mEnabled || mDragOnly || mCountdown > kFadeSteps)
        return;
    // The alpha falls in proportion to the countdown: a drag colour of alpha 128 at countdown 5
    // gives 0.5 * 128 / 255, about 0.251, and so alpha 64. Counting from 10 to 0 shows eleven
    // colours within about a second.
    const float fraction = static_cast<float>(mCountdown) / static_cast<float>(kFadeSteps) *
                           static_cast<float>(mDragColour.getAlpha()) / 255.0f;
    const auto alpha = fraction <= 0.0f   ? juce::uint8{0}
                       : fraction >= 1.0f ? juce::uint8{255}
                                          : static_cast<juce::uint8>(std::lround(fraction * 255.0f));
    ShowColour(mDragColour.withAlpha(alpha));
    --mCountdown;
    startTimer(kStepMs);
}

IPresetDragSource* DropPresetComponent::SourceOf(const SourceDetails& details)
{
    // Null when the source component is already gone or does not offer presets.
    return dynamic_cast<IPresetDragSource*>(details.sourceComponent.get());
}

bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& details)
{
    const IPresetDragSource* source = SourceOf(details);
    if (source == nullptr)
        return false;
    // A slot takes one preset, so a drag of several is refused unless this form only reports
    // drags. mEnabled is not looked at here; the handlers test it themselves.
    return mDragOnly || source->CountDraggedPresets() == 1;
}

void DropPresetComponent::itemDragEnter(const SourceDetails& details)
{
    if (!mEnabled || !isInterestedInDragSource(details))
        return;
    // The hover colour replaces a hint that is still fading; a later step would otherwise paint
    // over it.
    stopTimer();
    mDragEnter();
    mDragIsOver(1);
    if (mDragOnly)
        mDragEnteredOnDragOnly(1);
    else
        ShowColour(mDragColour);
    // The groups mark themselves once and tell their own listeners.
    for (juce::Component* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* group = dynamic_cast<DeclarativeUI::DropComponentMouseGroup*>(parent))
            group->itemDragEnter(details);
}

// The enclosing groups end their hover by their own watch of the drag: the
// exit position JUCE hands over does not tell whether the drag left them.
void DropPresetComponent::itemDragExit(const SourceDetails& details)
{
    if (!mEnabled || !isInterestedInDragSource(details))
        return;
    stopTimer();
    mDragExit();
    mDragIsOver(0);
    if (!mDragOnly)
        ShowColour(mNormalColour);
}

void DropPresetComponent::itemDropped(const SourceDetails& details)
{
    if (!mEnabled || mDragOnly || !isInterestedInDragSource(details))
        return;
    // JUCE may not call itemDragExit after a drop, so the timer and the resting colour are dealt
    // with here too.
    stopTimer();
    ShowColour(mNormalColour);
    // SourceOf cannot be null here, as the interest test above has already found the source. An
    // empty path is logged but loads nothing.
    const std::string path = SourceOf(details)->GetDraggedPresetPath();
    CLog::GetInstance()->LogArgs("gui", CLog::kNotice, "drop on slot ", mSlot, " preset ", path);
    if (!path.empty())
        mSlotToLoad(path, mSlot);
}

} // namespace Ondrel::JuceOndrelLib
