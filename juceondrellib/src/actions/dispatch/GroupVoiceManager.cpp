/*
 * Keeps a list of voices, each with a combo box that holds its group and a button that selects
 * this group for editing. Button clicks, changes of the followed parameter and menu choices all
 * end by setting mCurrentEditedGroup and calling Refresh, which updates the buttons and sends the
 * signal. A voice's group is not stored here but read from its combo box. The assignment menu
 * answers later through a callback, so the manager and its voices are checked again before the
 * answer is applied.
 */
#include "GroupVoiceManager.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/IPresetParamWrapper.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/Combobox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <climits>
#include <exception>
#include <set>

namespace Ondrel::JuceOndrelLib {
namespace {

using DeclarativeUI::SmartComponent;

constexpr const char* kSource = "juceondrellib/src/actions/GroupVoiceManager";

// Looks up a component by name and checks its type, with separate messages for a missing component
// and one of the wrong kind. It throws instead of returning null, so AddVoice can use both
// pointers unchecked.
template <class Widget>
Widget* FindChild(DeclarativeUI::SShared& shared, const std::string& name, const std::string& manager,
                  const char* kind)
{
    const auto found = shared.mComponents.find(name);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw CException("Child component " + name + " not found for GroupVoiceManager " + manager, kSource, 0);
    auto* widget = dynamic_cast<Widget*>(found->second);
    if (widget == nullptr)
        throw CException("Child component " + name + " should be a " + kind + " for GroupVoiceManager " + manager,
                         kSource, 0);
    return widget;
}

} // namespace

GroupVoiceManager* GroupVoiceManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             IPresetManager* presetManager, DeclarativeUI::SShared& shared)
{
    const int nbVoices =
        XMLUtils::GetRequiredAttribute<int>("nb-voices", node, nullptr, shared.mNumericConstants, INT_MAX, "");
    const DeclarativeUI::ParametersAttributes::SParameterAttribute parameter =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // Held by a unique_ptr while the children are read, so that a throw from a lookup or from the
    // count check below destroys the half-built manager. Ownership passes to the caller at
    // release().
    auto manager =
        std::make_unique<GroupVoiceManager>(name, nbVoices, presetManager, shared.mGenerator, parameter.paramId);
    manager->mGroupPrefix = XMLUtils::GetStringAttribute("group-prefix", node, nullptr, "G");
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "children",
        [&](rapidxml::xml_node<char>* child) {
            auto* combobox = FindChild<Combobox>(
                shared, XMLUtils::GetRequiredAttributeString(shared, "group_component", child), name, "combobox");
            auto* button = FindChild<Button>(
                shared, XMLUtils::GetRequiredAttributeString(shared, "edit_component", child), name, "button");
            manager->AddVoice(combobox, button);
            // Checked after the voice has been added: with nb-voices at 4, the fifth child throws
            // and the message reports 5. Fewer children than nb-voices are accepted.
            if (static_cast<int64_t>(manager->mVoices.size()) > manager->mNbVoices)
                throw CException("Too many children [" + std::to_string(manager->mVoices.size()) +
                                     "] for component " + name + "[Max=" + std::to_string(manager->mNbVoices) + "]",
                                 kSource, 0);
        },
        0);
    return manager.release();
}

// Without a parameter the base gets an empty id list, and UpdateViewFromModel then returns early.
// The edited group is in that case changed only by clicks, the menu and the EditGroup1 slot.
GroupVoiceManager::GroupVoiceManager(const std::string& managerName, int nbVoices, IPresetManager* presetManager,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamId paramId)
    : IViewControlled(generator,
                      paramId == DeclarativeUI::kNoParamId ? std::vector<DeclarativeUI::ParamId>{}
                                                           : std::vector<DeclarativeUI::ParamId>{paramId},
                      nullptr),
      mPresetManager(presetManager),
      mNbVoices(nbVoices),
      mCurrentEditedGroupChanged(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    name = managerName + "_Listener";
    RegisterSignal("CurrentEditedGroupChanged", DeclarativeUI::e_void_int, mCurrentEditedGroupChanged.get());
    // Shares the handler for a loaded GUI, so this slot returns to the group of the first voice.
    RegisterSlot("EditGroup1", DeclarativeUI::e_void_void, std::function<void()>([this] { onAllGUILoaded(); }));
}

GroupVoiceManager::~GroupVoiceManager()
{
    // Ends the connections while the members used by the slot function still exist.
    EndSlotConnections();
}

void GroupVoiceManager::AddVoice(Combobox* combobox, Button* button)
{
    // The size is read before the entry is added, so mVoiceIdx equals the entry's position: the
    // first voice gets 0.
    mVoices.push_back({static_cast<int32_t>(mVoices.size()), button, combobox});
    combobox->AddListener(this);
    button->AddListener(this);
}

// There are as many possible groups as voices, so both are checked against mNbVoices. With 4
// voices the valid groups are 0 to 3, and a combo box showing 5 is logged and counted as group 0.
int GroupVoiceManager::GetVoiceGroupIdx(int voice)
{
    if (voice < 0 || voice >= mNbVoices) {
        OLOG("parameters", CLog::kError, "GroupVoiceManager : Invalid Voice Idx : ", voice);
        return 0;
    }
    // The check above uses the declared number of voices, not the number added, so at() throws
    // std::out_of_range for a declared voice that has no entry.
    Combobox& combobox = *mVoices.at(static_cast<size_t>(voice)).mGroupCombobox;
    const int group = combobox.GetParamIdxDisplayed();
    if (group >= 0 && group < mNbVoices)
        return group;
    OLOG("parameters", CLog::kError, "GroupVoiceManager : Invalid Value for GroupID recorded for combobox ",
         combobox.getName().toStdString(), " : ", group);
    return 0;
}

// Lights the edit button of every voice in the edited group, so two voices sharing a group light
// up together. The signal is sent on each call, even when the group is the same as before; callers
// that want to avoid a repeat must compare first.
void GroupVoiceManager::Refresh()
{
    OLOG("gui", CLog::kNotice, "GroupVoiceManager : GroupChanged ");
    for (const VoiceEntry& voice : mVoices)
        voice.mEditButton->SetToggleState(voice.mGroupCombobox->GetParamIdxDisplayed() == mCurrentEditedGroup);
    (*mCurrentEditedGroupChanged)(mCurrentEditedGroup);
}

void GroupVoiceManager::UpdateViewFromModel(DeclarativeUI::ParamId /*id*/)
{
    // Covers a manager built without a parameter and an entry whose controller is missing. Past
    // this point there is one entry, so the id need not be looked at.
    if (GetEntries().empty() || !GetEntries().front().controller)
        return;
    const int group = GetParameterController(DeclarativeUI::kNoParamId).GetItemIndex();
    // An unchanged group stops here, so that it is not announced again.
    if (group == mCurrentEditedGroup)
        return;
    mCurrentEditedGroup = group;
    Refresh();
}

void GroupVoiceManager::onAllGUILoaded()
{
    // Replaces the initial -1 by the first voice's group. Without voices the value stays as it is
    // and is still announced.
    if (!mVoices.empty())
        mCurrentEditedGroup = GetVoiceGroupIdx(0);
    Refresh();
}

// With the list empty, the loops over the voices do nothing, and ApplyAssignment's bounds check
// drops the answer of a menu that is still open.
void GroupVoiceManager::onSmartComponentDeleted(SmartComponent* /*component*/)
{
    // One of our widgets goes with its GUI: none of them is touched again.
    mVoices.clear();
}

void GroupVoiceManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // Widgets are matched by pointer. A button selects its voice's group without moving the voice;
    // a combo box opens the menu, where nothing changes until an item is chosen.
    for (size_t i = 0; i < mVoices.size(); ++i) {
        if (component == mVoices[i].mEditButton) {
            mCurrentEditedGroup = GetVoiceGroupIdx(static_cast<int>(i));
            Refresh();
        } else if (component == mVoices[i].mGroupCombobox) {
            RunAssignmentMenu(i);
            return;
        }
    }
}

void GroupVoiceManager::RunAssignmentMenu(size_t voice)
{
    // The set removes duplicates and sorts: voices in groups 2, 0 and 0 give the items G1 and G3
    // with the default prefix.
    std::set<int> used;
    for (size_t i = 0; i < mVoices.size(); ++i)
        used.insert(GetVoiceGroupIdx(static_cast<int>(i)));
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    // Item ids are the group plus one, because JUCE reserves 0 for a menu closed without a choice.
    for (const int group : used)
        menu.addItem(group + 1, mGroupPrefix + std::to_string(group + 1), true, false);
    // A new group is offered only while one is free. Its id cannot clash with a group's: with 4
    // voices the groups use ids 1 to 4 and this item uses 5.
    if (static_cast<int64_t>(used.size()) != mNbVoices) {
        menu.addSeparator();
        menu.addItem(mNbVoices + 1, "Create New group", true, false);
    }
    // The callback captures this, which may be destroyed before the answer comes. The weak pointer
    // expires together with mAlive and is tested before any member is touched.
    const std::weak_ptr<int> alive = mAlive;
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(mVoices[voice].mGroupCombobox),
                          [this, alive, voice](int chosen) {
                              if (alive.expired())
                                  return;
                              try {
                                  ApplyAssignment(voice, chosen);
                              } catch (const std::exception& error) {
                                  // The voice keeps its group.
                                  OLOG("gui", CLog::kError, "GroupVoiceManager : assignment failed: ", error.what());
                              }
                          });
}

void GroupVoiceManager::ApplyAssignment(size_t voice, int chosenId)
{
    // The GUI may have gone while the menu was open.
    if (voice >= mVoices.size())
        return;
    // Undoes the plus one of the menu ids. A dismissed menu's 0 becomes -1 and is turned away
    // further down.
    int target = chosenId - 1;
    if (chosenId == mNbVoices + 1) {
        // Gathered again from the combo boxes, as the groups may have changed since the menu was
        // opened.
        std::set<int> used;
        for (size_t i = 0; i < mVoices.size(); ++i)
            used.insert(GetVoiceGroupIdx(static_cast<int>(i)));
        target = 0;
        // Finds the lowest free group: with 4 voices and groups 0, 1 and 3 in use, it stops at 2.
        // The bound keeps the target at mNbVoices - 1 or below.
        while (target < mNbVoices - 1 && used.count(target) != 0)
            ++target;
        OLOG("gui", CLog::kNotice, "Assign Voice ", voice, " to NEW group ", target);
        // Must come before mCurrentEditedGroup is changed below, because that is the group copied
        // from. If the copy throws, the combo box has not been switched yet.
        CopyEditedGroupInto(target);
    } else {
        OLOG("gui", CLog::kNotice, "Assign Voice ", voice, " to group ", target);
    }
    if (target < 0)
        return;
    mVoices[voice].mGroupCombobox->SwitchToIndex(target);
    // The edited group follows the moved voice, so the user goes on editing the group just
    // assigned.
    mCurrentEditedGroup = target;
    Refresh();
}

void GroupVoiceManager::CopyEditedGroupInto(int target)
{
    // This exception is caught and logged in the menu callback of RunAssignmentMenu.
    if (mPresetManager == nullptr)
        throw CException("GroupVoiceManager has no preset manager", kSource, 0);
    // Checked before the loading state goes up, so that a missing wrapper leaves it down.
    mPresetManager->CheckPresetParamWrapper();
    // Read once, so that the loading state is raised and lowered for the same part.
    const int part = mPresetManager->GetCurrentPartIndex();
    IPresetParamWrapper& wrapper = *mPresetManager->GetPresetParamWrapper();
    // Marked as a load: the other actions do not react to each copied value.
    mPresetManager->SetPresetLoading(true, part);
    try {
        wrapper.SetWriteMode(IPresetParamWrapper::kWriteThroughSetter);
        wrapper.CopyGroup(mCurrentEditedGroup, target, part, 0);
    } catch (...) {
        // Lowered on failure too, since the loading state would otherwise stay up after the
        // exception has left; the error is then passed on.
        mPresetManager->SetPresetLoading(false, part);
        throw;
    }
    mPresetManager->SetPresetLoading(false, part);
}

} // namespace Ondrel::JuceOndrelLib
