#pragma once

// Modulation editors built from inline GUI XML over parameters whose values
// are shared by every controller of an id (as the plug-in's are), named
// "P0" ... "P<n - 1>". Timers are driven by calling their callbacks: in the
// unit-test program an earlier test may have stopped JUCE's dispatch loop,
// after which JUCE posts no messages at all.
#include "ButtonTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace OrvexTest {

// A controller reading and writing the bench's parameter of its id; the
// item index follows the value as the plug-in's does.
class StoredParameterController : public FakeController {
public:
    StoredParameterController(std::vector<FakeParameter>& store, int id, ControllerCalls& calls)
        : FakeController(store[static_cast<std::size_t>(id)], id, &calls), mStore(store)
    {
    }
    float GetValue() const override { return Stored() != nullptr ? Stored()->value : 0.0f; }
    int GetItemCount() const override { return Stored() != nullptr ? static_cast<int>(Stored()->items.size()) : 0; }
    int GetItemIndex() const override
    {
        const int count = GetItemCount();
        if (count < 1)
            return 0;
        return std::clamp(static_cast<int>(GetValue() * static_cast<float>(count)), 0, count - 1);
    }
    void SetValue(bool notify, float value) override
    {
        FakeController::SetValue(notify, value);
        if (FakeParameter* stored = Stored())
            stored->value = value;
    }

private:
    FakeParameter* Stored() const
    {
        const int id = Id();
        return id >= 0 && id < static_cast<int>(mStore.size()) ? &mStore[static_cast<std::size_t>(id)] : nullptr;
    }
    std::vector<FakeParameter>& mStore;
};

class ModulationBench : public ButtonBench {
public:
    // count parameters at 0.5 (no modulation for an amount).
    explicit ModulationBench(int count = 1200, int width = 400, int height = 300) : ButtonBench(nullptr, width, height)
    {
        mParameters.resize(static_cast<std::size_t>(count));
        for (int id = 0; id < count; ++id) {
            mParameters[static_cast<std::size_t>(id)].name = "P" + std::to_string(id);
            mParameters[static_cast<std::size_t>(id)].value = 0.5f;
        }
    }
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        return new StoredParameterController(mParameters, id, Calls());
    }
    FakeParameter& Param(int id) { return mParameters.at(static_cast<std::size_t>(id)); }
    float Value(int id) { return Param(id).value; }
    // A selector of count items at item 0.
    void MakeSelector(int id, int count)
    {
        Param(id).items.assign(static_cast<std::size_t>(count), "item");
        Param(id).value = 0.0f;
    }
    // The values written since the last call, as "id=value" (shortest form: 0.625, 0.5, 0).
    std::vector<std::string> TakeWrites()
    {
        std::vector<std::string> writes;
        for (const ControllerCalls::Write& w : Calls().values) {
            char text[48];
            std::snprintf(text, sizeof text, "%d=%g", w.id, static_cast<double>(w.value));
            writes.emplace_back(text);
        }
        Calls().values.clear();
        return writes;
    }
};

// Drag details whose source component is component.
inline juce::DragAndDropTarget::SourceDetails DragOf(juce::Component& component)
{
    return juce::DragAndDropTarget::SourceDetails(juce::var(), &component, {});
}

} // namespace OrvexTest
