#pragma once

// The controller's editor records: private to the controller's sources.
#include "GUI/JucedViewComp.h"
#include "GUI/StandalonePortSettings.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/NKSColorUpdaterTimer.h"
#include "VST3/host/NKSHostNotifier.h"
#include "Remote/RemoteController.h"

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

struct BaseController::EditorState {
    std::unique_ptr<JucedViewComp> viewComp;
    JucedBaseView* view = nullptr;
    std::deque<std::function<void(BaseController&)>> guiTasks;
    std::unique_ptr<NKSColorUpdaterTimer> nksTimer;
    NKSHostNotifier nks;
    int keyColourUpdates = 0;
    // The parts' light GUIs: off, and nothing switches it on.
    bool lightGuiOption = false;
    StandalonePortSettings standalonePorts;
    std::unique_ptr<RemoteController> remoteConsole;
    std::vector<std::string> announcements;
    bool changedFromHardware = false;
    // Hardware browsing: the announcement's lead text once said, the validate button held, its long press done.
    std::string lastBrowseAnnouncement;
    bool validatePressed = false;
    bool likePending = false;
    // The hardware's shift and preset-step button states (the browser page keeps no hardware
    // state of its own).
    bool hardwareShift = false;
    bool previousPressed = false;
    bool nextPressed = false;
    // The instrument each part's view shows (empty: none).
    std::array<std::string, BaseController::kSlotCount> slotViewNames;
    // The part button held until timer 3 fired: its release opens part editing instead.
    bool partButtonLongPress = false;
    // The hardware's "Active Filter" buttons (preset, category) as last written.
    bool activeFilterPreset = false;
    bool activeFilterCategory = false;
    // The slot-transfer keys already handled.
    std::vector<std::string> handledTransferKeys;
};

} // namespace Ondrel::WrapperLib
