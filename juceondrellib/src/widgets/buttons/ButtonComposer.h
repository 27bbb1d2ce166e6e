/*
 * Joins a button and a list of feature classes into one final class at compile time. The button's
 * virtual calls arrive here and are passed on by fold expressions, in the order of the template
 * arguments. Private helpers test whether a feature has the matching hook and call it only then.
 * Painting, layout and attribute reading run through every hook, while the value and active
 * queries stop at the first answer.
 */
#pragma once

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/buttons/IButton.h"

#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// An IButton joined at compile time with its features. In each operation the
// button runs first and the features' hooks follow; for values, the first
// feature with an answer wins over the button's rule. A feature without a
// hook adds nothing. Tag only names the composition (its static kType).
template <class Tag, class... Features>
class ButtonComposer final : public IButton, public Features... {
public:
    // Bases are constructed in declaration order, so the IButton part is complete before any
    // feature's constructor runs. Features must be default constructible.
    ButtonComposer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids)
        : IButton(name, generator, ids), Features()...
    {
    }
    // The features go first (their members may still use the button).
    ~ButtonComposer() override = default;

    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    IButton& GetButton() override { return *this; }

    void PaintContent(juce::Graphics& g) override
    {
        IButton::PaintContent(g);
        (PaintOf<Features>(g), ...);
    }
    void BeforePaint() override
    {
        IButton::BeforePaint();
        (BeforePaintOf<Features>(), ...);
    }
    void LayoutChildren() override
    {
        IButton::LayoutChildren();
        (LayoutOf<Features>(), ...);
    }
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override
    {
        IButton::SetWidgetAttributes(node, style, shared);
        (SetAttributesOf<Features>(node, style, shared), ...);
    }
    float GetValueForState(bool state) override
    {
        // Once a feature has answered, the conditional keeps that value and later hooks are not
        // called. If the first feature returns nullopt and the second 0.5, the result is 0.5, and
        // IButton's rule is not consulted.
        std::optional<float> value;
        ((value = value ? value : ValueOf<Features>(state)), ...);
        return value ? *value : IButton::GetValueForState(state);
    }
    bool IsParamActive(DeclarativeUI::ParamId id) override
    {
        std::optional<bool> active;
        ((active = active ? active : ActiveOf<Features>(id)), ...);
        return active ? *active : IButton::IsParamActive(id);
    }
    const AttributesMap& GetAttributesMap() const override
    {
        // Built once per composition, on the first call; this is used only during that build, so
        // the result must not depend on the particular button.
        static const AttributesMap map = [this] {
            AttributesMap built(IButton::GetAttributesMap().GetName(), IButton::GetAttributesMap());
            built.DefConstant("type", AttributeValue::Borrow(Tag::kType));
            (AddEntriesOf<Features>(built), ...);
            return built;
        }();
        return map;
    }

private:
    template <class F>
    void PaintOf(juce::Graphics& g)
    {
        // The hook must be public, or the test fails and it is skipped without an error. It must
        // not be virtual with this signature: the composer's own override would then be called
        // again, without end.
        if constexpr (requires(F& f) { f.PaintContent(g); })
            static_cast<F&>(*this).PaintContent(g);
    }
    template <class F>
    void BeforePaintOf()
    {
        if constexpr (requires(F& f) { f.BeforePaint(); })
            static_cast<F&>(*this).BeforePaint();
    }
    template <class F>
    void LayoutOf()
    {
        if constexpr (requires(F& f) { f.LayoutChildren(); })
            static_cast<F&>(*this).LayoutChildren();
    }
    template <class F>
    void SetAttributesOf(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                         DeclarativeUI::SShared& shared)
    {
        if constexpr (requires(F& f) { f.SetAttributes(node, style, shared); })
            static_cast<F&>(*this).SetAttributes(node, style, shared);
    }
    template <class F>
    std::optional<float> ValueOf(bool state)
    {
        // A hook that returns an empty optional passes the question on; one that returns a plain
        // float answers every time.
        if constexpr (requires(F& f) { f.GetValueForState(state); })
            return static_cast<F&>(*this).GetValueForState(state);
        else
            return std::nullopt;
    }
    template <class F>
    std::optional<bool> ActiveOf(DeclarativeUI::ParamId id)
    {
        if constexpr (requires(F& f) { f.IsParamActive(id); })
            return static_cast<F&>(*this).IsParamActive(id);
        else
            return std::nullopt;
    }
    template <class F>
    static void AddEntriesOf(AttributesMap& map)
    {
        // Tested without an object, so only a static function counts as this hook.
        if constexpr (requires { F::AddAttributesToMap(map); })
            F::AddAttributesToMap(map);
    }
};

} // namespace Ondrel::JuceOndrelLib
