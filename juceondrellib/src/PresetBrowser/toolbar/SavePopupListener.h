#pragma once

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib {

// Hears the save popup's answers: the identity the user confirmed (the
// listener writes it) and every closing of the popup.
class SavePopupListener {
public:
    virtual ~SavePopupListener() = default;
    virtual void OnPresetSaved(const Ondrel::PresetDataId& saved) = 0;
    virtual void PopupClosed() {}
};

} // namespace Ondrel::JuceOndrelLib
