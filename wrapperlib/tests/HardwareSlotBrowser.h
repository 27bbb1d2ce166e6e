#pragma once

// A preset browser controller that records the hardware's part selections and takes them or not.
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <utility>
#include <vector>

class HardwareSlotBrowser : public Ondrel::JuceOndrelLib::PresetBrowserController {
public:
    explicit HardwareSlotBrowser(Ondrel::IPresetManager* manager) : PresetBrowserController("", manager, {"Orvex V3"})
    {
    }
    bool SelectHardwareSlot(int currentSlot, int index) override
    {
        mAsked.emplace_back(currentSlot, index);
        return mAccept;
    }
    bool mAccept = false;
    std::vector<std::pair<int, int>> mAsked;
};
