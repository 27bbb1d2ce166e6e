/*
 * Shows a sliding window of preset buttons over fixed slot components and loads the factory preset
 * whose position equals that of the clicked button. Child components are looked up by name first,
 * then the linked manager is checked against them and the first window is placed. After that,
 * clicks either move the window offset or load a preset into the current target, which follows the
 * parameter. Layout passes and scrolling both go through the same placement routine, so the offset
 * alone decides what is visible.
 */
#include "widgets/presets/MsegPresetBrowser.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"
#include "widgets/presets/LocalPresetErrors.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

MsegPresetBrowser::MsegPresetBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamId id, uint32_t scrollStep, bool indexAtZero)
    : SmartComponent(name), IViewControlled(generator, {id}, this), mPresetSource(generator), mScrollStep(scrollStep), mIndexAtZero(indexAtZero)
{
    DeclarativeUI::MakeOwnedSignal(mPresetLoaded, *this, "PresetLoaded", DeclarativeUI::e_void_void);
}

MsegPresetBrowser::~MsegPresetBrowser()
{
    UnregisterFromAll();
}

std::unique_ptr<MsegPresetBrowser> MsegPresetBrowser::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    uint32_t scrollStep = 1;
    // The value is copied by its length because rapidxml values need not be zero-terminated;
    // without the attribute the step stays 1.
    if (const auto* step = node->first_attribute("scroll-step"))
        scrollStep = static_cast<uint32_t>(std::strtoul(std::string(step->value(), step->value_size()).c_str(), nullptr, 10));
    bool indexAtZero = false;
    if (const auto* flag = node->first_attribute("index-at-zero"))
        indexAtZero = XMLUtils::ResolveBoolWithConstant({flag->value(), flag->value_size()}, "index-at-zero", name, nullptr);
    return std::make_unique<MsegPresetBrowser>(name, shared.mGenerator, parameters.paramId, scrollStep, indexAtZero);
}

void MsegPresetBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    mLeft = FindChild(name + "_ScrollLeft", false);
    if (mLeft == nullptr)
        throw CException("Mseg Preset Browser : No left scroll button defined", __FILE__, __LINE__);
    mLeft->AddListener(this);
    mRight = FindChild(name + "_ScrollRight", false);
    if (mRight == nullptr)
        throw CException("Mseg Preset Browser : No right scroll button defined", __FILE__, __LINE__);
    mRight->AddListener(this);
    // Numbering starts at 1 and stops at the first missing name, so with _Slot1, _Slot2 and _Slot4
    // only two slots are found. The preset buttons below follow the same rule.
    for (int n = 1; auto* slot = FindChild(name + "_Slot" + std::to_string(n), false); ++n)
        mSlots.push_back(slot);
    for (int n = 1; auto* button = FindChild(name + "_Preset" + std::to_string(n), false); ++n) {
        mPresetButtons.push_back(button);
        button->AddListener(this);
    }
}

void MsegPresetBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    if (mManager == nullptr)
        throw CException("Mseg Preset Browser : no manager linked.", __FILE__, __LINE__);
    // A button's position is passed to the manager as the preset index, so the counts must match
    // exactly. The manager therefore has to be linked before this runs.
    if (mManager->GetFactoryPresets().size() != mPresetButtons.size())
        throw CException("Mseg Preset Browser : Number of buttons and presets don't match.", __FILE__, __LINE__);
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup",
                                                                                         "msegpresetbrowser");
    PlacePresetButtons();
}

void MsegPresetBrowser::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // A layout pass may find no buttons, either before the child lookup or after they were
    // forgotten, and then there is nothing to place. Otherwise the buttons must be placed again,
    // since they copy the bounds of slots that may have moved.
    if (!mSlots.empty() && !mPresetButtons.empty() && mLeft != nullptr && mRight != nullptr)
        PlacePresetButtons();
}

void MsegPresetBrowser::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // With the index-at-zero flag the target equals the item index; without it the target is one
    // less, so item 3 gives 3 or 2. Without a controller the last target is kept.
    if (HasController())
        mTarget = GetParameterController(DeclarativeUI::kNoParamId).GetItemIndex() + (mIndexAtZero ? 1 : 0) - 1;
}

void MsegPresetBrowser::PlacePresetButtons()
{
    for (std::size_t i = 0; i < mPresetButtons.size(); ++i) {
        DeclarativeUI::SmartComponent* button = mPresetButtons[i];
        // Button i takes slot i - mOffset: at offset 2 with 4 slots, buttons 2 to 5 are shown in
        // slots 0 to 3. Testing i >= mOffset first keeps that unsigned subtraction from wrapping.
        if (i >= mOffset && i < mOffset + mSlots.size()) {
            button->setVisible(true);
            button->toFront(false);
            button->setBounds(mSlots[i - mOffset]->getBounds());
        } else {
            button->setVisible(false);
            button->toBack();
        }
    }
    if (mLeft != nullptr)
        mLeft->setEnabled(mOffset != 0);
    if (mRight != nullptr)
        mRight->setEnabled(mOffset + mSlots.size() != mPresetButtons.size());
}

void MsegPresetBrowser::Scroll(bool forwards)
{
    const std::size_t step = mScrollStep;
    if (!forwards) {
        if (mOffset == 0)
            return;
        // Compared before subtracting because the offset is unsigned: with step 4, offset 6 goes
        // to 2 and then to 0.
        mOffset = mOffset < step ? 0 : mOffset - step;
    } else {
        if (mOffset + mSlots.size() == mPresetButtons.size())
            return;
        // The last offset still fills every slot. With 10 buttons, 4 slots and step 4 the offsets
        // run 0, 4, 6, the final step being cut short. With more slots than buttons it is 0, as
        // the subtraction would wrap.
        const std::size_t last = mSlots.size() > mPresetButtons.size() ? 0 : mPresetButtons.size() - mSlots.size();
        mOffset = std::min(mOffset + step, last);
    }
    PlacePresetButtons();
}

void MsegPresetBrowser::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Needed before the comparisons below, because the scroll pointers are null once forgotten and
    // a null component would match them.
    if (component == nullptr)
        return;
    if (component == mLeft || component == mRight) {
        Scroll(component == mRight);
        return;
    }
    const auto found = std::find(mPresetButtons.begin(), mPresetButtons.end(), component);
    if (found != mPresetButtons.end())
        LoadPresetOfButton(static_cast<std::size_t>(found - mPresetButtons.begin()));
}

void MsegPresetBrowser::LoadPresetOfButton(std::size_t index)
{
    if (mManager == nullptr)
        return;
    // The undo system is reached through several links that may each be null; the preset is then
    // loaded without a transaction of its own.
    IUndoSystem* undo = nullptr;
    if (mPresetSource != nullptr)
        if (Ondrel::IPresetManager* presets = mPresetSource->GetPresetManager(); presets != nullptr)
            if (IUndoSystemGetter* getter = presets->GetUndoSystemGetter(); getter != nullptr)
                undo = &getter->GetUndoSystem();
    // A transaction that is already open is left to whoever began it; only one begun here is ended
    // here.
    const bool opened = undo != nullptr && !undo->IsTransactionOpen();
    if (opened) {
        undo->BeginTransaction(kTransactionName, false);
        // The undo history can keep this callback longer than the browser lives, so it holds a
        // SafePointer, which becomes null on deletion, rather than a bare this.
        const SafePointer<MsegPresetBrowser> self(this);
        const auto announce = [self] {
            if (self != nullptr)
                DeclarativeUI::EmitOwnedSignal(self->mPresetLoaded);
            return true;
        };
        // The same callback serves both directions, so listeners of PresetLoaded are also told
        // when the load is undone or redone.
        undo->AddChange(announce, announce, {});
    }
    if (mManager->LoadPresetCaught(index, mTarget))
        DeclarativeUI::EmitOwnedSignal(mPresetLoaded);
    else if (mMessagePopup != nullptr)
        ShowLocalPresetError(*mMessagePopup, mManager->GetErrorCode());
    // Reached after a failed load too, so the transaction begun above never stays open.
    if (opened)
        undo->EndTransaction(true);
}

void MsegPresetBrowser::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    // Deletion of one observed component drops the pointers to all buttons, whichever it was, so
    // later clicks and layouts do not touch a dead one.
    ForgetButtons();
}

void MsegPresetBrowser::ForgetButtons()
{
    mPresetButtons.clear();
    mLeft = nullptr;
    mRight = nullptr;
}

} // namespace Ondrel::JuceOndrelLib
