#pragma once

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;
class PresetBrowserModel;

// What the preset result list reads its records from: the browser
// controller and its model, neither owned. Row i of the list shows the
// model's record i.
class PresetsResultListController {
public:
    PresetsResultListController(PresetBrowserController* controller, PresetBrowserModel* model)
        : mController(controller), mModel(model)
    {
    }
    virtual ~PresetsResultListController() = default;
    virtual PresetBrowserModel* GetModel() const { return mModel; }

    PresetBrowserController* mController;
    PresetBrowserModel* mModel;
};

} // namespace Ondrel::JuceOndrelLib
