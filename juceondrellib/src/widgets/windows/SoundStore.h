#pragma once

#include "DeclarativeUI/NamedSignal.h"
#include "DeclarativeUI/SmartComponent.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The in-GUI sound store, closed by the Escape key.
// TEMPORARY: only its three optional popups and its two closing signals,
// until the sound store lands.
class SoundStore : public SmartComponent {
public:
    explicit SoundStore(const std::string& name);

    SmartComponent* mOfflinePopup = nullptr;
    SmartComponent* mLoginPopup = nullptr;
    SmartComponent* mLoginInProgress = nullptr;

    NamedSignal<void()> mClosePackPage;
    NamedSignal<void()> mCloseStore;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
