/*
 * Replaces the drop-down menu of a combo box with a panel declared elsewhere in the XML, whose
 * child buttons stand for the parameter's values. The buttons are found by name and kept in mItems
 * at their value index, and the box listens to the panel, its close button and the items. A press
 * on the box opens the panel, and a click on an item writes its value through SwitchToIndex. The
 * panel is not owned: onSmartComponentDeleted drops the pointers when it goes, so mCustom and each
 * entry of mItems must be tested before use.
 */
#include "widgets/lists/ComboboxCustom.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/ButtonBase.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;
using DeclarativeUI::SmartComponent;
using Ondrel::LogDetail::LogValue;

namespace {

// The custom component named by "custom-comp", checked as the build needs it.
SmartComponent* FindCustomComponent(const std::string& customName, const std::string& ownName,
                                    const DeclarativeUI::SShared& shared)
{
    // The lookup works only for components already built, so the panel has to be declared before
    // the box that names it. This test comes first to give that cause its own message, apart from
    // a name that is simply unknown.
    if (shared.mRootComponent == nullptr || shared.mRootComponent->GetSmartChildren().empty())
        throw CException("The RootComponent has not yet loaded its children so the custom component " + customName +
                             " cannot be found. \nPlease move the custom component definition outside of this component",
                         "Create", __LINE__);
    const auto found = shared.mComponents.find(customName);
    if (found == shared.mComponents.end())
        throw CException("The custom component " + customName + " has not been found.", "Create", __LINE__);
    if (found->second == nullptr)
        throw CException("The window associated to ComboboxCustom " + ownName +
                             " has not been found. It needs to be defined in the root XML",
                         "Create", __LINE__);
    // The panel must be able to receive a reference position, because OpenCustomComp hands it one
    // at each opening.
    if (dynamic_cast<DeclarativeUI::ReferencePositionHandler*>(found->second) == nullptr)
        throw CException("The window associated to ComboboxCustom " + ownName +
                             " needs to be a ReferencePositionHandler.",
                         "Create", __LINE__);
    return found->second;
}

} // namespace

// Accepts a null panel and then behaves as a box with nothing to open. Create does not pass null,
// since FindCustomComponent throws first.
ComboboxCustom::ComboboxCustom(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<DeclarativeUI::ParamId>& ids, SmartComponent* custom)
    : Combobox(name, generator, ids), mCustom(custom),
      mCustomHandler(dynamic_cast<DeclarativeUI::ReferencePositionHandler*>(custom))
{
    // Qualified because the constructor's parameter hides the listener's member of the same name.
    ISmartComponentListener::name = name + "_Listener";
    // By default the panel is placed relative to this box. Create replaces the entry when
    // "rf-container-ref" names containers.
    mReferencePosition.references[name] = this;
    mReferencePosition.currentReference = name;
    if (mCustom == nullptr)
        return;
    mCustom->AddListener(this);
    // The close button is optional and found by name: for a panel called "Panel" it is
    // "Panel_Close". A child of that name that is not a ButtonBase counts as none.
    mCloseButton = dynamic_cast<ButtonBase*>(mCustom->FindChild(mCustom->getName().toStdString() + "_Close", true));
    if (mCloseButton != nullptr)
        mCloseButton->AddListener(this);
}

ComboboxCustom::~ComboboxCustom() = default;

std::unique_ptr<ComboboxCustom> ComboboxCustom::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* customAttribute = XMLUtils::GetAttribute("custom-comp", node, style);
    XMLUtils::ThrowIfAttributeMissing(customAttribute, __FILE__, __LINE__, "custom-comp", "");
    const std::string customName = XMLUtils::GetAttributeString(shared, "custom-comp", node, style, "");
    SmartComponent* custom = FindCustomComponent(customName, name, shared);

    // A single "param" id is preferred, and the first of the id list is used only when there is
    // none. The box is given exactly one id, even when the element lists several.
    const DeclarativeUI::ParamId first = parameters.paramId != kNoParamId || parameters.paramIds.empty()
                                             ? parameters.paramId
                                             : parameters.paramIds.front();
    auto box = std::make_unique<ComboboxCustom>(name, shared.mGenerator, std::vector<DeclarativeUI::ParamId>{first},
                                                custom);
    box->SetComboboxAttributes(node, shared, parameters, true);

    const std::vector<std::string> containers =
        DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "rf-container-ref", node, style, ";");
    DeclarativeUI::ReferencePosition& position = box->mReferencePosition;
    if (!containers.empty()) {
        // Drops the constructor's entry, so the box itself no longer serves as the reference once
        // containers are named.
        position.references.clear();
        position.referenceNames = containers;
        for (const std::string& container : containers)
            if (const auto found = shared.mComponents.find(container); found != shared.mComponents.end())
                position.references[name] = found->second;
    }
    position.ReadFromXml(node, style, name, shared);
    const auto& constants = shared.mNumericConstants;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    box->mCloseOnClick = XMLUtils::GetAttribute<int>("close-on-click", node, style, constants, 1, kIntMax) > 0;
    box->mSetItemText = XMLUtils::GetBoolAttribute("set-item-text", node, style, false, constants);
    box->mCustomText = XMLUtils::GetAttributeString(shared, "custom-comp-text", node, style, "");
    box->mCloseOnDoubleClick = XMLUtils::GetAttribute<int>("close-on-double-click", node, style, constants, 0, kIntMax) > 0;
    box->mItemNamesFromTexts = XMLUtils::GetBoolAttribute("item-use-text-array", node, style, false, constants);
    return box;
}

// --- items ------------------------------------------------------------------------------------

void ComboboxCustom::ForgetItems()
{
    for (ButtonBase* item : mItems)
        if (item != nullptr)
            item->RemoveListener(this);
    mItems.clear();
}

// Pairs each value with its button. Names are built from the panel's name and either the value
// text or a number counted from 1: value 0 of "Panel" is "Panel_Item1", or "Panel_Sine" when its
// text is "Sine" and "item-use-text-array" is on.
void ComboboxCustom::CollectItemComponents()
{
    ForgetItems();
    if (mCustom == nullptr || !HasController())
        return;
    const std::vector<std::string> texts = GetParameterController(kNoParamId).GetItemList();
    const std::string base = mCustom->getName().toStdString();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string itemName = mItemNamesFromTexts ? base + "_" + texts[i] : base + "_Item" + std::to_string(i + 1);
        auto* item = dynamic_cast<ButtonBase*>(mCustom->FindChild(itemName, true));
        if (item != nullptr)
            item->AddListener(this);
        // A null is stored when no button matches. Positions in mItems are value indices, and its
        // length is compared with the item count in OpenCustomComp, so skipping an entry would
        // shift all later values.
        mItems.push_back(item);
    }
}

// Brings the panel in line with the box: toggle, enabled and visible state, plus texts if
// "set-item-text" is on. All tables are read by value index, so display order hides excluded items
// but does not move the others.
void ComboboxCustom::UpdateItemComponents()
{
    if (!mCustomText.empty() && mCustom != nullptr)
        mCustom->SetText(mCustomText);
    const int current = GetParamIdxDisplayed();
    const std::vector<std::string> texts =
        HasController() ? GetParameterController(kNoParamId).GetItemList() : std::vector<std::string>{};
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        ButtonBase* item = mItems[i];
        if (item == nullptr)
            continue;
        item->SetToggleState(static_cast<int>(i) == current);
        // An item beyond the end of a table counts as enabled and visible.
        item->setEnabled(i >= mDisabledItems.size() || !mDisabledItems[i]);
        item->setVisible(i >= mParamToDisplay.size() || mParamToDisplay[i] != -1);
        if (mSetItemText && i < texts.size())
            item->SetText(texts[i]);
    }
    // Set once more after the loop, so that the current item's toggle is the last one applied,
    // whatever the calls on the other items did.
    if (current >= 0 && static_cast<std::size_t>(current) < mItems.size() && mItems[static_cast<std::size_t>(current)] != nullptr)
        mItems[static_cast<std::size_t>(current)]->SetToggleState(true);
}

int ComboboxCustom::ItemIndexOf(const SmartComponent* component) const
{
    const auto found = std::find(mItems.begin(), mItems.end(), component);
    // The null test is needed because mItems may hold nulls: searching for a null component would
    // otherwise find one and return a value index.
    return found == mItems.end() || component == nullptr ? -1 : static_cast<int>(found - mItems.begin());
}

// --- opening and closing ------------------------------------------------------------------------

void ComboboxCustom::OpenCustomComp()
{
    // Set before the panel opens, because the click handlers and LayoutChildren ignore the panel
    // while this is false.
    mOpen = true;
    const int count = HasController() ? GetParameterController(kNoParamId).GetItemCount() : 0;
    // The value list may have changed length since the items were collected. A change that keeps
    // the length does not trigger a new search.
    if (static_cast<std::size_t>(std::max(count, 0)) != mItems.size())
        CollectItemComponents();
    UpdateItemComponents();
    if (mCustom == nullptr)
        return;
    // Copied at each opening and not once at build time, so a panel named by several boxes takes
    // the position of the one opening it.
    if (mCustomHandler != nullptr)
        mCustomHandler->mReferencePosition = mReferencePosition;
    mCustom->Open();
}

void ComboboxCustom::CloseCustomComp()
{
    if (mCustom != nullptr)
        mCustom->Close();
    mOpen = false;
}

// Applies a click on an item. With "close-on-double-click" the panel stays open and only its
// states are refreshed, so several values can be tried in turn; otherwise it closes. ClickOnItem
// is sent last and carries the value index.
void ComboboxCustom::ChooseItem(int index)
{
    const SafePointer<ComboboxCustom> self(this);
    SwitchToIndex(index);
    if (self == nullptr)
        return; // the write rebuilt the GUI
    if (mCloseOnDoubleClick)
        UpdateItemComponents();
    else
        CloseCustomComp();
    EmitClickOnItem(index);
}

// --- notifications -----------------------------------------------------------------------------

void ComboboxCustom::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // Several boxes may listen to the same panel, and this test keeps those that did not open it
    // from reacting to its clicks.
    if (!mOpen || component == nullptr)
        return;
    if (component == mCustom) {
        if (mCloseOnClick)
            CloseCustomComp();
        return;
    }
    if (component == mCloseButton) {
        CloseCustomComp();
        return;
    }
    if (const int index = ItemIndexOf(component); index >= 0)
        ChooseItem(index);
}

// Writes the value, closes the panel and sends ClickOnItem, but only with "close-on-double-click"
// on. The index is looked up first because the sender may be the panel or the close button, which
// give -1.
void ComboboxCustom::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const int index = ItemIndexOf(component);
    if (!mOpen || !mCloseOnDoubleClick || index < 0)
        return;
    const SafePointer<ComboboxCustom> self(this);
    SwitchToIndex(index);
    if (self == nullptr)
        return;
    CloseCustomComp();
    EmitClickOnItem(index);
}

void ComboboxCustom::onSmartComponentShowingChanged(SmartComponent* component, bool showing)
{
    // A panel can stop showing because one of its parents was hidden. It still counts as open
    // then, since isVisible reports its own flag; only hiding the panel itself clears mOpen.
    if (component == mCustom && !showing && mOpen && !mCustom->isVisible())
        mOpen = false;
}

void ComboboxCustom::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mCustom) {
        mCustom = nullptr;
        mCustomHandler = nullptr;
        mCloseButton = nullptr;
        // Cleared without RemoveListener, unlike ForgetItems, since the item buttons were found
        // inside the panel being destroyed.
        mItems.clear();
        mOpen = false;
        return;
    }
    if (component == mCloseButton)
        mCloseButton = nullptr;
    // One deleted item becomes a null in place, so the remaining items keep their value indices.
    std::replace(mItems.begin(), mItems.end(), static_cast<ButtonBase*>(component), static_cast<ButtonBase*>(nullptr));
}

// --- mouse, slots, layout ------------------------------------------------------------------------

void ComboboxCustom::mouseDown(const juce::MouseEvent& e)
{
    const bool handled = RunClickHook(e);
    // An enabled box opens when MIDI learn did not take the click. A disabled one also needs
    // mReactToMouseWhenDisabled. ControllerHasValues is still required in both cases.
    const bool opens = IsDisabledHere() ? !handled && mReactToMouseWhenDisabled : !handled;
    if (IsDisabledHere() || !handled) {
        if (opens && ControllerHasValues()) {
            SmartComponent::mouseDown(e);
            OpenCustomComp();
            return;
        }
    } else {
        return; // the hook's click
    }
    // A handled click on a disabled box also gets here, and this test keeps it out of the log.
    // What is reported is an unhandled click that could not open the panel.
    if (!handled)
        OLOG("parameters", CLog::kError, "", LogValue("isMouseEnabled()", !IsMouseBlocked()),
             LogValue("GetParameterController().IsValid()", HasController()));
}

bool ComboboxCustom::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // The string argument is ignored. It lets signals that carry a text drive the same action as
    // "OpenCustomCompVoid".
    if (name == "OpenCustomComp")
        RegisterSlot(name, e_void_string, std::function<void(const std::string&)>([this](const std::string&) {
                         OpenCustomComp();
                     }));
    else if (name == "OpenCustomCompVoid")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { OpenCustomComp(); }));
    else if (name == "CloseCustomComp")
        RegisterSlot(name, e_void_void, std::function<void()>([this] {
                         // Leaves mOpen alone: onSmartComponentShowingChanged clears it once the
                         // panel is no longer visible.
                         if (mCustom != nullptr)
                             mCustom->Close();
                     }));
    else
        return Combobox::RegisterSlotImpl(name);
    return true;
}

void ComboboxCustom::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    Combobox::UpdateViewFromModel(id);
    // A hidden panel is not refreshed, because OpenCustomComp brings the items up to date before
    // showing them.
    if (!mItems.empty() && mCustom != nullptr && mCustom->isVisible())
        UpdateItemComponents();
}

void ComboboxCustom::UpdateAfterChildrenLoading()
{
    // Done before the base call, which runs UpdateViewFromModel and, if the panel is already
    // visible, refreshes the items collected here.
    CollectItemComponents();
    Combobox::UpdateAfterChildrenLoading();
    if (mCustom == nullptr)
        return;
    // A place that does not fit is reported, not a failed build: the panel then opens where it was declared.
    try {
        mReferencePosition.InitRefPosition(*mCustom);
    } catch (const CException& error) {
        OLOG("gui", CLog::kWarning, "Can not set the reference position: ", error.what());
    }
}

// Keeps an open panel in place when the layout changes. rfX and rfY are fractions of the panel's
// parent, not of this box: in a parent of 800 by 600, 0.25 and 0.5 put the top left corner at 200,
// 300. It applies only when the reference position asks to move the panel.
void ComboboxCustom::LayoutChildren()
{
    Combobox::LayoutChildren();
    if (!mOpen || mCustom == nullptr || !mReferencePosition.changeCompPos)
        return;
    const juce::Component* parent = mCustom->getParentComponent();
    if (parent == nullptr)
        return;
    mCustom->setTopLeftPosition(static_cast<int>(static_cast<float>(parent->getWidth()) * mReferencePosition.rfX),
                                static_cast<int>(static_cast<float>(parent->getHeight()) * mReferencePosition.rfY));
}

} // namespace Ondrel::JuceOndrelLib
