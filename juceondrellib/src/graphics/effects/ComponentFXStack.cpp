/*
 * Builds a widget's shadow effects from numbered attributes, copies them between widgets, and
 * paints and measures them. Reading walks the numbers upwards, and each type word selects a class
 * whose settings come from attributes sharing the number's prefix. Copying creates a fresh effect
 * bound to the target, because an effect refers to its owner, then transfers the common flags and
 * lets the effect fill in its own settings. The stack owns its effects and goes through them in
 * the order they were added, so that order decides which one is painted on top within a layer.
 */
#include "ComponentFXStack.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "ComponentDropShadow.h"
#include "ComponentDualInnerShadow.h"
#include "ComponentInnerShadow.h"

namespace Ondrel::JuceOndrelLib {
namespace {

namespace FX = EffectNames;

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
    // Looks up the prefixed name, such as "fx2-" plus the option, with the node and its style; the
    // default applies when the lookup yields no value.
    const auto readBool = [&](std::string_view name, bool defaultValue) {
        return XMLUtils::GetOptionalBoolAttribute(prefix + std::string(name), node, style, shared.mNumericConstants)
            .value_or(defaultValue);
    };
    // The shadow's own on attribute is read but does not switch it off: "fx<N>-on" does.
    const auto readShadow = [&](std::string_view word, bool inner) {
        ShadowEffect shadow = FreshShadow(inner);
        shadow.ReadFromXml(prefix + std::string(word), node, style, shared);
        shadow.on = true;
        return shadow;
    };
    // The layer has to be known before construction, since the inner effects take it as a
    // constructor argument.
    const auto layerOf = [&](std::string_view overChildrenOption) {
        return readBool(overChildrenOption, false) ? IComponentFX::OverChildren : IComponentFX::AfterContent;
    };
    std::unique_ptr<IComponentFX> effect;
    if (typeName == FX::kDropShadow) {
        auto drop = std::make_unique<ComponentDropShadow>(owner);
        drop->shadow = readShadow(FX::kDropPrefix, false);
        drop->allowApproximation = readBool(FX::kDropShadowAllowApproximation, true);
        effect = std::move(drop);
    } else if (typeName == FX::kInnerShadow) {
        const ShadowEffect shadow = readShadow(FX::kInnerPrefix, true);
        auto inner = std::make_unique<ComponentInnerShadow>(owner, layerOf(FX::kInnerShadowOverChildren));
        inner->shadow = shadow;
        inner->allowApproximation = readBool(FX::kInnerShadowAllowApproximation, true);
        effect = std::move(inner);
    } else if (typeName == FX::kDualInnerShadow) {
        // For "fx2" the shadow's attributes start with "fx2-dual-inner-".
        const ShadowEffect shadow = readShadow("dual-inner-", true);
        auto dual = std::make_unique<ComponentDualInnerShadow>(owner, layerOf(FX::kDualInnerShadowOverChildren));
        // One set of attributes serves both shadows; SetShadow makes the drop copy.
        dual->SetShadow(shadow);
        dual->allowApproximation = readBool(FX::kDualInnerShadowAllowApproximation, true);
        effect = std::move(dual);
    } else {
        throw CException("[ComponentFXStack] Unknown fx type : " + typeName, __FILE__, __LINE__);
    }
    // Common to all types, so a new branch above only has to fill in its own settings and assign
    // effect.
    effect->SetUseCache(readBool(FX::kUseCache, true));
    effect->SetOn(readBool(FX::kOn, true));
    return effect;
}

} // namespace

std::unique_ptr<ComponentFXStack> ComponentFXStack::ReadFromXml(DeclarativeUI::SmartComponent& owner,
                                                                const rapidxml::xml_node<char>* node,
                                                                const rapidxml::xml_node<char>* style,
                                                                const BasicShared& shared)
{
    std::unique_ptr<ComponentFXStack> stack;
    // The first missing or empty number ends the reading: with "fx1" and "fx3" but no "fx2", only
    // "fx1" is used.
    for (int n = 1;; ++n) {
        const std::string key = "fx" + std::to_string(n);
        const std::string typeName = XMLUtils::GetAttributeString(shared, key, node, style, {});
        if (typeName.empty())
            break;
        // Created only with the first effect, so that a node without effects yields null rather
        // than an empty stack.
        if (!stack)
            stack = std::make_unique<ComponentFXStack>();
        stack->Add(ReadEffect(owner, typeName, key + "-", node, style, shared));
    }
    return stack;
}

// Has to know each word that GetTypeName can return, or CopyTo skips that effect. The settings are
// left at their defaults, and the layer given to inner effects is provisional: CopyTo overwrites
// it.
std::unique_ptr<IComponentFX> ComponentFXStack::CreateEffect(const std::string& typeName,
                                                             DeclarativeUI::SmartComponent& owner)
{
    if (typeName == EffectNames::kDropShadow)
        return std::make_unique<ComponentDropShadow>(owner);
    if (typeName == EffectNames::kInnerShadow)
        return std::make_unique<ComponentInnerShadow>(owner, IComponentFX::AfterContent);
    if (typeName == EffectNames::kDualInnerShadow)
        return std::make_unique<ComponentDualInnerShadow>(owner, IComponentFX::AfterContent);
    return nullptr;
}

void ComponentFXStack::CopyTo(DeclarativeUI::SmartComponent& target) const
{
    ComponentFXStack* targetStack = target.GetFXStack();
    // Owns a new stack until it is handed to the target; it stays null when the target already has
    // one, which is then extended in place.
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
            continue;
        }
        copy->SetLayer(effect->GetLayer());
        copy->SetUseCache(effect->UsesCache());
        copy->SetOn(effect->IsOn());
        copy->DropCache();
        // The effect's own part, its shadows and approximation flag; the flags shared by all
        // effects were set above.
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
    for (const auto& effect : mEffects)
        if (effect->GetLayer() == layer)
            effect->Draw(g, area);
}

juce::Rectangle<int> ComponentFXStack::GetCoveredArea() const
{
    juce::Rectangle<int> area;
    for (const auto& effect : mEffects) {
        const juce::Rectangle<int> covered = effect->GetArea();
        if (covered.isEmpty())
            continue;
        // The first non-empty area is taken as it is, and later ones extend it: x from 10 to 110
        // and x from 2 to 118 give 2 to 118. Without effects the result stays empty. The on flag
        // is not consulted here, so an effect counts with whatever GetArea returns.
        area = area.isEmpty() ? covered : area.getUnion(covered);
    }
    return area;
}

} // namespace Ondrel::JuceOndrelLib
