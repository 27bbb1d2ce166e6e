/*
 * Lists local presets in a popup menu, loads, saves or removes them through a manager, and shows
 * the loaded name. Factory and user presets share one numbering, factory first: mSelectedIndex is
 * a position in it, or -1 for none, and a preset's menu id is that position plus one. mouseDown
 * builds a menu context that lives until the menu's callback is done, and ApplyMenuChoice acts on
 * the id it gets. The command ids in mMenuIds belong to the menu built last. The manager has to be
 * linked before InitAfterAllGUILoaded, which throws without it. The controlled variant takes its
 * target from a discrete parameter.
 */
#include "widgets/presets/LocalPresetComboboxBrowser.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/presets/LocalPresetErrors.h"
#include "Utils/PopupMenuRunner.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Transparent black stands for a colour that was not given: ReadAttributes ignores such a value,
// and BuildMenu then uses the menu colours found through findColour.
const juce::Colour kNotSet{0x00000000u};

} // namespace

// --- menu context and items --------------------------------------------------------------------

LocalPresetMenuContext::LocalPresetMenuContext() = default;
LocalPresetMenuContext::~LocalPresetMenuContext() = default;

// The item keeps a plain pointer to the context, which in turn owns the item through its list, so
// the pointer holds as long as the item is in use there.
LocalPresetPopupItem::LocalPresetPopupItem(const std::string& shown, LocalPresetMenuContext& context, bool deletable,
                                           bool current)
    : SmartComponent(shown), mContext(&context), mDeletable(deletable), mCurrent(current),
      mHighlightTextColour(context.highlightColour)
{
    mIconFont = context.iconFont;
    Text().SetBaseFont(context.font);
    SetTextColour(context.textColour);
    // As the "hover-color" attribute: transparent white means no hover colour.
    if (context.highlightColour == juce::Colours::transparentWhite) {
        // Without a hover colour PaintContent falls back to transparent white for a highlighted
        // row, which leaves the menu's own background visible.
        GetHoverDrawable().Background().ClearColour();
        SetRepaintOnMouseActivity(false);
    } else {
        GetHoverDrawable().Background().SetColour(context.highlightColour);
        SetRepaintOnMouseActivity(true);
    }
    mHighlightTextColour = context.highlightTextColour;
    // The loaded preset's row stands out even when the pointer is elsewhere, in a slightly
    // brighter shade than the hover.
    if (current)
        Background().SetColour(context.highlightColour.brighter(0.2f));
}

bool LocalPresetPopupItem::IsHighlighted() const
{
    if (mForcedHighlight)
        return true;
    // JUCE wraps a component added to a menu in a CustomComponent of its own, which becomes the
    // parent and knows the highlight. Outside a menu the cast gives null and the row is not
    // highlighted.
    const auto* host = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return host != nullptr && host->isItemHighlighted();
}

void LocalPresetPopupItem::PaintContent(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool highlighted = IsHighlighted();
    const auto& hover = GetHoverDrawable().Background().GetOwnColour();
    g.fillAll(highlighted ? hover.value_or(juce::Colours::transparentWhite) : Background().GetColour());

    g.setFont(Text().GetFont());
    g.setColour(highlighted || mCurrent ? mHighlightTextColour : GetTextColour());
    const int uw = std::max(w - 2, 0);
    const int uh = std::max(h - 2, 0);
    // A deletable row of 202 by 22 has an inner area of 200 by 20: the indent is 25 and the right
    // zone 24 + 3 = 27. The name then starts at x 26 with width 148, and the glyph is drawn from x
    // 174. The min and max calls keep the widths from going negative in tiny rows.
    const int indent = std::min(uw, (5 * uh) / 4);
    const int rightZone = std::min(mDeletable ? static_cast<int>(0.12 * w) + 3 : 3, uw - indent);
    g.drawFittedText(getName(), indent + 1, 1, uw - indent - rightZone, uh, juce::Justification::centredLeft, 1);
    if (mDeletable) {
        g.setFont(mIconFont.withHeight(0.75f * static_cast<float>(h)));
        g.drawFittedText(juce::String::fromUTF8(LocalPresetComboboxBrowser::kDeleteGlyph), uw - rightZone + 1, 1,
                         rightZone, uh, juce::Justification::centred, 1);
    }
}

void LocalPresetPopupItem::mouseDown(const juce::MouseEvent& e)
{
    // A press in about the last 15 percent of the row asks for removal; at width 202 the limit is
    // 171.7, so x 172 counts. Only a flag is set: the menu still reports the row's id, and
    // ApplyMenuChoice then reads the flag.
    if (mDeletable && 0.85 * getWidth() < static_cast<double>(juce::roundToInt(e.position.x)))
        mContext->removeRequested = true;
}

// --- the browser -------------------------------------------------------------------------------

LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& name) : ComboboxView(name)
{
    using namespace DeclarativeUI;
    using Void = std::function<void()>;
    RegisterSlot("UnselectPreset", e_void_void, Void([this] {
                     // The index has to be reset before the refresh, because RefreshPresetName
                     // falls back to the name at that index when the manager reports none.
                     mSelectedIndex = -1;
                     if (mManager != nullptr)
                         mManager->SetLoadedPresetName(mTarget, {});
                     RefreshPresetName(false);
                 }));
    RegisterSlot("CloseSavePopup", e_void_void, Void([this] {
                     if (mTextInputPopup != nullptr)
                         mTextInputPopup->Close();
                 }));
    RegisterSlot("ReloadCurrentPreset", e_void_void, Void([this] {
                     if (mManager != nullptr && mSelectedIndex != -1)
                         mManager->LoadPresetCaught(mSelectedIndex, mTarget);
                 }));
    RegisterSlot("SaveGlobal", e_void_void, Void([this] {
                     // The second argument makes saving fail on an existing preset. It is false
                     // once "Global" is in the user list, so that preset is overwritten.
                     if (mUseGlobal)
                         SaveLocalPreset("Global", UserIndexOf("Global") < 0);
                 }));
    RegisterSlot("LoadGlobal", e_void_void, Void([this] {
                     const int position = UserIndexOf("Global");
                     // The position counts within the user presets, while loading takes the shared
                     // numbering: with four factory presets, "Global" as second user preset is
                     // index 4 + 1 = 5.
                     if (mUseGlobal && mManager != nullptr && position >= 0)
                         mManager->LoadPresetCaught(FactoryCount() + position, mTarget);
                 }));
    RegisterSlot("SetNextItem", e_void_void, Void([this] { Step(1); }));
    RegisterSlot("SetPreviousItem", e_void_void, Void([this] { Step(-1); }));
}

LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser() = default;

std::unique_ptr<LocalPresetComboboxBrowser> LocalPresetComboboxBrowser::Create(rapidxml::xml_node<char>* node,
                                                                               const std::string& name,
                                                                               DeclarativeUI::SShared& shared)
{
    auto browser = std::make_unique<LocalPresetComboboxBrowser>(name);
    browser->ReadAttributes(node, shared);
    return browser;
}

// Both Create functions call this, so the plain and the controlled browser understand the same
// attributes.
void LocalPresetComboboxBrowser::ReadAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    SetUpDropDown(node, shared);
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const auto value = AColour::GetOptionalColourAttribute(attribute, node, style, shared); value && *value != kNotSet)
            field = *value;
    };
    colour("browser-text-color", mTextColour);
    colour("browser-hover-color", mHoverColour);
    // The fields' present values are passed as fallbacks, so an absent attribute leaves its field
    // as it was.
    mHeader = XMLUtils::GetAttributeString(shared, "browser-header", node, style, mHeader);
    mNoneText = XMLUtils::GetAttributeString(shared, "none-text", node, style, mNoneText);
    mShowPresetName = XMLUtils::GetBoolAttribute("show-preset-name", node, style, mShowPresetName, shared.mNumericConstants);
    mShowSave = XMLUtils::GetBoolAttribute("show-save", node, style, mShowSave, shared.mNumericConstants);
    mCustomItem = XMLUtils::GetAttributeString(shared, "custom-item", node, style, mCustomItem);
    mTarget = XMLUtils::GetAttribute<int>("target-id", node, style, shared.mNumericConstants, mTarget, INT_MAX);
    mUseGlobal = XMLUtils::GetBoolAttribute("use-global", node, style, mUseGlobal, shared.mNumericConstants);
}

bool LocalPresetComboboxBrowser::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // These two signals are made only when they are asked for by name; other names are left to the
    // base class.
    if (name == "CustomItemClicked")
        return MakeOwnedSignal(mCustomItemClicked, *this, name, e_void_void);
    if (name == "GlobalPresetClicked")
        return MakeOwnedSignal(mGlobalPresetClicked, *this, name, e_void_int);
    return ComboboxView::RegisterSignalImpl(name);
}

void LocalPresetComboboxBrowser::UpdateAfterChildrenLoading()
{
    ComboboxView::UpdateAfterChildrenLoading();
    mDisplayedName.clear();
    mSelectedIndex = -1;
    LayoutDropDown();
}

void LocalPresetComboboxBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ComboboxView::InitAfterAllGUILoaded(shared);
    // Without this check a forgotten link would show up only later, as a menu without entries,
    // since the other members simply return on a null manager.
    if (mManager == nullptr)
        throw CException("Local Preset Combo Browser : no manager linked.", __FILE__, __LINE__);
    using DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs;
    mTextInputPopup = GetRequiredComponentAs<TextInputPopup>(shared, "TextInputPopup", "localpresetcombobrowser");
    mMessagePopup = GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup", "localpresetcombobrowser");
    RefreshPresetName(false);
}

int LocalPresetComboboxBrowser::FactoryCount() const
{
    return mManager == nullptr ? 0 : static_cast<int>(mManager->GetFactoryPresets().size());
}

// The result counts within the user presets alone, with -1 for not found; callers add
// FactoryCount() to get the shared index.
int LocalPresetComboboxBrowser::UserIndexOf(const std::string& name) const
{
    if (mManager == nullptr)
        return -1;
    const auto& user = mManager->GetUserPresets();
    const auto found = std::find(user.begin(), user.end(), name);
    return found == user.end() ? -1 : static_cast<int>(found - user.begin());
}

void LocalPresetComboboxBrowser::OnPresetNameChanged(int target, const std::string& name)
{
    // One manager may serve several targets, so a change to another target's preset is ignored.
    if (target != mTarget || mManager == nullptr)
        return;
    mDisplayedName = name;
    const auto& factory = mManager->GetFactoryPresets();
    const auto inFactory = std::find(factory.begin(), factory.end(), name);
    const int inUser = UserIndexOf(name);
    // With three factory presets, the second user preset gets index 3 + 1 = 4. A name found in
    // both lists counts as the factory one. A name in neither list gives -1 but is still
    // displayed.
    mSelectedIndex = inFactory != factory.end() ? static_cast<int>(inFactory - factory.begin())
                     : inUser >= 0              ? FactoryCount() + inUser
                                                : -1;
    ShowPresetName(name);
}

void LocalPresetComboboxBrowser::ShowPresetName(const std::string& name)
{
    // When names are not to be shown, the displayed text is left alone, while mDisplayedName is
    // still kept up to date by the callers.
    if (mShowPresetName)
        SetDisplayedText(name.empty() ? mNoneText : name);
}

void LocalPresetComboboxBrowser::RefreshPresetName(bool targetChanged)
{
    if (mManager == nullptr)
        return;
    std::string name = mManager->GetLoadedPresetName(mTarget);
    // After a change of target the old index says nothing about what the new target holds, so an
    // empty name stays empty and none-text appears. For the same target, the selected entry's name
    // fills the gap.
    if (!targetChanged && name.empty() && mSelectedIndex != -1)
        name = mManager->GetPresetNameFromIdx(mSelectedIndex);
    mDisplayedName = name;
    ShowPresetName(name);
}

void LocalPresetComboboxBrowser::Step(int delta)
{
    if (mManager == nullptr)
        return;
    const int total = FactoryCount() + static_cast<int>(mManager->GetUserPresets().size());
    if (total <= 0)
        return;
    // The remainder of a negative number is negative in C++, so total is added before the second
    // one. With five presets, a step back from 0 gives -1, then 4, and a step forward from 4 gives
    // 0. With nothing selected, a step forward gives 0.
    mSelectedIndex = ((mSelectedIndex + delta) % total + total) % total;
    mManager->LoadPresetCaught(mSelectedIndex, mTarget);
    RefreshPresetName(false);
}

void LocalPresetComboboxBrowser::AddPresetEntry(LocalPresetMenuContext& context, int id, const std::string& name,
                                                bool user, std::string& section)
{
    std::string shown = name;
    bool deletable = user;
    // Only the first slash splits: "Bass/Sub" is shown as "Sub" under the header "Bass", and
    // "A/B/C" as "B/C" under "A". A header is added when the folder differs from the last one, so
    // a folder's presets need to be neighbours in the list to share one.
    if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
        const std::string folder = name.substr(0, slash);
        shown = name.substr(slash + 1);
        if (folder != section) {
            context.menu.addSectionHeader(folder);
            section = folder;
        }
    } else
        deletable = user && !(mUseGlobal && name == "Global");

    auto item = std::make_unique<LocalPresetPopupItem>(shown, context, deletable, id - 1 == mSelectedIndex);
    // The scaled 50 leaves room beside the text for the indent and the delete zone that
    // PaintContent sets apart.
    const int width = static_cast<int>(GetScale() * 50.0f + std::ceil(context.font.getStringWidthFloat(shown)));
    // The menu takes the item by reference, so the context has to keep it alive; moving the
    // unique_ptr does not move the component. The last argument makes a click on the item trigger
    // its id.
    context.menu.addCustomItem(id, *item, width, context.itemHeight, true);
    context.items.push_back(std::move(item));
}

std::unique_ptr<LocalPresetMenuContext> LocalPresetComboboxBrowser::BuildMenu()
{
    auto context = std::make_unique<LocalPresetMenuContext>();
    context->menu.setLookAndFeel(&getLookAndFeel());
    context->font = getLookAndFeel().getPopupMenuFont();
    context->highlightColour =
        mHoverColour != kNotSet ? mHoverColour : findColour(juce::PopupMenu::highlightedBackgroundColourId);
    context->textColour = findColour(juce::PopupMenu::textColourId);
    context->highlightTextColour =
        mTextColour != kNotSet ? mTextColour : findColour(juce::PopupMenu::highlightedTextColourId);
    context->itemHeight = juce::roundToInt(1.4f * context->font.getHeightInPoints());
    try {
        context->iconFont = CSingleton<AFont>::GetInstance()->GetFont("Ondrel.ttf");
    } catch (const CException& missing) {
        // Without the icon font the glyph is drawn with the menu font; the entries still work.
        OLOG("gui", CLog::kWarning, "[LocalPresetComboboxBrowser] ", missing.what());
        context->iconFont = context->font;
    }
    // Command ids follow the presets and shift with their number, so one from an earlier menu
    // could equal a preset's id in this one.
    mMenuIds = {};
    if (mManager == nullptr)
        return context;

    // The list is refreshed before anything is counted, since the ids and the index test below
    // depend on its present order.
    mManager->RefreshPresetList();
    if (!mHeader.empty())
        context->menu.addSectionHeader(mHeader);
    // The refresh may have moved or removed presets. If the index now names something other than
    // the displayed preset, it is dropped, so no wrong row is marked and Save is disabled.
    if (mSelectedIndex != -1 && mManager->GetPresetNameFromIdx(mSelectedIndex) != mDisplayedName)
        mSelectedIndex = -1;
    // Ids start at 1 because JUCE reports 0 for a menu closed without a choice. Three factory and
    // two user presets take 1 to 5; Save is then 6, Save As 7 and the custom item 8.
    int id = 1;
    std::string section;
    for (const std::string& name : mManager->GetFactoryPresets())
        AddPresetEntry(*context, id++, name, false, section);
    context->menu.addSeparator();
    // Cleared so that a user folder gets its own header even when the last factory folder has the
    // same name.
    section.clear();
    for (const std::string& name : mManager->GetUserPresets())
        AddPresetEntry(*context, id++, name, true, section);
    if (mShowSave) {
        context->menu.addSeparator();
        mMenuIds.save = id++;
        // Only a selected user preset can be overwritten. An index of -1 fails the test even
        // without factory presets, as the count is then 0.
        context->menu.addItem(mMenuIds.save, "Save", mSelectedIndex >= FactoryCount());
        mMenuIds.saveAs = id++;
        context->menu.addItem(mMenuIds.saveAs, "Save As", true);
    }
    if (!mCustomItem.empty()) {
        context->menu.addSeparator();
        mMenuIds.custom = id++;
        context->menu.addItem(mMenuIds.custom, mCustomItem, true);
    }
    return context;
}

void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent& e)
{
    // The shared pointer goes into the callback and keeps the menu and its items alive until the
    // choice is reported, after this function may have returned. The browser itself may be gone by
    // then, hence the SafePointer.
    std::shared_ptr<LocalPresetMenuContext> context = BuildMenu();
    PopupMenuRunner::Show(context->menu, juce::PopupMenu::Options().withTargetComponent(this),
                          [self = SafePointer<LocalPresetComboboxBrowser>(this), context, e](int id) {
                              if (self != nullptr)
                                  self->ApplyMenuChoice(*context, id, e);
                          });
}

void LocalPresetComboboxBrowser::ApplyMenuChoice(LocalPresetMenuContext& context, int id, const juce::MouseEvent& e)
{
    // Read and cleared before any branch, so the request does not outlast this choice, whatever
    // the id turns out to be.
    const bool remove = std::exchange(context.removeRequested, false);
    if (mManager == nullptr || id == 0) {
        // The handler is called by hand with the stored press event, as though the pointer had
        // left the box.
        mouseExit(e);
        return;
    }
    // Save overwrites the displayed preset, while Save As refuses a name that exists. For a preset
    // row the index is id - 1, so id 5 means index 4, and the removal flag decides between asking
    // for removal and loading.
    if (id == mMenuIds.save)
        SaveLocalPreset(mDisplayedName, false);
    else if (id == mMenuIds.saveAs && mTextInputPopup != nullptr) {
        const SafePointer<LocalPresetComboboxBrowser> self(this);
        // The name arrives later, from the popup, so the handler holds a SafePointer and does
        // nothing once the browser is gone. A failed save is reported by SaveLocalPreset itself.
        mTextInputPopup->Setup(
            [self](const std::string& entered) {
                if (self != nullptr)
                    self->SaveLocalPreset(entered, true);
                return true;
            },
            mDisplayedName, "Save As", kSaveAsGlyph, kMaxNameLength);
        mTextInputPopup->Open();
    } else if (id == mMenuIds.custom)
        DeclarativeUI::EmitOwnedSignal(mCustomItemClicked);
    else if (remove)
        AskRemoval(id - 1);
    else {
        // A failed load leaves the selection and the displayed name as they were.
        if (!mManager->LoadPresetCaught(id - 1, mTarget)) {
            ShowManagerError();
            return;
        }
        // Set before the refresh, which needs the index when the manager reports no loaded name.
        mSelectedIndex = id - 1;
        RefreshPresetName(false);
        // Emitted after each successful load from the menu, with 1 for "Global" and 0 for another
        // preset, so a listener also learns when "Global" is no longer the loaded one.
        DeclarativeUI::EmitOwnedSignal(mGlobalPresetClicked, mManager->GetLoadedPresetName(mTarget) == "Global" ? 1 : 0);
    }
    mouseExit(e);
}

void LocalPresetComboboxBrowser::AskRemoval(int index)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    mMessagePopup->SetMessage("Are you sure you want to remove this preset ?");
    const SafePointer<LocalPresetComboboxBrowser> self(this);
    mMessagePopup->SetButton(0, "Ok", [self] { return self != nullptr && self->RemovePendingPreset(); }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
    // The Ok handler receives no index, so it is kept here for RemovePendingPreset.
    mPendingRemoval = index;
}

// Returns true only after a removal. A refusal shows the manager's error, an exception is logged
// and shown with a fixed code, and both give false, as does a missing index or manager.
bool LocalPresetComboboxBrowser::RemovePendingPreset()
{
    if (mPendingRemoval < 0 || mManager == nullptr)
        return false;
    try {
        if (mManager->RemovePreset(mPendingRemoval))
            return true;
        ShowManagerError();
    } catch (const std::exception& error) {
        // A malformed preset file: nothing is deleted.
        OLOG("gui", CLog::kError, "[LocalPresetComboboxBrowser] ", error.what());
        if (mMessagePopup != nullptr)
            ShowLocalPresetError(*mMessagePopup, 3);
    }
    return false;
}

void LocalPresetComboboxBrowser::SaveLocalPreset(const std::string& name, bool failIfExists)
{
    if (mManager == nullptr)
        return;
    // On failure the selection and the displayed name stay unchanged and the manager's error is
    // shown.
    if (!mManager->SavePreset(name, mTarget, failIfExists)) {
        ShowManagerError();
        return;
    }
    // A new preset can change the order of the user list, so the position is looked up again after
    // saving. If the name is not listed, the old selection stays.
    if (const int position = UserIndexOf(name); position >= 0)
        mSelectedIndex = FactoryCount() + position;
    RefreshPresetName(false);
}

void LocalPresetComboboxBrowser::ShowManagerError()
{
    if (mMessagePopup != nullptr && mManager != nullptr)
        ShowLocalPresetError(*mMessagePopup, mManager->GetErrorCode());
}

// --- the parameter-bound variant ---------------------------------------------------------------

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId id)
    : LocalPresetComboboxBrowser(name), IViewControlled(generator, {id}, this)
{
}

std::unique_ptr<LocalPresetComboboxBrowserControlled> LocalPresetComboboxBrowserControlled::Create(
    rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto browser = std::make_unique<LocalPresetComboboxBrowserControlled>(name, shared.mGenerator, parameters.paramId);
    // UpdateViewFromModel reads the parameter as an item index, so a missing or continuous
    // parameter is refused at creation. HasController is tested first, before the controller is
    // asked for.
    if (!browser->HasController() || !browser->GetParameterController(DeclarativeUI::kNoParamId).IsDiscrete())
        throw CException("Local Preset Combo Browser Controlled: parameter must be discrete.", __FILE__, __LINE__);
    browser->ReadAttributes(node, shared);
    // std::atoi gives 0 for text that is no number, so such an offset has no effect and creation
    // goes on.
    if (const auto* offset = XMLUtils::GetAttribute("target-id-offset", node, style))
        browser->mTargetOffset = std::atoi(std::string(offset->value(), offset->value_size()).c_str());
    return browser;
}

void LocalPresetComboboxBrowserControlled::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    const int step = GetParameterController(DeclarativeUI::kNoParamId).GetItemIndex();
    // The offset maps parameter steps to targets, and results below 1 become 0. With an offset of
    // 2, step 5 selects target 3, while steps 0 to 2 all select target 0.
    const int target = step - mTargetOffset;
    SetTarget(target < 1 ? 0 : target);
    // Passing true keeps the name of the previous target's selection from being shown for the new
    // one.
    RefreshPresetName(true);
}

} // namespace Ondrel::JuceOndrelLib
