#pragma once

#include "DeclarativeUI/SmartComponent.h"
#include "Preset/PresetDataId.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class SavePopupListener;

// TEMPORARY: the GUI's save popup (found under the name "PresetSavePopup")
// until the preset browser's page brings the real dialog. It keeps what a
// widget prepared it with and hands an answer to that widget's listener;
// it draws nothing of its own.
class PresetSavePopup : public DeclarativeUI::SmartComponent {
public:
    explicit PresetSavePopup(const std::string& name);
    ~PresetSavePopup() override;

    static std::unique_ptr<PresetSavePopup> Create(const std::string& name);

    // Prepares saving one voice of a multi: the identity it starts from, who
    // hears the answer and the voice number from 1.
    virtual void PrepareForPart(const PresetDataId& identity, SavePopupListener* listener, int voiceNumber);
    // The answer the dialog gives once the user saved under `saved`.
    void ReportSaved(const PresetDataId& saved);

    const PresetDataId& GetPreparedIdentity() const { return mIdentity; }
    SavePopupListener* GetListener() const { return mListener; }
    int GetVoiceNumber() const { return mVoiceNumber; }

private:
    PresetDataId mIdentity;
    SavePopupListener* mListener = nullptr;
    int mVoiceNumber = 0;
};

} // namespace Ondrel::JuceOndrelLib
