#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "actions/presets/LocalPresetManager.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class MessagePopup;

// A row of preset buttons over a local preset manager's factory presets, a
// window of them shown on the slot components and moved by two scroll
// buttons; a click loads that preset into the target chosen by a discrete
// parameter, as one undoable step. Message thread only.
class MsegPresetBrowser : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public LocalPresetManager::GuiHandler {
public:
    static constexpr const char* kTransactionName = "MSEG Envelope : Preset Load";

    MsegPresetBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      DeclarativeUI::ParamId id, uint32_t scrollStep, bool indexAtZero);
    ~MsegPresetBrowser() override;

    static std::unique_ptr<MsegPresetBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void PlacePresetButtons();

    std::size_t GetWindowOffset() const { return mOffset; }
    int64_t GetTarget() const { return mTarget; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetSlots() const { return mSlots; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetPresetButtons() const { return mPresetButtons; }

private:
    void ForgetButtons();
    void Scroll(bool forwards);
    void LoadPresetOfButton(std::size_t index);

    std::vector<DeclarativeUI::SmartComponent*> mSlots;
    DeclarativeUI::SmartComponent* mLeft = nullptr;
    DeclarativeUI::SmartComponent* mRight = nullptr;
    std::vector<DeclarativeUI::SmartComponent*> mPresetButtons;
    MessagePopup* mMessagePopup = nullptr;
    DeclarativeUI::IParameterControllerGenerator* mPresetSource; // reaches the preset manager and its undo history
    std::size_t mOffset = 0;
    int64_t mTarget = 0;
    uint32_t mScrollStep = 1;
    bool mIndexAtZero = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mPresetLoaded;
};

} // namespace Ondrel::JuceOndrelLib
