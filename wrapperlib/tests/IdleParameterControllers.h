// Widgets bound to parameters that hold 0 and take every write, so that a test or a
// benchmark can read the bindings back from the widgets without a controller.
#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"

#include <string>
#include <vector>

namespace IdleControllersTesting {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

class IdleController : public DUI::IParameterController {
public:
    float GetValue() const override { return 0.0f; }
    float GetDefaultValue() const override { return 0.0f; }
    std::vector<std::string> GetItemList() const override { return {}; }
    int GetItemCount() const override { return 0; }
    int GetItemIndex() const override { return 0; }
    const std::string& GetDescriptorName() const override { return mName; }
    std::string GetName() const override { return mName; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mName; }
    std::size_t GetDataSize() const override { return 0; }
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetData(const void*, int32_t, bool) override {}
    void SetValue(bool, float) override {}

private:
    std::string mName = "p";
};

class IdleParameterControllers : public DUI::IParameterControllerGenerator {
public:
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return new IdleController();
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
};

} // namespace IdleControllersTesting
