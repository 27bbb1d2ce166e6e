// The toolbar's construction, its name display, the published assignments,
// the menu and the controller box. The save popup, the questions and the
// file commands are in OndrelToolbarMidiConfigCommands.cpp.
#include "Midi/OndrelToolbarMidiConfig.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MidiAssignmentRecord.h"
#include "log/CException.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/lists/Combobox.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {
namespace {

// These names are matched exactly against the loaded components; an optional widget under another
// name is not connected and its pointer stays null.
constexpr const char* kMenuButtonName = "Toolbar_MidiConfig_MidiMenu";
constexpr const char* kNameDisplayName = "Toolbar_MidiConfig_ConfigName";
constexpr const char* kSavePopupName = "MidiSavePopup";
// A message popup's name holds its type name "MessagePopup"; "MidiDeletePopup" alone would be refused.
constexpr const char* kMessagePopupName = "MidiDeletePopup MessagePopup";
constexpr const char* kNameEditorName = "Save MidiConfig Name Editor";
constexpr const char* kOkName = "MidiConfig Save Buttons Ok";
constexpr const char* kCancelName = "MidiConfig Save Buttons Cancel";
constexpr const char* kDiscardName = "MidiConfig Save Buttons Discard";
constexpr const char* kSaveLabelName = "Save MidiConfig Name Label";
constexpr const char* kSaveTitleName = "MidiConfig_Save Title";
constexpr const char* kControllerBoxName = "Midi_Settings_Select_MidiController";

// Rows of the store's controller names placed first in the controller box, in this order.
constexpr std::array<int, 10> kOrderedControllerRows{0, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The product type for which ControllerDisplayOrder leaves the controller box unordered.
constexpr int32_t kEffectCatalogueType = 9;

CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// Null for a null parent, an unknown name and a component of another type alike, so callers need a
// single null test.
template <class T>
T* ChildAs(const DeclarativeUI::SmartComponent* parent, const char* name, bool recursive)
{
    return parent == nullptr ? nullptr : dynamic_cast<T*>(parent->FindChild(name, recursive));
}

} // namespace

// The store is dereferenced while the bases are initialised, before the body could test it, so it
// must not be null; Create rejects a null one beforehand.
OndrelToolbarMidiConfig::OndrelToolbarMidiConfig(const std::string& name, IMidiAssignmentManager* store,
                                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                                 std::string extension)
    : SmartComponent(name),
      IViewControlled(generator, {static_cast<DeclarativeUI::ParamId>(store->GetAssignmentChangedParamId())}, this),
      mExtension(std::move(extension)),
      mStore(store),
      mLastExportFolder(juce::File::getSpecialLocation(juce::File::userHomeDirectory)),
      mShowHideFader(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mShowHideMidiAssign(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    ISmartComponentListener::name = name + "_Listener";
    // The signals are registered as raw pointers while this object's members keep owning them.
    RegisterSignal("ShowHideFader", DeclarativeUI::e_void_int, mShowHideFader.get());
    RegisterSignal("ShowHideMidiAssign", DeclarativeUI::e_void_int, mShowHideMidiAssign.get());
    mStore->AddListener(this);
}

OndrelToolbarMidiConfig::~OndrelToolbarMidiConfig()
{
    *mAlive = false;
    stopTimer(kHoverTimer);
    mStore->RemoveListener(this);
    UnregisterFromAll();
    // onSmartComponentDeleted clears the pointer of a widget reported deleted, so a pointer still
    // set here is taken to be alive and must lose its listener.
    if (mNameEditor != nullptr)
        mNameEditor->RemoveEditorListener(this);
    if (mControllerBox != nullptr)
        mControllerBox->RemoveListener(this);
}

std::unique_ptr<OndrelToolbarMidiConfig> OndrelToolbarMidiConfig::Create(rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::UIBuilder& builder)
{
    IMidiAssignmentManager* store = builder.GetMidiAssignmentManager();
    if (store == nullptr)
        throw Ondrel::CException("OndrelToolbarMidiConfig " + name + " needs a MIDI assignment manager", __FILE__,
                                 __LINE__);
    // Stays empty without a node or an "extension" attribute. The value is passed with its size
    // because rapidxml strings need not end in a zero byte.
    std::string extension;
    if (const auto* attribute = node != nullptr ? node->first_attribute("extension") : nullptr)
        extension = builder.GetShared().ReplaceConstants({attribute->value(), attribute->value_size()});
    return std::make_unique<OndrelToolbarMidiConfig>(name, store, &builder, std::move(extension));
}

// --- build phases ----------------------------------------------------------------------

void OndrelToolbarMidiConfig::UpdateAfterChildrenLoading()
{
    // Searches this widget's own children only. A missing button is logged and not fatal: the rest
    // of the toolbar works without its menu.
    mMenuButton = ChildAs<Button>(this, kMenuButtonName, true);
    if (mMenuButton != nullptr)
        mMenuButton->AddListener(this);
    else
        Log().LogArgs("gui", CLog::kError, "OndrelToolbarMidiConfig ", getName().toStdString(), ": no Button ",
                      kMenuButtonName, ", the widget has no menu");
    mNameDisplay = FindChild(kNameDisplayName, true);
}

// Connects the save popup, the controller box and the message popup, which are looked up among the
// shared components, so it has to run after the whole interface is built. Afterwards it pushes out
// the first state.
void OndrelToolbarMidiConfig::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    mSavePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, kSavePopupName, {}, {});
    mNameEditor = ChildAs<TextBox>(mSavePopup, kNameEditorName, true);
    // The callback reads mNameEditor when it runs, not when it is made, so an editor deleted in
    // between is skipped.
    if (mSavePopup != nullptr)
        mOpeningKeys = std::make_unique<DeclarativeUI::OpeningKeys>(*mSavePopup, [this] {
            if (mNameEditor != nullptr)
                mNameEditor->SetEditing(true);
        });
    if (mNameEditor != nullptr) {
        // The editor listener brings Return and Escape typed in the text; the component listener
        // brings the events that the other widgets send as well.
        mNameEditor->AddEditorListener(this);
        mNameEditor->AddListener(this);
    }
    // Each pair joins a member's address to its component name, so one loop finds, stores and
    // connects the three buttons. A button not found stays null, which the click and Escape
    // handlers allow for.
    for (auto [member, name] : {std::pair{&mOkButton, kOkName}, std::pair{&mCancelButton, kCancelName},
                                std::pair{&mDiscardButton, kDiscardName}}) {
        *member = ChildAs<Button>(mSavePopup, name, true);
        if (*member != nullptr)
            (*member)->AddListener(this);
    }
    mSaveLabel = mSavePopup->FindChild(kSaveLabelName, true);
    if (mSaveLabel != nullptr) {
        mSaveLabelText = mSaveLabel->GetText();
        mSaveLabel->setVisible(!mSaveLabelText.empty());
    }
    mSaveTitle = mSavePopup->FindChild(kSaveTitleName, false);
    if (mSaveTitle != nullptr)
        mSaveTitleText = mSaveTitle->GetText();

    const auto box = shared.mComponents.find(kControllerBoxName);
    mControllerBox = box != shared.mComponents.end() ? dynamic_cast<Combobox*>(box->second) : nullptr;
    if (mControllerBox != nullptr) {
        mControllerBox->AddListener(this);
        // The widget opens the box's menu itself, after the unsaved-changes question.
        mControllerBox->mShowPopup = false;
        OrderControllerBox();
    }

    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, kMessagePopupName);
    // No change has happened yet that would trigger these updates, so name display, published
    // assignments and fader signal get their starting values here.
    UpdateConfigNameDisplay();
    PublishCurrentAssignments();
    OnFallbackConfigChanged();
}

void OndrelToolbarMidiConfig::OrderControllerBox()
{
    const std::vector<int> order = ControllerDisplayOrder(
        mControllerBox->GetParamItemList(DeclarativeUI::kNoParamId), InstrumentCatalogue::OwnCatalogueType());
    // An empty order means that the box keeps the order of its own list.
    if (!order.empty())
        mControllerBox->SetDisplayOrder(order);
}

// Returns positions in values, not rows of the store's name table: first the places where the ten
// fixed names are found, then further positions in ascending order. The result is empty when there
// is nothing to reorder.
std::vector<int> OndrelToolbarMidiConfig::ControllerDisplayOrder(const std::vector<std::string>& values,
                                                                 int32_t productType)
{
    std::vector<int> order;
    if (values.size() < 2 || productType == kEffectCatalogueType)
        return order;
    for (const int row : kOrderedControllerRows) {
        const std::string expected = MidiConfigManager::kControllerDisplayOrderNames[static_cast<std::size_t>(row)];
        const auto found = std::find(values.begin(), values.end(), expected);
        // Each of the ten names has to be in the list once there are at least two values; a name
        // changed in only one of the two places stops the start-up here.
        if (found == values.end())
            throw Ondrel::CException("The MIDI Controller expected name " + expected +
                                         " defined in MidiAssignmentManager has not been found on controllers.pref.xml",
                                     "InitAfterAllGUILoaded", 139);
        order.push_back(static_cast<int>(found - values.begin()));
    }
    // Continues by length: ten fixed names leave the first free place at 10, so a list of 14
    // values adds 10, 11, 12 and 13.
    for (auto position = order.size(); position < values.size(); ++position)
        order.push_back(static_cast<int>(position));
    return order;
}

// --- display and publication ---------------------------------------------------------

void OndrelToolbarMidiConfig::UpdateConfigNameDisplay()
{
    if (mNameDisplay == nullptr)
        return;
    // Unsaved changes show as a star after the name: "Lead" becomes "Lead*".
    const bool modified = mStore->GetWorkingConfig(false).mModified;
    mNameDisplay->SetText(mStore->GetCurrentMidiConfigName() + (modified ? "*" : ""));
    mNameDisplay->repaint();
}

// Visits the assigned CC entries by controller, then by channel, so the order does not depend on
// the table's own. The entry is passed by reference into the working configuration, so visit must
// not change that table.
template <typename Visit>
void OndrelToolbarMidiConfig::ForEachAssignment(Visit visit) const
{
    const auto& table = std::as_const(*mStore).GetWorkingConfig(false).mCCAssignments;
    for (int controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel) {
            // The key counts 130 controllers per channel: controller 7 on channel index 2 is 7 + 2
            // * 130 = 267.
            const auto entry = table.find(controller + channel * MidiAssignmentConfig::kNbControllersPerChannel);
            // An entry can exist without a parameter; -1 marks it and it is passed over.
            if (entry != table.end() && entry->second.paramId != -1)
                visit(controller, channel, entry->second);
        }
}

// Sends one record per assigned controller, so a parameter driven by two controllers is sent
// twice.
void OndrelToolbarMidiConfig::PublishCurrentAssignments()
{
    ForEachAssignment([this](int controller, int channel, const CCAssignment& entry) {
        MidiAssignmentRecord record;
        record.paramId = entry.paramId;
        record.controller = controller;
        record.channel = channel;
        // Stored limits run in steps of 1/127: 127 becomes 1.0 and 32 about 0.252. An inverted
        // range keeps its order.
        record.min = static_cast<float>(entry.min) / 127.0f;
        record.max = static_cast<float>(entry.max) / 127.0f;
        record.relative = entry.isRelative != 0;
        const auto bytes = record.ToBytes();
        SetSelectedData(bytes.data(), static_cast<int32_t>(bytes.size()), true);
    });
    // Told once, after the last record, and also when the table holds no assignment.
    mStore->NotifyConfigChanged();
}

// Sends records that carry a parameter id and leave the other fields at their defaults. It reads
// the working configuration, so it must run before another one replaces it.
void OndrelToolbarMidiConfig::PublishAssignmentRemovals()
{
    auto publish = [this](int32_t paramId) {
        MidiAssignmentRecord record;
        record.paramId = paramId;
        const auto bytes = record.ToBytes();
        SetSelectedData(bytes.data(), static_cast<int32_t>(bytes.size()), true);
    };
    ForEachAssignment([&](int, int, const CCAssignment& entry) { publish(entry.paramId); });
    // The closing record with id -1 goes out even when no controller was assigned.
    publish(-1);
}

// Sends 0 through the fader signal for exactly two controller names and 1 for every other name, an
// empty one included. The comparison is exact, so another spelling gives 1.
void OndrelToolbarMidiConfig::OnFallbackConfigChanged()
{
    const std::string name = mStore->GetCurrentFallbackMidiConfigName();
    Log().LogArgs("midi", CLog::kNotice, "FallbackConfigLoaded ", name);
    (*mShowHideFader)(name == "Petrel mkII" || name == "Petrel" ? 0 : 1);
}

// --- clicks, keys, timers --------------------------------------------------------------

void OndrelToolbarMidiConfig::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent&)
{
    // A null component goes straight to the log entry at the end, as does a component that matches
    // none of the widgets; each handled click returns before it.
    if (component == nullptr) {
    } else if (mMenuButton != nullptr && component == mMenuButton) {
        ShowConfigMenu();
        return;
    } else if (mCancelButton != nullptr && component == mCancelButton) {
        // Cancel empties the name and closes the popup without calling RunAfterSave, so the action
        // that led to the question is not continued from here.
        if (mNameEditor != nullptr)
            mNameEditor->SetText("");
        CloseSavePopup();
        return;
    } else if (mOkButton != nullptr && component == mOkButton) {
        SaveCurrentConfig_Ok();
        return;
    } else if (mDiscardButton != nullptr && component == mDiscardButton) {
        // Discard goes on to RunAfterSave without SaveCurrentConfig_Ok. The popup is closed first,
        // so it is out of the way of whatever follows.
        CloseSavePopup();
        RunAfterSave();
        return;
    } else if (mControllerBox != nullptr && component == static_cast<DeclarativeUI::SmartComponent*>(mControllerBox)) {
        OnControllerBoxClicked();
        return;
    }
    Log().LogArgs("gui", CLog::kError,
                  "Condition failed  => false\nin file : OndrelToolbarMidiConfig:288\nOndrelToolbarMidiConfig:288 "
                  "[onSmartComponentClicked] No widgets contains the event");
}

bool OndrelToolbarMidiConfig::onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* component)
{
    // The null test matters: widgets not found are null as well, and a null component would
    // otherwise compare equal to one of them.
    const bool inPopup = component != nullptr && (component == mNameEditor || component == mOkButton ||
                                                  component == mCancelButton || component == mDiscardButton);
    if (!inPopup || mSavePopup == nullptr || !mSavePopup->isShowing())
        return false;
    if (mNameEditor != nullptr)
        mNameEditor->SetText("");
    CloseSavePopup();
    // True is returned only when the key closed the popup; in the other cases the false above
    // leaves the key unhandled.
    return true;
}

void OndrelToolbarMidiConfig::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The members have different widget types, so each is converted to SmartComponent before the
    // comparison; with several base classes the raw addresses could differ.
    auto forget = [component](auto*& member) {
        if (member != nullptr && static_cast<DeclarativeUI::SmartComponent*>(member) == component)
            member = nullptr;
    };
    forget(mMenuButton);
    forget(mSaveLabel);
    forget(mNameEditor);
    forget(mSaveTitle);
    forget(mOkButton);
    forget(mCancelButton);
    forget(mDiscardButton);
    forget(mControllerBox);
}

// Return in the name field takes the same path as the Ok button.
void OndrelToolbarMidiConfig::textEditorReturnKeyPressed(juce::TextEditor&)
{
    SaveCurrentConfig_Ok();
}

// Escape in the name field does what Cancel does: the name is emptied, the popup closed and
// RunAfterSave not called.
void OndrelToolbarMidiConfig::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    if (mNameEditor != nullptr)
        mNameEditor->SetText("");
    CloseSavePopup();
}

void OndrelToolbarMidiConfig::timerCallback(int timerId)
{
    // Stopping the timer first makes each start fire once. The button then gets an artificial
    // mouse exit, so it does not stay highlighted after its menu has closed.
    stopTimer(timerId);
    if (timerId == kHoverTimer && mMenuButton != nullptr)
        mMenuButton->mouseExit(MakeSyntheticMouseEvent(*mMenuButton));
}

// --- the menu --------------------------------------------------------------------------

bool OndrelToolbarMidiConfig::IsSavedUserConfig() const
{
    const MidiAssignmentConfig& current = std::as_const(*mStore).GetWorkingConfig(false);
    // A user configuration that is loaded but not stored under its name does not count, which
    // greys out saving, deleting and setting as default in the menu.
    return !current.mIsFactory && mStore->ConfigExists({mStore->GetCurrentMidiConfigName(), false});
}

// The index may lie outside the model table when the name is not known, so callers test its range
// before they use it.
int OndrelToolbarMidiConfig::CurrentControllerModel() const
{
    return mStore->GetControllerModelIndex(mStore->GetCurrentFallbackMidiConfigName());
}

void OndrelToolbarMidiConfig::ShowConfigMenu()
{
    ForEachAssignment([this](int controller, int channel, const CCAssignment& entry) {
        Log().LogArgs("midi", CLog::kNotice, "[Current midi config] CC", controller, "-Ch", channel, ":",
                      mStore->GetParamName(static_cast<uint32_t>(entry.paramId)));
    });
    const MidiAssignmentConfig& current = std::as_const(*mStore).GetWorkingConfig(false);
    const bool savedUser = IsSavedUserConfig();
    const bool anyConfig = mStore->GetConfigCount() > 0;
    const int model = CurrentControllerModel();
    // Empty both when the model is unknown and when no user default is remembered for it; either
    // way the reset item is inactive.
    const std::string remembered =
        model >= 0 && model < MidiConfigManager::kNbControllerModels
            ? mStore->mControllerDefaultConfigNames[static_cast<std::size_t>(model)]
            : std::string();

    juce::PopupMenu menu;
    menu.addSectionHeader("MIDI Controller Configs");
    menu.addItem(kSaveAs, "Save Current Config As... ");
    // A factory configuration cannot be saved over, changed or not; for it only "Save Current
    // Config As..." is active.
    menu.addItem(kSave, "Save Current Config", current.mModified && savedUser);
    menu.addItem(kDelete, "Delete Current Config", anyConfig && savedUser);
    menu.addSeparator();
    menu.addItem(kSetDefault, "Set User Config As Default",
                 savedUser && mStore->GetCurrentMidiConfigName() != remembered);
    menu.addItem(kResetDefault, "Reset Factory Default Config", !remembered.empty());
    menu.addSeparator();
    menu.addItem(kImport, "Import Config");
    menu.addItem(kExport, "Export Current Config", anyConfig);
    menu.addSeparator();
    // Shared with the callback, because the menu's answer may arrive after this function has
    // returned and the item numbers are positions in this list.
    auto choices = std::make_shared<std::vector<ConfigNameRecord>>();
    const int layout = MidiConfigManager::GetControllerLayoutIndex(mStore->GetCurrentFallbackMidiConfigName());
    AddConfigListSection(menu, true, layout, *choices);
    AddConfigListSection(menu, false, layout, *choices);

    // The widget may be deleted while the menu is open; the callback tests this before it touches
    // any member.
    const std::weak_ptr<bool> alive = mAlive;
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(mMenuButton),
                          [this, alive, choices](int item) {
                              if (alive.expired())
                                  return;
                              RunMenuChoice(item, *choices);
                              // Started after any answer, so the button loses its highlight also
                              // when no item was chosen.
                              startTimer(kHoverTimer, kHoverDelayMs);
                          });
}

// Adds one headed section and appends its entries to choices. Both sections fill the same list, so
// their item numbers never overlap; a section without stored names gets no header.
void OndrelToolbarMidiConfig::AddConfigListSection(juce::PopupMenu& menu, bool factory, int layoutIndex,
                                                   std::vector<ConfigNameRecord>& choices)
{
    const std::vector<std::string> names = mStore->GetConfigNames(factory);
    if (names.empty())
        return;
    menu.addSectionHeader(factory ? "Factory" : "User");
    const int model = CurrentControllerModel();
    const std::string remembered =
        model >= 0 && model < MidiConfigManager::kNbControllerModels
            ? mStore->mControllerDefaultConfigNames[static_cast<std::size_t>(model)]
            : std::string();
    // An index out of range is clamped to the nearest layout, so -1 gives the name at 0.
    const std::string layoutName =
        MidiConfigManager::kLayoutNames[static_cast<std::size_t>(std::clamp(layoutIndex, 0, MidiConfigManager::kNbLayouts - 1))];
    const MidiAssignmentConfig& current = std::as_const(*mStore).GetWorkingConfig(false);
    for (const std::string& name : names) {
        std::string suffix;
        if (factory) {
            // Of the factory configurations only the one for the present layout, "Generic" and
            // "Empty" are offered. A skipped name gets no entry in choices, so the numbering stays
            // without gaps.
            if (name != layoutName && name != "Generic" && name != "Empty")
                continue;
            // The factory layout counts as default only while no user configuration is remembered
            // for the model; otherwise the mark goes to that name in the user section.
            if (remembered.empty() && name == layoutName)
                suffix = " (default)";
        } else if (name == remembered) {
            suffix = " (default)";
        }
        // The factory flag is compared too, because a user and a factory configuration may have
        // the same name and only one of them is loaded.
        const bool ticked = name == mStore->GetCurrentMidiConfigName() && current.mIsFactory == factory;
        choices.push_back({name, factory});
        // The record has just been appended, hence the minus one: after two factory entries at
        // kFirstConfig and kFirstConfig + 1, the first user entry gets kFirstConfig + 2.
        menu.addItem(kFirstConfig + static_cast<int>(choices.size()) - 1, name + suffix, true, ticked);
    }
}

// Runs the command or selects the configuration behind a menu item. Import and selection replace
// the working configuration, so with unsaved changes they are handed to the question as an action
// to run later.
void OndrelToolbarMidiConfig::RunMenuChoice(int item, const std::vector<ConfigNameRecord>& choices)
{
    const int model = CurrentControllerModel();
    const bool modelKnown = model >= 0 && model < MidiConfigManager::kNbControllerModels;
    switch (item) {
    case kSaveAs:
        OpenSavePopup();
        return;
    case kSave: {
        // The store is given a separate object, so the argument does not alias the working
        // configuration that it may change while saving.
        MidiAssignmentConfig copy = mStore->GetWorkingConfig(false);
        mStore->SaveMIDIConfig(copy, false);
        UpdateConfigNameDisplay();
        return;
    }
    case kDelete:
        AskDeleteCurrentConfig();
        return;
    // Without a known model no name is remembered, but the configurations are still written.
    case kSetDefault:
        if (modelKnown)
            mStore->mControllerDefaultConfigNames[static_cast<std::size_t>(model)] = mStore->GetCurrentMidiConfigName();
        mStore->SaveAllMIDIConfigs();
        return;
    case kResetDefault:
        // An empty name is how "no user default" is stored; the menu then marks the factory layout
        // as default again.
        if (modelKnown)
            mStore->mControllerDefaultConfigNames[static_cast<std::size_t>(model)].clear();
        mStore->SaveAllMIDIConfigs();
        return;
    case kImport:
        if (mStore->GetWorkingConfig(false).mModified)
            OpenWarningMidiConfigNotSaved([this] { ImportConfig(); });
        else
            ImportConfig();
        return;
    case kExport:
        ExportCurrentConfig();
        return;
    default:
        break;
    }
    const int index = item - kFirstConfig;
    // Results that match no item, such as that of a dismissed menu, end here.
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return;
    // Copied out of the list because the question may be answered after the list is gone.
    const ConfigNameRecord chosen = choices[static_cast<std::size_t>(index)];
    if (mStore->GetWorkingConfig(false).mModified)
        OpenWarningMidiConfigNotSaved([this, chosen] { SelectConfig(chosen); });
    else
        SelectConfig(chosen);
}

void OndrelToolbarMidiConfig::SelectConfig(const ConfigNameRecord& record)
{
    // The removals must go out first, while the working configuration is still the old one; after
    // the selection its assignments could no longer be read.
    PublishAssignmentRemovals();
    // A record without a name means the configuration that belongs to the present hardware
    // controller.
    if (!record.name.empty())
        mStore->SetCurrentMidiConfigName(record);
    else
        mStore->SelectConfigForController(mStore->GetCurrentFallbackMidiConfigName());
    // Both calls read the working configuration, so they follow the selection and show and send
    // the new one.
    UpdateConfigNameDisplay();
    PublishCurrentAssignments();
    // The user's choice replaces the assignments the host saves with its session; the choice made
    // for the hardware at start-up goes to the store directly and tells the host nothing.
    mStore->OnAssignmentsChanged();
}

// --- the controller box ----------------------------------------------------------------

void OndrelToolbarMidiConfig::OnControllerBoxClicked()
{
    // This may run only after the question has been answered, so it tests the box again instead of
    // relying on the click that started it.
    auto open = [this] {
        if (mControllerBox == nullptr)
            return;
        const std::weak_ptr<bool> alive = mAlive;
        mControllerBox->ShowMenu([this, alive](int chosen) {
            // The menu can outlive the widget or the box, and 0 means that nothing was chosen;
            // alive is tested first because the box pointer is itself a member.
            if (alive.expired() || chosen == 0 || mControllerBox == nullptr)
                return;
            // The choice is passed on as the box's text and not as a row number, so the reordered
            // display has no influence on it.
            mStore->SelectConfigForController(mControllerBox->GetText());
        });
    };
    if (mStore->GetWorkingConfig(false).mModified)
        OpenWarningMidiConfigNotSaved(open);
    else
        open();
}

} // namespace Ondrel::JuceOndrelLib
