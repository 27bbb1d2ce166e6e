/*
 * Builds, copies and paints the shadow effects of a component. ReadFromXml walks the attributes
 * fx1, fx2 and so on, and ReadEffect makes an object of the matching class for each; CopyTo
 * remakes the effects for another component through CreateEffect. The type names are compared in
 * both ReadEffect and CreateEffect, so a new effect type has to be added to both. Effects keep the
 * order in which they were added, and within a layer later ones are painted over earlier ones.
 */
#include "graphics/ComponentFXStack.h"

#include "CException.h"
#include "CLog.h"
#include "DeclarativeUI/BasicShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "XMLUtils.h"
#include "graphics/ComponentDropShadow.h"
#include "graphics/ComponentDualInnerShadow.h"
#include "graphics/ComponentInnerShadow.h"

namespace Ondrel::JuceOndrelLib {
namespace {

// A shadow as an effect starts before its attributes are read.
ShadowEffect FreshShadow(bool inner)
{
    ShadowEffect shadow;
    shadow.inner = inner;
    return shadow;
}

// One effect "fx<N>" of type typeName, its attributes under prefix "fx<N>-".
std::unique_ptr<IComponentFX> ReadEffect(DeclarativeUI::SmartComponent& owner, const std::string& typeName,
                                         const std::string& prefix, const rapidxml::xml_node<char>* node,
                                         const rapidxml::xml_node<char>* style, const BasicShared& shared)
{
    // The prefix makes the setting belong to one effect: with "fx2-", the name "on" reads
    // "fx2-on". When no value comes back, defaultValue holds.
    const auto readBool = [&](const std::string& name, bool defaultValue) {
        return XMLUtils::GetOptionalBoolAttribute(prefix + name, node, style, shared.mNumericConstants)
            .value_or(defaultValue);
    };
    // The shadow's own on attribute is read but does not switch it off: "fx<N>-on" does.
    const auto readShadow = [&](const std::string& word, bool inner) {
        ShadowEffect shadow = FreshShadow(inner);
        // For fx1 and the word "drop-", the shadow's attributes are looked up under "fx1-drop-".
        shadow.ReadFromXml(prefix + word, node, style, shared);
        shadow.on = true;
        return shadow;
    };
    // The layer is a constructor argument of the inner shadows, so it is read before they are
    // made: "fx1-inner-shadow-over-children" set to true puts the effect above the children.
    const auto layerOf = [&](const std::string& word) {
        return readBool(word + "shadow-over-children", false) ? IComponentFX::OverChildren : IComponentFX::AfterContent;
    };
    std::unique_ptr<IComponentFX> effect;
    if (typeName == "drop-shadow") {
        auto drop = std::make_unique<ComponentDropShadow>(owner);
        drop->shadow = readShadow("drop-", false);
        drop->allowApproximation = readBool("drop-shadow-allow-approximation", true);
        effect = std::move(drop);
    } else if (typeName == "inner-shadow") {
        const ShadowEffect shadow = readShadow("inner-", true);
        auto inner = std::make_unique<ComponentInnerShadow>(owner, layerOf("inner-"));
        inner->shadow = shadow;
        inner->allowApproximation = readBool("inner-shadow-allow-approximation", true);
        effect = std::move(inner);
    } else if (typeName == "dual-inner-shadow") {
        const ShadowEffect shadow = readShadow("dual-inner-", true);
        auto dual = std::make_unique<ComponentDualInnerShadow>(owner, layerOf("dual-inner-"));
        dual->SetShadow(shadow);
        dual->allowApproximation = readBool("dual-inner-shadow-allow-approximation", true);
        effect = std::move(dual);
    } else {
        // A misspelt type ends the whole read; effects already made are freed with the stack that
        // ReadFromXml holds.
        throw CException("[ComponentFXStack] Unknown fx type : " + typeName, __FILE__, __LINE__);
    }
    effect->SetUseCache(readBool("use-cache", true));
    effect->SetOn(readBool("on", true));
    return effect;
}

} // namespace

std::unique_ptr<ComponentFXStack> ComponentFXStack::ReadFromXml(DeclarativeUI::SmartComponent& owner,
                                                                const rapidxml::xml_node<char>* node,
                                                                const rapidxml::xml_node<char>* style,
                                                                const BasicShared& shared)
{
    std::unique_ptr<ComponentFXStack> stack;
    // The numbering must have no gaps, as the first missing or empty attribute ends the loop: with
    // fx1 and fx3 given, only fx1 is read.
    for (int n = 1;; ++n) {
        const std::string key = "fx" + std::to_string(n);
        const std::string typeName = XMLUtils::GetAttributeString(shared, key, node, style, {});
        if (typeName.empty())
            break;
        // Made at the first effect, so a null result means that the node and its style name none.
        if (!stack)
            stack = std::make_unique<ComponentFXStack>();
        stack->Add(ReadEffect(owner, typeName, key + "-", node, style, shared));
    }
    return stack;
}

std::unique_ptr<IComponentFX> ComponentFXStack::CreateEffect(const std::string& typeName,
                                                             DeclarativeUI::SmartComponent& owner)
{
    if (typeName == "drop-shadow")
        return std::make_unique<ComponentDropShadow>(owner);
    // AfterContent is only a starting value here; CopyTo replaces it with the layer of the source
    // effect.
    if (typeName == "inner-shadow")
        return std::make_unique<ComponentInnerShadow>(owner, IComponentFX::AfterContent);
    if (typeName == "dual-inner-shadow")
        return std::make_unique<ComponentDualInnerShadow>(owner, IComponentFX::AfterContent);
    // Unlike ReadEffect, an unknown type does not throw; the caller has to test for null.
    return nullptr;
}

void ComponentFXStack::CopyTo(DeclarativeUI::SmartComponent& target) const
{
    ComponentFXStack* targetStack = target.GetFXStack();
    // Holds a new stack until all copies are in it. It stays null when the target already has a
    // stack: the copies are then appended to the target's own effects, and that stack is released
    // and set again at the end.
    std::unique_ptr<ComponentFXStack> made;
    if (targetStack == nullptr) {
        made = std::make_unique<ComponentFXStack>();
        targetStack = made.get();
    }
    for (const auto& effect : mEffects) {
        const std::string typeName = effect->GetTypeName();
        std::unique_ptr<IComponentFX> copy = CreateEffect(typeName, target);
        if (!copy) {
            OLOG("gui", CLog::kError,
                 "Trying to copy unknown FX type :" + typeName +
                     ". Maybe you forgot to add it to the ComponentFXStack::CopyTo() method.");
            // Only this effect is left out; the others are still copied.
            continue;
        }
        copy->SetLayer(effect->GetLayer());
        copy->SetUseCache(effect->UsesCache());
        copy->SetOn(effect->IsOn());
        copy->DropCache();
        // The copy was made from this effect's own type name, so CopyToImpl receives an effect of
        // the matching type.
        effect->CopyToImpl(*copy);
        targetStack->Add(std::move(copy));
    }
    // Set last: the target recomputes its painting area from the effects.
    if (made)
        target.SetFXStack(std::move(made));
    else
        target.SetFXStack(target.ReleaseFXStack());
}

void ComponentFXStack::PaintLayer(juce::Graphics& g, int layer, const juce::Rectangle<int>& area) const
{
    // A full painting takes one call per layer; effects on other layers are passed over.
    for (const auto& effect : mEffects)
        if (effect->GetLayer() == layer)
            effect->Draw(g, area);
}

juce::Rectangle<int> ComponentFXStack::GetCoveredArea() const
{
    juce::Rectangle<int> area;
    for (const auto& effect : mEffects) {
        const juce::Rectangle<int> covered = effect->GetArea();
        // An effect without an area adds nothing; if none has one, the result is an empty
        // rectangle.
        if (covered.isEmpty())
            continue;
        // The first area is taken as it is, later ones widen it: x 10, y 10, 20 by 20 joined with
        // x 25, y 5, 10 by 10 gives x 10, y 5, 25 by 25.
        area = area.isEmpty() ? covered : area.getUnion(covered);
    }
    return area;
}

} // namespace Ondrel::JuceOndrelLib
