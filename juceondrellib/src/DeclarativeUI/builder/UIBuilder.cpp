/*
 * Sets up the builder's shared build state, tears it down, and lets the GUI's owner act on
 * components that are already built. Those are found in mShared.mComponents, the table that the
 * constructor starts with the root and the listener methods walk through. The tool listeners are
 * kept as members, so AttachToolListeners can put them on whatever the table holds when it is
 * called.
 */
#include "UIBuilder.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "BuilderConstants.h"
#include "DeclarativeUI/views/ColorSelector.h"
#include "Debug/DebugWindow.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Midi/IMidiAssignmentManager.h"
#include "images/OndrelImageManager.h"
#include "files/Resources.h"
#include "xml/XmlDocument.h"
#include "TutoEditor/TutoEditorController.h"
#include "widgets/panel/AboutPanel.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "SoundStore/SoundStore.h"
#include "widgets/windows/MessageManager.h"
#include "widgets/windows/ParamTooltipManager.h"
#include "widgets/windows/TextTooltipManager.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdlib>
#include <limits>
#include <fstream>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Gives null both for an unknown name and for a component of another class, so callers need one
// test.
template <class Wanted>
Wanted* FindComponentOfClass(const SShared& shared, std::string_view name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : dynamic_cast<Wanted*>(found->second);
}

void CloseIfVisible(SmartComponent* component)
{
    if (component != nullptr && component->isVisible())
        component->Close();
}

} // namespace

UIBuilder::UIBuilder(Ondrel::IPresetManager* presetManager, IMidiAssignmentManager* midiAssignmentManager,
                     SmartComponent* rootComponent, int slotIndex)
    : mPresetManager(presetManager), mMidiAssignmentManager(midiAssignmentManager), mRootComponent(rootComponent),
      mAccessibilityLayers(std::make_unique<AccessibilityLayersManager>())
{
    // These names exist with 0.0 before any component is placed. The two previous-centre names are
    // left undefined here.
    for (std::string_view name : BuilderConstants::kLayoutNames)
        if (name != BuilderConstants::kPreviousXCentre && name != BuilderConstants::kPreviousYCentre)
            mShared.mNumericConstants[std::string(name)] = 0.0;
    mShared.mRootComponent = rootComponent;
    mShared.mSlotIndex = slotIndex;
    mShared.mResourcesFolder = Ondrel::Resources::GetInstance()->GetResourcesFolder();
    mShared.mGenerator = this;
    // Calls the virtual method at the time of use, so a derived builder's lookup applies once
    // construction is over. The captured this stays valid because the builder cannot be copied.
    mShared.mParamIdResolver = [this](const std::string& component, const std::string& parameter, bool& internal) {
        return GetParamIdFromName(component, parameter, internal);
    };
    // The MIDI learn tables of both sides must have the same shape.
    if (midiAssignmentManager != nullptr && !midiAssignmentManager->IsCompatibleLayout(16, 130))
        throw Ondrel::CException(
            "MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side", __FILE__,
            __LINE__);
    // The root can then be looked up by name like other components; a null root leaves the table
    // empty.
    mShared.mComponents.clear();
    if (rootComponent != nullptr)
        mShared.mComponents.emplace(BuilderConstants::kViewComponent, rootComponent);
    CSingleton<OndrelImageManager>::GetInstance()->InitImageFolders();
}

UIBuilder::~UIBuilder()
{
    // Expires first, so a component that tests GetLifetime during the teardown below already sees
    // the builder as gone.
    mLifetime.reset();
    // The layers leave the action table before they are destroyed.
    mAccessibilityLayers->UnregisterLayers(mShared);
    mAccessibilityLayers.reset();
}

// Text after the digits is ignored: 12abc gives 12. A number beyond int throws std::out_of_range.
// The internal flag is left as the caller set it.
int UIBuilder::GetParamIdFromName(const std::string& /*componentName*/, const std::string& paramName,
                                  bool& /*internal*/)
{
    // std::stoi throws std::invalid_argument for a name that is no number.
    return std::stoi(paramName, nullptr, 10);
}

std::string UIBuilder::GetProductName() const
{
    return InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true);
}

void UIBuilder::OpenAboutBox()
{
    if (auto* about = FindComponentOfClass<AboutPanel>(mShared, "AboutPanel"))
        about->Open();
    else
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "No component called AboutPanel");
}

void UIBuilder::CloseSoundStore()
{
    auto* store = FindComponentOfClass<SoundStore>(mShared, "Sound Store");
    if (store == nullptr)
        return;
    if (store->mOfflinePopup != nullptr)
        store->mOfflinePopup->Close();
    (*store->mClosePackPage)();
    (*store->mCloseStore)();
    // Unlike the offline popup, these are closed just when they are showing; either may be null.
    CloseIfVisible(store->mLoginPopup);
    CloseIfVisible(store->mLoginInProgress);
}

bool UIBuilder::ModeFileExists(const std::string& mode)
{
    // For the mode dev the path ends in /Ondrel/devmode.txt.
    const std::string path = Ondrel::Resources::GetInstance()->GetProgramDataFolder() + "/Ondrel/" + mode + "mode.txt";
    // Only looked at: a marker is a regular file, whatever it holds.
    return Ondrel::BoundedFile::Check(path, std::numeric_limits<std::uintmax_t>::max()) == Ondrel::BoundedFile::Status::kRead;
}

void UIBuilder::SetEditorListener(TutoEditor::TutoEditorController* listener)
{
    if (listener == mEditorListener)
        return;
    if (mEditorListener != nullptr)
        for (const auto& entry : mShared.mComponents)
            if (entry.second != nullptr)
                entry.second->RemoveListener(mEditorListener);
    // Stored before the attach step, which reads the member; the old listener had to come off
    // while the member still named it.
    mEditorListener = listener;
    AttachToolListeners();
}

void UIBuilder::AttachToolListeners()
{
    for (const auto& entry : mShared.mComponents) {
        SmartComponent* component = entry.second;
        if (component == nullptr)
            continue;
        if (mDebugListener != nullptr) {
            component->AddListener(mDebugListener);
            component->mWatchedByBuilder = true;
        }
        if (mEditorListener != nullptr)
            component->AddListener(mEditorListener);
    }
    // Runs after the loop, so the editor's listener is already on the table's components when it
    // receives the table. A null editor skips this.
    if (mEditorListener != nullptr)
        mEditorListener->InitAfterAllGUILoaded(mShared);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
