#pragma once

#include "ButtonTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace OrvexTest {

// A discrete fake whose item index follows every write, the way the real
// controller reads its value back (floor(value x count), clamped).
class DiscreteController : public FakeController {
public:
    using FakeController::FakeController;
    void SetValue(bool notify, float value) override
    {
        FakeController::SetValue(notify, value);
        FollowValue(value);
    }
    // A change from elsewhere (host, preset): value and index, nothing recorded.
    void SetItemFromHost(int item)
    {
        const int count = GetItemCount();
        const float value = count > 1 ? static_cast<float>(item) / static_cast<float>(count - 1) : 0.0f;
        SetValueFromHost(value);
        SetIndexFromHost(item);
    }
    bool IsControllerBusy() const override { return busy; }

    bool busy = false;

private:
    void FollowValue(float value)
    {
        const int count = GetItemCount();
        if (count > 0)
            SetIndexFromHost(std::clamp(static_cast<int>(std::floor(value * static_cast<float>(count))), 0, count - 1));
    }
};

// The button bench with discrete controllers that follow their writes.
class SlotBench : public ButtonBench {
public:
    SlotBench() : ButtonBench(nullptr, 1000, 400) {}
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent* owner,
                                                         DUI::IViewControlled* binding) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return ButtonBench::CreateParameterController(id, owner, binding);
        return new DiscreteController(mParameters[static_cast<std::size_t>(id)], id, &Calls());
    }
    // A continuous parameter named name.
    static FakeParameter Continuous(const std::string& name)
    {
        FakeParameter p;
        p.name = name;
        return p;
    }
    // A data parameter named name holding bytes (its declared size).
    static FakeParameter Data(const std::string& name, std::vector<char> bytes)
    {
        FakeParameter p = Continuous(name);
        p.dataSize = bytes.size();
        p.data = std::move(bytes);
        return p;
    }
    // A parameter of count items named name.
    static FakeParameter Discrete(const std::string& name, int count)
    {
        FakeParameter p;
        p.name = name;
        for (int i = 0; i < count; ++i)
            p.items.push_back(name + " " + std::to_string(i));
        return p;
    }
    // The widget's controller at list position, set to item from the host, then the widget told.
    static void Choose(DUI::IViewControlled& widget, int position, int item)
    {
        auto& controller = dynamic_cast<DiscreteController&>(widget.GetParameterControllerAt(position));
        controller.SetItemFromHost(item);
        widget.UpdateViewFromModel(widget.GetEntries()[static_cast<std::size_t>(position)].paramId);
    }
    static int ItemAt(DUI::IViewControlled& widget, int position)
    {
        return widget.GetParameterControllerAt(position).GetItemIndex();
    }
    // The "multiple_params" children naming the parameters in order.
    static std::string ParamList(const std::vector<std::string>& names)
    {
        std::string xml;
        for (const std::string& name : names)
            xml += "<multiple_params param='" + name + "'/>";
        return xml;
    }
};

} // namespace OrvexTest
