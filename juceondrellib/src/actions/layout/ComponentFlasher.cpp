/*
 * Flashes colour attributes of components by blending them towards a flash colour and back, driven
 * by a timer. Create reads timings and targets from XML, and each target keeps its base colour,
 * flash colour and the colour last written. FlashComponents or FlashSingle ends a running flash,
 * picks the first phase, writes the first blend at once and starts the timer. timerCallback then
 * walks through fade-in, hold and fade-out, sharing one phase and one tick counter among all
 * targets. A target whose colour was changed from outside meanwhile drops out of the flash.
 */
#include "ComponentFlasher.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// Marks a target without a colour of its own, which then takes the flasher's colour and strength.
// A declared flash-color with exactly this value is treated the same way.
constexpr juce::uint32 kOwnColour = 0x00ffffffu;

// ticks = ms x rate / 1000, both truncated; bounded so that hostile files cannot overflow.
int TicksOf(double milliseconds, int rate)
{
    const double ms = std::clamp(milliseconds, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
    const uint64_t ticks = static_cast<uint64_t>(ms) * static_cast<uint64_t>(rate) / 1000u;
    return static_cast<int>(std::min<uint64_t>(ticks, std::numeric_limits<int32_t>::max()));
}

bool ReadRefreshColour(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                       const DeclarativeUI::SShared& shared)
{
    const auto* attribute = XMLUtils::GetAttribute("refresh-comp-color-on-flash", node, style);
    if (attribute == nullptr)
        return true;
    return XMLUtils::ResolveConstantReference(std::string_view(attribute->value(), attribute->value_size()),
                                              "refresh-comp-color-on-flash", "component-flasher",
                                              shared.mNumericConstants);
}

ComponentFlasher::Attributes ReadAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    constexpr double kNoLimit = std::numeric_limits<double>::max();
    const auto read = [&](const char* attribute, double fallback) {
        return XMLUtils::GetDoubleAttributeWithMax(attribute, node, style, constants, fallback, kNoLimit);
    };
    const double rate = read("refresh-rate", 20.0);
    // No timer may start without a usable period.
    if (!(rate >= 1.0))
        throw Ondrel::CException("[ComponentFlasher] refresh-rate of component-flasher " + name +
                                     " must be at least 1",
                                 __FILE__, __LINE__);
    ComponentFlasher::Attributes attributes;
    // The cap matches the shortest timer period, 1 ms.
    attributes.refreshRate = static_cast<int>(std::min(rate, 1000.0));
    attributes.fadeInSteps = TicksOf(read("fade-in", 0.0), attributes.refreshRate);
    attributes.holdSteps = TicksOf(read("hold", 0.0), attributes.refreshRate);
    // Fade-out needs at least one step because its last step writes the base colour back and
    // clears the active flag. With none, timerCallback would stop the timer while the flash colour
    // was still showing.
    attributes.fadeOutSteps = std::max(1, TicksOf(read("fade-out", 1000.0), attributes.refreshRate));
    // The alpha is split off as the flash strength and the colour itself made opaque: an alpha of
    // 128 gives a strength of about 0.5, so the blend goes only halfway.
    if (const auto colour = AColour::GetOptionalColourAttribute("flash-color", node, nullptr, shared)) {
        attributes.flashColour = colour->withAlpha(static_cast<juce::uint8>(0xff));
        attributes.strength = static_cast<float>(colour->getAlpha()) / 255.0f;
    }
    attributes.refreshColourOnFlash = ReadRefreshColour(node, style, shared);
    return attributes;
}

void AddChild(ComponentFlasher& flasher, const rapidxml::xml_node<char>* child, DeclarativeUI::SShared& shared)
{
    const auto* title = child->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
    const std::string componentName = shared.ReplaceConstants(std::string(title->value(), title->value_size()));
    const auto found = shared.mComponents.find(componentName);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("[ComponentFlasher] Unknown component " + componentName, "Create", __LINE__);
    SmartComponent& component = *found->second;
    const auto* type = child->first_attribute("flash-type");
    XMLUtils::ThrowIfAttributeMissing(type, __FILE__, __LINE__, "flash-type", {});
    const std::string attribute(type->value(), type->value_size());
    const AttributesMap::Attribute* entry = component.GetAttributesMap().Find(attribute);
    if (entry == nullptr)
        throw Ondrel::CException("[ComponentFlasher] Unknown flash-type in component-flasher " + flasher.name +
                                     ": " + attribute,
                                 __FILE__, __LINE__);
    // The attribute is written on each tick through its setter, so unsuitable ones are refused
    // while loading and not in the middle of a flash.
    if (entry->kind != AttributeKind::Colour || HasFlag(entry->flags, AttributeFlags::ReadOnly) || !entry->setter)
        throw Ondrel::CException("[ComponentFlasher] Attribute " + attribute + " for SmartComponent " +
                                     componentName + " is not a color or is read only",
                                 __FILE__, __LINE__);
    const auto colour = AColour::GetOptionalColourAttribute("flash-color", child, nullptr, shared);
    flasher.AddFlashTarget(&component, attribute, colour.value_or(juce::Colour(kOwnColour)));
}

} // namespace

ComponentFlasher* ComponentFlasher::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    // A throw from AddChild frees the flasher through the unique_ptr. Child nodes with other tags
    // are skipped.
    auto flasher = std::make_unique<ComponentFlasher>(name, ReadAttributes(node, name, shared));
    for (const auto* child = node->first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
        AddChild(*flasher, child, shared);
    return flasher.release();
}

ComponentFlasher::ComponentFlasher(std::string flasherName, const Attributes& attributes) : mAttributes(attributes)
{
    name = std::move(flasherName);
    using namespace DeclarativeUI;
    RegisterSlot("FinishFlash", e_void_void, std::function<void()>([this] { FinishFlash(); }));
    RegisterSlot("FlashComponents", e_void_void, std::function<void()>([this] { FlashComponents(); }));
    // The integer only lets signals that carry one be connected; its value is ignored.
    RegisterSlot("FlashComponentsInt", e_void_int, std::function<void(int)>([this](int) { FlashComponents(); }));
}

// Colours are not restored: the components may be going away with the GUI.
ComponentFlasher::~ComponentFlasher()
{
    // The timer and the slots both call into this object, so they are cut off before its members
    // are destroyed.
    stopTimer();
    EndSlotConnections();
}

juce::Colour ComponentFlasher::ReadColour(SmartComponent& component, const std::string& attribute)
{
    return static_cast<juce::Colour>(component.GetAttributesMap().GetEntry(attribute).getter(component));
}

void ComponentFlasher::WriteColour(SmartComponent& component, const std::string& attribute, juce::Colour colour)
{
    component.GetAttributesMap().GetEntry(attribute).setter(component, AttributeValue(colour));
    component.repaint();
}

void ComponentFlasher::AddFlashTarget(SmartComponent* component, const std::string& attribute, juce::Colour colour)
{
    if (component == nullptr)
        return;
    FlashEntry entry;
    entry.attribute = attribute;
    // Either way the stored colour is opaque and the alpha is kept apart as the strength, so that
    // Amount alone decides how far the blend goes.
    if (colour.getARGB() == kOwnColour) {
        entry.flashColour = mAttributes.flashColour.withAlpha(static_cast<juce::uint8>(0xff));
        entry.flashAlpha = mAttributes.strength;
    } else {
        entry.flashColour = colour.withAlpha(static_cast<juce::uint8>(0xff));
        entry.flashAlpha = static_cast<float>(colour.getAlpha()) / 255.0f;
    }
    entry.baseColour = ReadColour(*component, attribute);
    entry.currentColour = entry.baseColour;
    // There is one entry per component: adding the same component again, even with another
    // attribute, replaces the earlier target.
    mComponents[component] = entry;
    // Needed so that onSmartComponentDeleted can drop the entry before its raw pointer goes stale.
    component->AddListener(this);
}

const SmartComponent* ComponentFlasher::GetFlashing() const
{
    for (const auto& [component, entry] : mComponents)
        if (entry.active)
            return component;
    return nullptr;
}

// Puts the base colours back before a new flash reads them. Otherwise a flash started during
// another would take a blended colour for the base and leave it behind at the end.
void ComponentFlasher::RestoreActive()
{
    stopTimer();
    mAttributes.tick = 0;
    for (auto& [component, entry] : mComponents)
        if (entry.active)
            WriteColour(*component, entry.attribute, entry.baseColour);
}

void ComponentFlasher::StartPhase()
{
    RestoreActive();
    if (mAttributes.fadeInSteps > 0) {
        mAttributes.phase = kFadeIn;
    } else if (mAttributes.holdSteps > 0) {
        mAttributes.phase = kHold;
    } else {
        mAttributes.phase = kFadeOut;
        // Fade-out counts down, so it starts from its full step count; the other phases count up
        // from the 0 set by RestoreActive.
        mAttributes.tick = mAttributes.fadeOutSteps;
    }
}

void ComponentFlasher::StartTimer()
{
    // A rate of 20 gives 50 ms and a rate of 300 gives 3 ms, rounded down. The lower bounds cover
    // Attributes passed straight to the constructor, which did not go through the check in
    // ReadAttributes.
    const float rate = static_cast<float>(std::max(1, mAttributes.refreshRate));
    startTimer(std::max(1, static_cast<int>(1000.0f / rate)));
}

// The share of the flash colour in the blend. With a strength of 0.5 and 20 fade-out steps, tick
// 10 gives 0.25 and tick 0 gives the plain base colour.
float ComponentFlasher::Amount(const FlashEntry& entry) const
{
    const auto fraction = [this](int steps) {
        return steps > 0 ? static_cast<float>(mAttributes.tick) / static_cast<float>(steps) : 0.0f;
    };
    switch (mAttributes.phase) {
    case kFadeIn:
        return entry.flashAlpha * fraction(mAttributes.fadeInSteps);
    case kHold:
        return entry.flashAlpha;
    default:
        return entry.flashAlpha * fraction(mAttributes.fadeOutSteps);
    }
}

void ComponentFlasher::WriteBlend(SmartComponent& component, FlashEntry& entry)
{
    // The written colour is kept because timerCallback compares it with the attribute to notice
    // changes from outside. This relies on the getter returning just what the setter was given.
    entry.currentColour = entry.baseColour.interpolatedWith(entry.flashColour, Amount(entry));
    WriteColour(component, entry.attribute, entry.currentColour);
}

void ComponentFlasher::FlashComponents()
{
    StartPhase();
    for (auto& [component, entry] : mComponents) {
        // Without the refresh, the base stays the one read when the target was added or last
        // flashed by FlashSingle, so colour changes made since then are lost when the flash ends.
        if (mAttributes.refreshColourOnFlash)
            entry.baseColour = ReadColour(*component, entry.attribute);
        entry.active = true;
        WriteBlend(*component, entry);
    }
    StartTimer();
}

void ComponentFlasher::FlashSingle(SmartComponent* component)
{
    const auto found = mComponents.find(component);
    // Unknown components, null included, return before StartPhase, so a running flash is not
    // disturbed.
    if (found == mComponents.end())
        return;
    StartPhase();
    FlashEntry& entry = found->second;
    // Read afresh here whatever refreshColourOnFlash says.
    entry.baseColour = ReadColour(*component, entry.attribute);
    entry.active = true;
    WriteBlend(*component, entry);
    StartTimer();
}

void ComponentFlasher::timerCallback()
{
    // With 2 fade-in, 1 hold and 2 fade-out steps, the start shows the base colour and the calls
    // then give 1/2, full, full, 1/2 and base. A sixth call finds tick at 0 and stops the timer.
    // The reference matters: Amount reads the same counter from mAttributes.
    int& tick = mAttributes.tick;
    if (mAttributes.phase == kFadeIn) {
        if (tick < mAttributes.fadeInSteps) {
            ++tick;
        } else {
            mAttributes.phase = kHold;
            tick = 0;
        }
    }
    // A phase that ends hands over to the next one within the same tick.
    if (mAttributes.phase == kHold) {
        if (tick < mAttributes.holdSteps) {
            ++tick;
        } else {
            mAttributes.phase = kFadeOut;
            tick = mAttributes.fadeOutSteps;
        }
    }
    if (mAttributes.phase == kFadeOut) {
        if (tick == 0) {
            stopTimer();
            return;
        }
        --tick;
    }
    // Targets that drop out do not end the flash; the timer runs on to the end of fade-out even
    // when none is left active.
    for (auto& [component, entry] : mComponents) {
        if (!entry.active)
            continue;
        // Someone else set the colour: it is theirs now.
        if (ReadColour(*component, entry.attribute) != entry.currentColour) {
            entry.active = false;
            continue;
        }
        WriteBlend(*component, entry);
        // At tick 0 the blend just written was the base colour, so the target is finished and
        // later changes to its colour are no longer watched.
        if (mAttributes.phase == kFadeOut && tick == 0)
            entry.active = false;
    }
}

void ComponentFlasher::FinishFlash()
{
    RestoreActive();
}

// The colour is not written back, as the component is going away. The other targets carry on with
// their flash.
void ComponentFlasher::onSmartComponentDeleted(SmartComponent* component)
{
    mComponents.erase(component);
}

} // namespace Ondrel::JuceOndrelLib
