#pragma once

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib {

// Hears the save popup's answer: the identity the user saved under.
class SavePopupListener {
public:
    virtual ~SavePopupListener() = default;
    virtual void OnPresetSaved(const Ondrel::PresetDataId& saved) = 0;
};

} // namespace Ondrel::JuceOndrelLib
