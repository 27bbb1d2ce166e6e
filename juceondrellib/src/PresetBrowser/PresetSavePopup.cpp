/*
 * Keeps what a widget prepared until the answer arrives, then passes the saved identity to that
 * widget's listener.
 */
#include "PresetBrowser/PresetSavePopup.h"

#include "PresetBrowser/SavePopupListener.h"

namespace Ondrel::JuceOndrelLib {

PresetSavePopup::PresetSavePopup(const std::string& name) : SmartComponent(name) {}

PresetSavePopup::~PresetSavePopup() = default;

std::unique_ptr<PresetSavePopup> PresetSavePopup::Create(const std::string& name)
{
    return std::make_unique<PresetSavePopup>(name);
}

void PresetSavePopup::PrepareForPart(const PresetDataId& identity, SavePopupListener* listener, int voiceNumber)
{
    mIdentity = identity;
    mListener = listener;
    mVoiceNumber = voiceNumber;
}

void PresetSavePopup::ReportSaved(const PresetDataId& saved)
{
    // Without a listener the answer is dropped. The pointer is not owned: its target has to live
    // until the answer or the next PrepareForPart.
    if (mListener != nullptr)
        mListener->OnPresetSaved(saved);
}

} // namespace Ondrel::JuceOndrelLib
