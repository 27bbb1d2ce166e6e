#pragma once

#include "Samples/ISamplesManager.h"
#include "sndfile_wrapper.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;

// The button through which the user puts an audio file into a sample
// parameter: other widgets name the chosen file through its slots, the
// samples manager stores the reference, and "SampleLoaded" follows. A file can
// first be checked (it opens, and its length is within "min-duration" and
// "max-duration"); a refused file is reported in the shared "MessagePopup".
// Message thread only.
class ISampleLoader : public Button, public ISamplesManager::IListener {
public:
    static constexpr uint64_t kNoMaximum = std::numeric_limits<uint64_t>::max();

    // Throws Ondrel::CException when the build has no samples manager.
    ISampleLoader(const std::string& name, DeclarativeUI::SShared& shared);
    ~ISampleLoader() override;

    // Checks the file, then loads it; false (nothing loaded) when it is refused.
    virtual bool LoadSampleChecked(const std::string& path);
    // Stores path (empty: no sample) in the sample parameter.
    virtual void LoadSample(const std::string& path) = 0;
    // "Error" for a result code other than success and empty sample (logged).
    virtual void OnSampleStatus(unsigned code, const std::string& path);
    virtual void SamplesManagerDeleted(ISamplesManager* manager);
    virtual void SamplesManagerReplaced(ISamplesManager* manager);

    // --- ISamplesManager::IListener ------------------------------------------
    void OnSamplesManagerDestroyed(ISamplesManager* manager) override { SamplesManagerDeleted(manager); }
    void SamplesManagerReplaced(ISamplesManager* old, ISamplesManager* replacement) override;

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

    // "show-message-popup", "max-duration" and "min-duration" (node, else its style).
    void ReadLoaderAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    const std::string& GetStatusText() const { return mStatusText; }
    uint64_t GetMaxDurationMs() const { return mMaxDurationMs; }
    uint64_t GetMinDurationMs() const { return mMinDurationMs; }
    bool ShowsMessagePopup() const { return mShowMessagePopup; }
    ISamplesManager* GetSamplesManager() const { return mSamplesManager; }
    // The file of the last length test.
    SoundFile& GetSoundFile() { return mSoundFile; }

    // A duration attribute: leading blanks, then decimal digits up to the first other character (none: 0).
    static uint64_t ReadMilliseconds(const std::string& text);
    // A minimum in seconds as the refusal writes it: 1500 gives "1.5", 2000 "2", 250 "0.25".
    static std::string SecondsText(uint64_t milliseconds);

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void EmitSampleLoaded();

private:
    // Shows the refusal in the popup, or logs it when there is none.
    void Refuse(const std::string& text);

    SoundFile mSoundFile;
    uint64_t mMaxDurationMs = kNoMaximum;
    uint64_t mMinDurationMs = 0;
    MessagePopup* mMessagePopup = nullptr;
    bool mShowMessagePopup = true;
    ISamplesManager* mSamplesManager;
    std::string mStatusText;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mSampleLoaded;
};

} // namespace Ondrel::JuceOndrelLib
