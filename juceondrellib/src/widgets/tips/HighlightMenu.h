#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "widgets/buttons/Button.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;

// The button of the sound-design tips: a press opens a menu that shows or
// hides the tips, switches their editing and removes them all after a
// confirmation ("RemoveAll"); pointing at the watched component (its
// "button" attribute) shows the tips for a moment through the shared
// hover parameter. The menu is asynchronous: the values it ticks are read
// when it opens, the choice applied when it closes. Message thread only.
class HighlightMenu : public Button,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public DeclarativeUI::ISmartComponentListener {
public:
    enum Role : int { kOn = 0, kEdit = 1, kHover = 2 };
    enum Item : int { kShowTips = 1, kEditTips = 2, kRemoveAll = 3 };

    HighlightMenu(const std::string& name, int toggleMode,
                  const DeclarativeUI::ParamAttributesWithExpectedNames& parameters);
    ~HighlightMenu() override;

    // Errors (no "button", a missing role) throw Ondrel::CException.
    static std::unique_ptr<HighlightMenu> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    // Finds the watched component (none is fine) and the required "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    // The menu reads the parameters when it opens.
    void UpdateViewFromModel(DeclarativeUI::ParamId) override {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void ShowMenu();
    // What a menu opened with these values does with the chosen item (0: none).
    void ApplyChoice(int item, bool on, bool edit);

    const std::string& GetWatchedName() const { return mWatchedName; }
    DeclarativeUI::SmartComponent* GetWatched() const { return mWatched; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    float Value(Role role);
    void Set(Role role, float value);
    void SetHover(float value);
    void ConfirmRemoveAll();

    std::string mWatchedName;
    DeclarativeUI::SmartComponent* mWatched = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mRemoveAll;
};

} // namespace Ondrel::JuceOndrelLib
