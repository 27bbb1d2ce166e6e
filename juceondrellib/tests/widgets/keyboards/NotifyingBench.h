#pragma once

#include "ButtonTestSupport.h"

#include <string>
#include <vector>

namespace OrvexTest {

// A fake controller that, like the plug-in's, tells its widget of a write
// with notification before the write returns.
class NotifyingController : public FakeController {
public:
    NotifyingController(FakeParameter parameter, int id, ControllerCalls* calls, DUI::IViewControlled* view)
        : FakeController(std::move(parameter), id, calls), mView(view)
    {
    }
    void SetValue(bool notify, float value) override
    {
        FakeController::SetValue(notify, value);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(static_cast<DUI::ParamId>(Id()));
    }

private:
    DUI::IViewControlled* mView;
};

// A button bench whose parameters notify their widgets, with parameters
// named P0, P1, ... and a mouse event maker that keeps the press position.
class NotifyingBench : public ButtonBench {
public:
    explicit NotifyingBench(int parameterCount = 8, int width = 400, int height = 300)
        : ButtonBench(nullptr, width, height)
    {
        for (int i = 0; i < parameterCount; ++i)
            mParameters.push_back(FakeParameter{"P" + std::to_string(i)});
    }
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*,
                                                         DUI::IViewControlled* view) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        return new NotifyingController(mParameters[static_cast<std::size_t>(id)], id, &Calls(), view);
    }
    static FakeController& Controller(DUI::IViewControlled& view, int id)
    {
        return dynamic_cast<FakeController&>(view.GetParameterController(static_cast<DUI::ParamId>(id)));
    }
    static float Value(DUI::IViewControlled& view, int id) { return Controller(view, id).GetValue(); }
    // The writes to one parameter, in order.
    std::vector<float> WritesTo(int id)
    {
        std::vector<float> values;
        for (const auto& write : Calls().values)
            if (write.id == id)
                values.push_back(write.value);
        return values;
    }
};

// A mouse event at (x, y) on component, pressed at down (the event's own point when none).
inline juce::MouseEvent EventAt(juce::Component& component, float x, float y,
                                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                std::optional<juce::Point<float>> down = std::nullopt)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, down.value_or(juce::Point<float>{x, y}), now, 1, false);
}

} // namespace OrvexTest
