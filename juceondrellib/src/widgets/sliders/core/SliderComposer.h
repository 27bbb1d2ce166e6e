#pragma once

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "ISlider.h"
#include "widgets/sliders/features/SliderFeature.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One slider class: a view joined at compile time with the ordered mix-ins of
// a feature set. In each operation the view runs first and the mix-ins' hooks
// follow in list order, or the first hook with an opinion wins; a mix-in
// without a hook adds nothing and costs nothing. FeatureSet only names the
// composition (its static kTypeName).
template <class View, class FeatureSet, class... With>
class SliderComposer final : public View, public With... {
public:
    using ParamId = DeclarativeUI::ParamId;

    template <class... Args>
    explicit SliderComposer(Args&&... args) : View(std::forward<Args>(args)...), With()...
    {
    }
    ~SliderComposer() override = default;

    ISlider& GetSlider() override { return *this; }
    const ISlider& GetSlider() const override { return *this; }

    // Every answer counts, and all are asked; "alpha-hit-test" false bypasses them all.
    bool hitTest(int x, int y) override
    {
        if (this->mNoAlphaHitTest)
            return true;
        bool hit = View::hitTest(x, y);
        (HitTestOf<With>(x, y, hit), ...);
        return hit;
    }

    void PaintContent(juce::Graphics& g) override
    {
        // The view stands aside while a mix-in shows something in its place (display state 1).
        if (this->GetDisplayState() != 1)
            View::PaintContent(g);
        (PaintOf<With>(g), ...);
    }

    // The last mix-in with a position, else the view's.
    SliderFeature::Point GetSliderPopupPosition() const override
    {
        SliderFeature::Point position = SliderFeature::kNoPosition;
        (PopupOf<With>(position), ...);
        return position != SliderFeature::kNoPosition ? position : View::GetSliderPopupPosition();
    }

    const AttributesMap& GetAttributesMap() const override
    {
        static const AttributesMap map = [this] {
            AttributesMap built(std::string(View::GetViewTypeName()), View::GetAttributesMap());
            built.DefConstant("type", AttributeValue::Borrow(FeatureSet::kTypeName));
            (AddEntriesOf<With>(built), ...);
            return built;
        }();
        return map;
    }

    void UpdateViewFromModel(ParamId id) override
    {
        View::UpdateViewFromModel(id);
        (ParamChangedOf<With>(id), ...);
    }

    void SetExternalValue(ParamId id, float value) override
    {
        View::SetExternalValue(id, value);
        (ExternalValueOf<With>(id, value), ...);
    }

    void GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override
    {
        View::GetParamDisplayInfos(infos);
        (TooltipOf<With>(infos), ...);
        const ParamId current = this->GetCurrentParamId();
        if (current == DeclarativeUI::kNoParamId)
            return;
        for (auto& info : infos) {
            if (info.paramId == current) {
                info.flag = 1;
                break;
            }
        }
    }

    // The hooks in order until one consumes (none while the view refuses drags), then the view's.
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, ParamId& id) override
    {
        if (this->CanDrag()) {
            bool consumed = false;
            ((consumed = consumed || MouseOf<With>(kind, e, id)), ...);
            if (consumed)
                return true;
        }
        return View::InterceptMouseEvent(kind, e, id);
    }

    bool InterceptMouseWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, ParamId& id) override
    {
        bool answered = false;
        bool consumed = false;
        (WheelOf<With>(e, wheel, id, answered, consumed), ...);
        return answered ? consumed : View::InterceptMouseWheel(e, wheel, id);
    }

    float GetDragSensitivity(const juce::MouseEvent& e, ParamId id) override
    {
        float answer = ISlider::kNoSensitivity;
        ((answer = answer != ISlider::kNoSensitivity ? answer : SensitivityOf<With>(e, id)), ...);
        return answer != ISlider::kNoSensitivity ? answer : View::GetDragSensitivity(e, id);
    }

    ISlider::DragResult ApplyDragDelta(ParamId id, float value, float delta) override
    {
        ISlider::DragResult answer{ISlider::kNoDragValue, false};
        ((answer = answer.value != ISlider::kNoDragValue ? answer : DeltaOf<With>(id, value, delta)), ...);
        return answer.value != ISlider::kNoDragValue ? answer : View::ApplyDragDelta(id, value, delta);
    }

    std::string_view GetViewTypeName() const override { return View::GetViewTypeName(); }
    std::string_view GetCompositionTypeName() const override { return FeatureSet::kTypeName; }

private:
    template <class M>
    void HitTestOf(int x, int y, bool& hit)
    {
        if constexpr (requires(M& m) { m.HitTest(x, y); })
            hit = static_cast<M&>(*this).HitTest(x, y) && hit;
    }
    template <class M>
    void PaintOf(juce::Graphics& g)
    {
        if constexpr (requires(M& m) { m.Paint(g); })
            static_cast<M&>(*this).Paint(g);
    }
    template <class M>
    void PopupOf(SliderFeature::Point& position) const
    {
        const SliderFeature::Point own = static_cast<const M&>(*this).GetPopupPosition();
        if (own != SliderFeature::kNoPosition)
            position = own;
    }
    template <class M>
    static void AddEntriesOf(AttributesMap& map)
    {
        if constexpr (requires { M::AddAttributesToMap(map); })
            M::AddAttributesToMap(map);
    }
    template <class M>
    void ParamChangedOf(ParamId id)
    {
        if constexpr (requires(M& m) { m.OnParamChanged(static_cast<int>(id)); })
            static_cast<M&>(*this).OnParamChanged(static_cast<int>(id));
    }
    template <class M>
    void ExternalValueOf(ParamId id, float value)
    {
        if constexpr (requires(M& m) { m.SetExternalValue(static_cast<int>(id), value); })
            static_cast<M&>(*this).SetExternalValue(static_cast<int>(id), value);
    }
    template <class M>
    void TooltipOf(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
    {
        if constexpr (requires(M& m) { m.AddParamTooltipInfos(infos); })
            static_cast<M&>(*this).AddParamTooltipInfos(infos);
    }
    // Hooks see the id as an int behind a pointer and may change it.
    template <class M>
    bool MouseOf(int kind, const juce::MouseEvent& e, ParamId& id)
    {
        if constexpr (requires(M& m, int* p) { m.InterceptMouseEvent(kind, e, p); }) {
            int hookId = static_cast<int>(id);
            const bool consumed = static_cast<M&>(*this).InterceptMouseEvent(kind, e, &hookId);
            id = static_cast<ParamId>(hookId);
            return consumed;
        } else {
            return false;
        }
    }
    template <class M>
    void WheelOf(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, ParamId& id, bool& answered,
                 bool& consumed)
    {
        if constexpr (requires(M& m, int* p) { m.InterceptMouseWheel(e, wheel, p); }) {
            if (answered)
                return;
            int hookId = static_cast<int>(id);
            consumed = static_cast<M&>(*this).InterceptMouseWheel(e, wheel, &hookId);
            id = static_cast<ParamId>(hookId);
            answered = true;
        }
    }
    template <class M>
    float SensitivityOf(const juce::MouseEvent& e, ParamId id)
    {
        if constexpr (requires(M& m) { m.GetDragSensitivity(e, static_cast<int>(id)); })
            return static_cast<M&>(*this).GetDragSensitivity(e, static_cast<int>(id));
        else
            return ISlider::kNoSensitivity;
    }
    template <class M>
    ISlider::DragResult DeltaOf(ParamId id, float value, float delta)
    {
        if constexpr (requires(M& m) { m.ApplyDragDelta(static_cast<int>(id), value, delta); })
            return static_cast<M&>(*this).ApplyDragDelta(static_cast<int>(id), value, delta);
        else
            return {ISlider::kNoDragValue, false};
    }
};

} // namespace Ondrel::JuceOndrelLib
