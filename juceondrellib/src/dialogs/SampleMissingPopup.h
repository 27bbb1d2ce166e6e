#pragma once

#include "Samples/ISamplesManager.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ButtonBase;
class IButton;
class TextBox;

// Posted by a row button to the popup, so that the file dialog opens from the
// message loop once the click has been handled.
struct LocateMessage : juce::Message {
    LocateMessage(int id, std::string missing) : paramId(id), path(std::move(missing)) {}
    int paramId;
    std::string path;
};

// Lists the sample files that the samples managers could not find, one row
// per slot (the path tried and a "Locate" or "Reimport" button), and lets
// the user point to each file again. It opens itself on the first missing
// sample and closes itself with the last row. Message thread only.
class SampleMissingPopup : public ATopLevelComponent,
                           public ISamplesManager::IListener,
                           public juce::MessageListener {
public:
    struct MissingSample {
        unsigned paramId;
        std::string path;
    };

    SampleMissingPopup(const std::string& name, bool copyNoRelocate);
    ~SampleMissingPopup() override;

    // The creator of "sample-missing-popup".
    static std::unique_ptr<SampleMissingPopup> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);

    // Registers a manager once, with the sample parameters it lists now.
    void AddSamplesManager(ISamplesManager* manager);
    // Forgets a manager and its rows (its listener set is left alone).
    void RemoveSamplesManager(ISamplesManager* manager);

    void OnSampleState(unsigned paramId, unsigned code, const std::string& path) override;
    void OnSamplesManagerDestroyed(ISamplesManager* manager) override { RemoveSamplesManager(manager); }
    void SamplesManagerReplaced(ISamplesManager* old, ISamplesManager* replacement) override;

    void handleMessage(const juce::Message& message) override;
    // Asks for the file of a missing path, then loads it into every slot that missed it.
    void Locate(unsigned paramId, const std::string& oldPath);
    // The located file given: copied next to the missing path when asked, then loaded.
    void Relocate(const std::string& oldPath, const juce::File& chosen);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    const std::vector<MissingSample>& GetMissingSamples() const { return mMissingSamples; }
    IButton& GetRowButton(size_t row) { return *mLocateButtons[row]; }
    TextBox& GetRowPathBox(size_t row) { return *mPathBoxes[row]; }
    ButtonBase* GetOkButton() const { return mOkButton; }
    size_t GetManagerCount() const { return mManagers.size(); }
    bool CopiesWithoutRelocating() const { return mCopyNoRelocate; }

private:
    struct ManagerEntry {
        ISamplesManager* manager;
        std::vector<unsigned> paramIds;
    };
    struct Looks {
        juce::Colour pathText{0x00000000};
        juce::Colour pathBackground{0x00000000};
        juce::Colour buttonText{0x00000000};
        juce::Colour buttonBackground{0x00000000};
        juce::Colour buttonHover{0x00000000};
        juce::Font pathFont;
        juce::Font buttonFont;
    };

    void AddOrUpdateRow(unsigned paramId, const std::string& path);
    void RemoveRow(unsigned paramId);
    // Top, Bottom and the rows at the current width.
    int FittedHeight() const;
    ISamplesManager* ManagerOf(unsigned paramId) const;

    bool mCopyNoRelocate;
    std::vector<MissingSample> mMissingSamples;
    std::vector<std::unique_ptr<IButton>> mLocateButtons;
    std::vector<std::unique_ptr<TextBox>> mPathBoxes;
    std::vector<ManagerEntry> mManagers;
    float mTopRatio = 0.0f;
    float mBottomRatio = 0.0f;
    float mRowRatio = 0.0f;
    float mPathFontRatio = 1.0f;
    float mButtonFontRatio = 1.0f;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    DeclarativeUI::SmartComponent* mBottom = nullptr;
    ButtonBase* mOkButton = nullptr;
    bool mLayingOut = false;
    Looks mLooks;
    bool mStateReceived = false;
};

} // namespace Ondrel::JuceOndrelLib
