#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class Button;
class Combobox;
namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "groupvoicemanager": each voice has a combo box choosing its voice group and
// an edit button selecting that group for editing. It shows the edited group
// on the edit buttons, announces it ("CurrentEditedGroupChanged"), and from a
// voice's combo box offers a menu moving the voice to a used group or to a new
// one that starts as a copy of the edited group. Its own parameter, the
// edited group, is followed, never written.
class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled {
public:
    struct VoiceEntry {
        int32_t mVoiceIdx = 0;
        Button* mEditButton = nullptr;
        Combobox* mGroupCombobox = nullptr;
    };

    // "nb-voices", "param", "group-prefix" and one "children" node per voice
    // naming its combo box and edit button; throws CException.
    static GroupVoiceManager* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                     IPresetManager* presetManager, DeclarativeUI::SShared& shared);
    GroupVoiceManager(const std::string& name, int nbVoices, IPresetManager* presetManager,
                      DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId);
    ~GroupVoiceManager() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // The group the voice's combo box shows; 0 (logged) for a voice or a group out of range.
    int GetVoiceGroupIdx(int voice);

    int GetCurrentEditedGroup() const { return mCurrentEditedGroup; }
    const std::vector<VoiceEntry>& GetVoices() const { return mVoices; }
    const std::string& GetGroupPrefix() const { return mGroupPrefix; }

private:
    void AddVoice(Combobox* combobox, Button* button);
    void Refresh();
    void RunAssignmentMenu(size_t voice);
    void ApplyAssignment(size_t voice, int chosenId);
    // The edited group copied into target through the preset manager, as one bulk write.
    void CopyEditedGroupInto(int target);

    IPresetManager* mPresetManager;
    int32_t mNbVoices;
    std::vector<VoiceEntry> mVoices;
    int32_t mCurrentEditedGroup = -1;
    std::string mGroupPrefix = "G";
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mCurrentEditedGroupChanged;
    // A menu's answer arrives later: it checks this is still alive.
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};

} // namespace Ondrel::JuceOndrelLib
