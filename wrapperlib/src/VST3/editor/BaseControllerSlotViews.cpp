// The views of parts 1 and 2 inside the main GUI: a part's own GUI built into
// the main GUI's holder, its toolbars and settings panel moved into the places
// the main GUI keeps for them, and the way back. Message thread.
#include "VST3/controller/BaseController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GUI/JucedUIBuilder.h"
#include "GUI/JucedViewComp.h"
#include "images/OndrelImageManager.h"
#include "Performance/PerformanceManagerImpl.h"
#include "log/CException.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetManager/PresetManager.h"
#include "files/ResourceCaseCheck.h"
#include "files/PathUtils.h"
#include "files/Resources.h"
#include "ControllerEditorState.h"
#include "VST3/controller/ControllerLog.h"
#include "widgets/windows/BaseViewOpenGLAdapter.h"
#include "widgets/buttons/Button.h"

#include <juce_opengl/juce_opengl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::OndrelContext;
using JuceOndrelLib::DeclarativeUI::SmartComponent;

namespace {

// Added to the constants of one instrument's view before its build: its GUI leaves room at the bottom.
constexpr const char* kBottomPaddingInstrument = "Zorvan V";
// Entered as the numeric constant POLYVANE_BOTTOM_PADDING in BuildSlotViewInHolder.
constexpr double kBottomPadding = 30.0;
// The usage events' revision, as the hardware controls record theirs.
constexpr int kUsageRevision = 2;

// The slot number goes between the two texts: "Slot ", 1 and " View" give "Slot 1 View". These
// names must match the component names in the GUI files exactly, spaces included.
std::string SlotName(const char* before, unsigned slot, const char* after = "")
{
    return before + std::to_string(slot) + after;
}

// The first drawing context from a component up through its parents.
OndrelContext* ContextAbove(juce::Component* component)
{
    // The search starts with the component itself. A smart component without a context does not
    // end it, and the result is null when no ancestor has one.
    for (; component != nullptr; component = component->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(component); smart != nullptr && smart->GetContext() != nullptr)
            return smart->GetContext();
    return nullptr;
}

// A named integer constant of a builder; an absent one is added as 0.
int64_t IntegerConstant(JucedUIBuilder& builder, const std::string& name)
{
    auto& constants = builder.GetShared().mNumericConstants;
    const auto [entry, added] = constants.try_emplace(name, 0.0);
    // Converting a double outside the target's range is undefined behaviour, so infinities, NaN
    // and huge values are caught before the cast. The bound 9.2e18 lies just under the largest
    // 64-bit integer, about 9.22e18.
    const double value = entry->second;
    // Colours are written as unsigned 32-bit numbers; anything outside 64 bits is no colour.
    return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<int64_t>(value) : 0;
}

juce::Colour ColourOfConstant(int64_t value)
{
    // Only the low 32 bits are used, as alpha, red, green and blue: 4294901760 is 0xFFFF0000,
    // opaque red. An absent constant arrives as 0 and gives fully transparent black.
    return juce::Colour(static_cast<juce::uint32>(static_cast<uint64_t>(value)));
}

// The owner hands the component over; it becomes visible and owned by the place.
void MoveInto(std::unique_ptr<SmartComponent> component, SmartComponent& place)
{
    // The raw pointer is taken first because the unique_ptr is empty once it has been moved. The
    // component needs both steps below: one makes it a JUCE child of the place, the other passes
    // on the ownership.
    SmartComponent* moved = component.get();
    moved->setVisible(true);
    place.addChildComponent(moved);
    place.AddSmartChild(std::move(component));
}

// A toolbar at the right of its place, centred vertically; false when it is wider than the place.
bool PlaceToolbar(SmartComponent& toolbar, const SmartComponent& place, const char* what)
{
    bool fits = true;
    // The width is checked as built, before the trimming below. A toolbar that is too wide is
    // still placed, and the caller only learns of it through the result.
    if (toolbar.getWidth() > place.getWidth()) {
        ControllerLog().LogArgs("gui", CLog::kError, "Error when loading ", what, " - w:", toolbar.getWidth(),
                                " must be < ", place.getWidth());
        fits = false;
    }
    // The toolbar is cut to the right edge of its rightmost child, so empty space behind its last
    // button does not push it away from the border.
    int right = 0;
    for (const auto& entry : toolbar.GetSmartChildren())
        right = std::max(right, entry.child->getX() + entry.child->getWidth());
    const int height = toolbar.getHeight();
    const int y = std::max(0, (place.getHeight() - height) / 2);
    // A quarter of the height stays free at the right. In a place of 400 by 40, a toolbar 32 high
    // whose children end at 280 gets x = 400 - 280 - 8 = 112 and y = 4.
    const int x = place.getWidth() - right - height / 4;
    toolbar.setBounds(x, y, right, height);
    return fits;
}

// The slot's colours on its toolbar buttons and on the main GUI's close button of the slot.
void ColourSlotButtons(JucedUIBuilder& slotBuilder, JucedUIBuilder& mainBuilder, SmartComponent& toolbar,
                       unsigned slot)
{
    // Both colours come from the slot's own builder, while the close button further down belongs
    // to the main GUI's builder.
    const juce::Colour c1 = ColourOfConstant(IntegerConstant(slotBuilder, "BROWSER_SPEC_COLOR_1"));
    const juce::Colour c2 = ColourOfConstant(IntegerConstant(slotBuilder, "BROWSER_SPEC_COLOR_2"));
    // A CException while colouring is logged and goes no further, so it does not change the result
    // of placing the parts.
    try {
        for (const auto& entry : toolbar.GetSmartChildren())
            if (auto* button = dynamic_cast<JuceOndrelLib::Button*>(entry.child.get())) {
                button->Foreground().SetColour(c2);
                button->repaint();
            }
        auto* close = dynamic_cast<JuceOndrelLib::Button*>(
            mainBuilder.FindComponent(SlotName("Close Instrument View ", slot)));
        // A main GUI without a close button for this slot is accepted; the toolbar's buttons have
        // their colour by then.
        if (close == nullptr)
            return;
        close->SetTextColourOfState(false, c1);
        close->SetTextColourOfState(true, c1);
        close->SetBackgroundColour(c1);
        close->Foreground().SetColour(c1);
        close->repaint();
    } catch (const Ondrel::CException& error) {
        ControllerLog().LogArgs("gui", CLog::kError, "Error when loading color on slot ui ", error.what());
    }
}

// A part moved back: from the place that holds it into its home in the slot GUI.
void MoveBack(SmartComponent* place, const std::string& name, SmartComponent* home)
{
    // If either end is missing, the part stays where it is.
    if (place == nullptr || home == nullptr)
        return;
    // The release gives null when the place does not hold the part, so moving back something that
    // never left, or has already returned, does nothing.
    if (std::unique_ptr<SmartComponent> part = place->ReleaseSmartChildByName(name))
        MoveInto(std::move(part), *home);
}

} // namespace

const std::string& BaseController::GetSlotViewName(unsigned slot) const
{
    // The function returns a reference, so the empty name for an invalid slot needs an object that
    // outlives the call.
    static const std::string kNone;
    return slot < static_cast<unsigned>(kSlotCount) ? Editor().slotViewNames[slot] : kNone;
}

bool BaseController::BuildSlotView(unsigned slot, const std::string& name, bool light, bool checkFileNames)
{
    // Slot 0 is the main GUI, which holds the slot views and is not built here.
    if (slot == 0 || slot >= static_cast<unsigned>(kSlotCount))
        return false;
    SlotRecord& record = mSlotTables[0][slot];
    // Marks the slot as loading for the whole build. It is lowered again below whether the build
    // worked, failed or found no file.
    record.mGuiLoading = true;
    bool result = false;
    std::string path;
    JucedViewComp* root = GetViewComponent();
    if (root != nullptr && CSingleton<Resources>::GetInstance()->FindFile(name + "_gui.xml", path, false, true)) {
        // Read before the build, whose own file lookups go through the same singleton, and handed
        // back to it afterwards.
        const std::string resources = CSingleton<Resources>::GetInstance()->GetResourcesFolder();
        if (SmartComponent* holder = root->FindChild(SlotName("Slot ", slot, " View"), true))
            result = BuildSlotViewInHolder(slot, name, path, light, checkFileNames, *holder);
        else
            ControllerLog().LogArgs("gui", CLog::kError, "The GUI file does not contain any instrument View");
        CSingleton<Resources>::GetInstance()->AddNewResourcesPath(resources);
    }
    record.mGuiLoading = false;
    return result;
}

// Returns true only when the build succeeded and PlaceSlotViewParts reported no problem. Even on
// false the holder contains a view, so a caller that does not want it has to close it, as
// UpdateSlotView does.
bool BaseController::BuildSlotViewInHolder(unsigned slot, const std::string& name, const std::string& path,
                                           bool light, bool checkFileNames, SmartComponent& holder)
{
    SlotRecord& record = mSlotTables[0][slot];
    // Clears out whatever an earlier build left in the holder, so that it never shows two views of
    // the slot.
    holder.RemoveAllSmartChildren();
    auto view = std::make_unique<JuceOndrelLib::BaseViewOpenGLAdapter>(SlotName("Slot ", slot, " View Comp"));
    JucedUIBuilder* main = FindUIBuilder(0);
    // The new view is to follow the main GUI's resolution. Without a main builder the text stays
    // empty and the step that sets the resolution is skipped.
    const std::string resolution = main != nullptr ? main->GetShared().mCurrentResolution : std::string();
    record.mUIBuilder.reset();
    OndrelContext* context = ContextAbove(&holder);
    // The context is shared with the components above the holder. Its scale is remembered, set to
    // 1 for the build and put back afterwards, for failed builds too.
    const float scale = context != nullptr ? context->GetScale() : 1.0f;
    if (context != nullptr) {
        context->SetScale(1.0f);
        view->SetContext(context);
    }
    JucedUIBuilder* builder = CreateUIBuilder(static_cast<int>(slot), view.get());
    builder->SetPerformanceRecorder(GetPerformanceManager());
    // The main view is listed among the slot's components under this name although the slot does
    // not own it. CloseSlotView therefore has to leave it out when it cuts the slot's connections.
    if (JucedViewComp* root = GetViewComponent())
        builder->GetShared().mComponents["View Component"] = root;
    // Constants have to be in place before BuildUI runs, so this cannot move below the build.
    if (name == kBottomPaddingInstrument)
        builder->GetShared().mNumericConstants["POLYVANE_BOTTOM_PADDING"] = kBottomPadding;
    builder->GetShared().mHosted = true;
    builder->GetShared().mStandalone = mHostName == "Standalone Ondrel";
    builder->GetShared().mHostKind = GetHostKind();
    // The part's folder: the resources folder of the part's files, one level up.
    builder->mBaseFolder = PathUtils::GetParentFolder(CSingleton<Resources>::GetInstance()->GetResourcesFolder());
    // The strict-names flag word is the whole build context's: every sub-file of the build shares it.
    builder->mFlags = JuceOndrelLib::DeclarativeUI::UIBuilder::kFlagStrictParamNames;
    builder->mConfigured = true;
    builder->mCheckFileNames = false;
    // This check is a global switch and not a member of the builder, so it is turned off right
    // after the build whatever the outcome.
    JuceOndrelLib::SetResourceCaseCheck(checkFileNames);
    // The part's sample browsers read the part's samples manager while they are created.
    builder->GetShared().mSamplesManager = record.mSamplesManager.get();
    bool built = false;
    // A light build needs the side panel's file as well. If that is not found, BuildUI is not
    // called and the build counts as failed.
    if (light) {
        std::string sidePanel;
        built = CSingleton<Resources>::GetInstance()->FindFile("BuildSidePanel_gui.xml", sidePanel, false, true) &&
                builder->BuildUI(path, name, sidePanel, true, nullptr);
    } else {
        // Recorded before the build starts, so an attempt that fails afterwards is counted too.
        // Light builds are not recorded.
        if (mPresetManager)
            mPresetManager->AddStatisticsEvent("GUI", "Open Instrument", nlohmann::json(name), kUsageRevision);
        built = builder->BuildUI(path, name, "", true, nullptr);
    }
    JuceOndrelLib::SetResourceCaseCheck(false);
    // A reload may replace the part's manager once the view stands.
    builder->GetShared().mSamplesManager = nullptr;
    if (context != nullptr)
        context->SetScale(scale);
    bool result = false;
    if (built) {
        // The resolution comes before the sizes are read, because the holder takes on the view's
        // width and height in the next step.
        if (!resolution.empty())
            builder->SetResolution(resolution);
        holder.setSize(view->getWidth(), view->getHeight());
        view->setBounds(0, 0, holder.getWidth(), holder.getHeight());
        result = PlaceSlotViewParts(slot, light);
    }
    // A failed build still shows what it made.
    SmartComponent* shown = view.get();
    // The raw pointer is kept because ownership of the view moves to the holder two steps later.
    shown->setVisible(true);
    holder.addChildComponent(shown);
    holder.AddSmartChild(std::move(view));
    NotifySlotParameters(slot, kSourceController);
    if (context != nullptr)
        context->UpdateFrameBuffer();
    holder.RefreshScaledContent();
    // Runs for failed builds as well, so a caller that gives up on the view must call
    // CloseSlotView with resetGuiVisible set to take both changes back.
    if (!light) {
        SetSlotGuiVisible(slot, true);
        static const int kGuiVisible = ReservedParamIds::InternalIndex("GUI Visible");
        // The id is looked up on each call because it depends on the slot; only the index of the
        // name is kept. The value is written only if the id was found and a parameter with it
        // exists.
        if (const uint64_t id = GetReservedInternalParamId(kGuiVisible, static_cast<int>(slot));
            OptionalParamId::IsFound(id) && GetParameter(static_cast<uint32_t>(OptionalParamId::IdOf(id))) != nullptr) {
            ParamValue visible = ParamValue::FromFloat(1.0f);
            SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(id)), visible);
        }
    }
    return result;
}

// Needs the slot's builder to exist already. The result turns false for a missing Toolbar_Specific
// or a toolbar wider than its place; other absent components are passed over without an error.
bool BaseController::PlaceSlotViewParts(unsigned slot, bool light)
{
    JucedUIBuilder& builder = *FindUIBuilder(static_cast<int>(slot));
    JucedUIBuilder* main = FindUIBuilder(0);
    bool result = true;
    if (!light) {
        // The toolbar.
        SmartComponent* toolbarFile = builder.FindComponent("toolbarfile");
        SmartComponent* toolbar = builder.FindComponent("Toolbar_Specific");
        if (toolbar == nullptr) {
            ControllerLog().LogArgs("gui", CLog::kError, "Cannot find Toolbar_Specific component on slot ", slot);
            result = false;
        } else {
            // The toolbar can only be released by the smart component that owns it, so its actual
            // parent is asked and not the toolbarfile component.
            auto* parent = dynamic_cast<SmartComponent*>(toolbar->getParentComponent());
            SmartComponent* place =
                main != nullptr ? main->FindComponent(SlotName("Slot ", slot, " Toolbar_Specific")) : nullptr;
            if (toolbarFile != nullptr && parent != nullptr && place != nullptr) {
                if (std::unique_ptr<SmartComponent> moved = parent->ReleaseSmartChildByName("Toolbar_Specific")) {
                    // PlaceToolbar stands first in the expression so that it runs even if result
                    // is already false; the other way round, an earlier problem would leave the
                    // toolbar unplaced.
                    result = PlaceToolbar(*moved, *place, "specific toolbar") && result;
                    // The reference stays valid after the move because only the ownership changes,
                    // not the object.
                    SmartComponent& placed = *moved;
                    MoveInto(std::move(moved), *place);
                    ColourSlotButtons(builder, *main, placed, slot);
                }
                // Closed once the three components were found, even if the release gave nothing.
                // The same component later serves as the toolbar's home in ReturnSlotViewParts.
                toolbarFile->Close();
            }
        }
        // The bottom toolbar.
        SmartComponent* bottomFile = builder.FindComponent("bottomtoolbarfile");
        SmartComponent* bottomParent = builder.FindComponent("Toolbar_bottom_BG");
        SmartComponent* bottomPlace =
            main != nullptr ? main->FindComponent(SlotName("Slot ", slot, " Toolbar_bottom_Specific")) : nullptr;
        // Unlike the specific toolbar, a bottom toolbar is optional: if any of the three is
        // absent, nothing is logged and the result is unchanged.
        if (bottomFile != nullptr && bottomParent != nullptr && bottomPlace != nullptr) {
            std::unique_ptr<SmartComponent> moved = bottomParent->ReleaseSmartChildByName("Toolbar_bottom_Specific");
            if (moved) {
                result = PlaceToolbar(*moved, *bottomPlace, "specific bottom toolbar") && result;
                MoveInto(std::move(moved), *bottomPlace);
            }
            bottomFile->Close();
        }
    }
    // The settings panel.
    SmartComponent* settingsHome = builder.FindComponent("Settings_Content_Fixed");
    SmartComponent* settingsPlace =
        main != nullptr ? main->FindComponent(SlotName("Settings Slot ", slot, " Content")) : nullptr;
    // This part runs for light builds too. A settingsPlace that is not null also proves that main
    // is not null, which the use of main below relies on.
    if (settingsHome != nullptr && settingsPlace != nullptr) {
        if (std::unique_ptr<SmartComponent> panel = settingsHome->ReleaseSmartChildByName("settingsPanel")) {
            // The height follows the panel and the width follows the place: a panel of 500 by 640
            // in a place of 300 by 100 ends with both at 300 by 640.
            settingsPlace->SetHeight(panel->getHeight());
            // The settings panel's layout below keeps the place at its new height.
            settingsPlace->StoreRelativeBoundsInParent();
            panel->SetWidth(settingsPlace->getWidth());
            panel->setTopLeftPosition(0, 0);
            MoveInto(std::move(panel), *settingsPlace);
            // The main panel is laid out first, as the place's new height shifts what surrounds
            // it; then the place arranges its own content.
            if (SmartComponent* mainPanel = main->FindComponent("settingsPanel"))
                mainPanel->LayoutChildren();
            settingsPlace->LayoutChildren();
        }
    }
    LinkSlotPresetToolbar(builder, main);
    return result;
}

void BaseController::LinkSlotPresetToolbar(JucedUIBuilder& slotBuilder, JucedUIBuilder* main)
{
    using JuceOndrelLib::BrowserToolbarPreset;
    // The cast gives null both for an absent toolbar and for one of another type, and then there
    // is nothing to link.
    auto* slotToolbar = dynamic_cast<BrowserToolbarPreset*>(slotBuilder.GetPresetBrowserComponents().toolbarPreset);
    if (slotToolbar == nullptr)
        return;
    slotToolbar->LinkMainToolbar(
        main != nullptr ? dynamic_cast<BrowserToolbarPreset*>(main->GetPresetBrowserComponents().toolbarPreset)
                        : nullptr);
}

// The reverse of PlaceSlotViewParts. It has to run while the slot's builder still exists, because
// the homes of the parts are looked up there. The toolbars return to the file components and not
// to the parents they were taken from.
void BaseController::ReturnSlotViewParts(unsigned slot)
{
    JucedUIBuilder* builder = FindUIBuilder(static_cast<int>(slot));
    JucedViewComp* root = GetViewComponent();
    if (builder == nullptr || root == nullptr)
        return;
    const auto findUnder = [root](const std::string& name) { return root->FindChild(name, true); };
    MoveBack(findUnder(SlotName("Slot ", slot, " Toolbar_Specific")), "Toolbar_Specific",
             builder->FindComponent("toolbarfile"));
    MoveBack(findUnder(SlotName("Slot ", slot, " Toolbar_bottom_Specific")), "Toolbar_bottom_Specific",
             builder->FindComponent("bottomtoolbarfile"));
    JucedUIBuilder* main = FindUIBuilder(0);
    MoveBack(main != nullptr ? main->FindComponent(SlotName("Settings Slot ", slot, " Content")) : nullptr,
             "settingsPanel", builder->FindComponent("Settings_Content_Fixed"));
    // Passing null as the main builder ends the link between the two preset toolbars.
    LinkSlotPresetToolbar(*builder, nullptr);
}

// The order matters: the parts go home, the connections are cut, and only then are the builder and
// the view destroyed. Otherwise the main GUI would keep parts of a closed instrument and
// connections to deleted objects.
void BaseController::CloseSlotView(unsigned slot, bool resetGuiVisible)
{
    if (slot == 0 || slot >= static_cast<unsigned>(kSlotCount))
        return;
    // Cleared before the early return, so the slot counts as having no view even without a main
    // view, and the next UpdateSlotView sees a change.
    Editor().slotViewNames[slot].clear();
    JucedViewComp* root = GetViewComponent();
    if (root == nullptr)
        return;
    ReturnSlotViewParts(slot);
    // The main GUI's signals let go of the view's components and actions.
    if (JucedUIBuilder* builder = FindUIBuilder(static_cast<int>(slot))) {
        const auto& shared = builder->GetShared();
        // A connection knows its receiver only as a pointer to the Slots base, so the receiver is
        // found by comparing that address with the slot's components and actions. Connections to
        // other receivers stay untouched.
        for (const auto& record : JuceOndrelLib::DeclarativeUI::SignalConnector::RecordedConnections(*root)) {
            JuceOndrelLib::DeclarativeUI::Slots* owner = nullptr;
            // The main view is skipped because BuildSlotViewInHolder listed it here; its own
            // connections must survive the closing of a slot.
            for (const auto& [name, component] : shared.mComponents)
                if (component != root && static_cast<const JuceOndrelLib::DeclarativeUI::Slots*>(component) ==
                                             record.slotOwner)
                    owner = component;
            // An action need not be a Slots object, hence the dynamic cast, where the components
            // above convert statically.
            for (const auto& [name, action] : shared.mActions)
                if (auto* slots = dynamic_cast<JuceOndrelLib::DeclarativeUI::Slots*>(action);
                    slots != nullptr && slots == record.slotOwner)
                    owner = slots;
            if (owner != nullptr)
                JuceOndrelLib::DeclarativeUI::SignalConnector(*root, *owner).Disconnect(record.signalName,
                                                                                        record.slotName);
        }
    }
    if (SmartComponent* holder = root->FindChild(SlotName("Slot ", slot, " View"), true)) {
        OndrelContext* context = ContextAbove(root);
        juce::OpenGLContext* gl = context != nullptr ? context->GetOpenGLContext() : nullptr;
        // OpenGL calls act on the context that is current on the calling thread, so the view's
        // context is made active before the holder is told to let go. It is deactivated afterwards
        // only if it was not current before.
        if (gl != nullptr && root->isShowing()) {
            juce::OpenGLContext* current = juce::OpenGLContext::getCurrentContext();
            if (current != gl)
                gl->makeActive();
            holder->OnOpenGLDetached();
            if (current != gl)
                juce::OpenGLContext::deactivateCurrentContext();
        }
        mSlotTables[0][slot].mUIBuilder.reset();
        // The parts that were moved back above are destroyed here together with the rest of the
        // view.
        holder->RemoveAllSmartChildren();
    }
    // The image manager is shared, so this empties the caches for the other views as well. It
    // comes after the view and its components are gone.
    CSingleton<JuceOndrelLib::OndrelImageManager>::GetInstance()->ClearImageCaches();
    SetSlotGuiVisible(slot, false);
    // While the controller is terminating, no parameter is written any more. Callers that pass
    // false keep the parameter's present value.
    if (resetGuiVisible && !mTerminating.load()) {
        static const int kGuiVisible = ReservedParamIds::InternalIndex("GUI Visible");
        if (const uint64_t id = GetReservedInternalParamId(kGuiVisible, static_cast<int>(slot));
            OptionalParamId::IsFound(id) && GetParameter(static_cast<uint32_t>(OptionalParamId::IdOf(id))) != nullptr) {
            ParamValue hidden = ParamValue::FromFloat(0.0f);
            SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(id)), hidden);
        }
    }
}

// Brings the view of one part in line with the current preset. The signals to the main view are
// sent even if the instrument is the same and nothing is rebuilt.
void BaseController::UpdateSlotView(unsigned part)
{
    if (part != 1 && part != 2)
        return;
    JucedViewComp* root = GetViewComponent();
    if (!mPresetManager || root == nullptr)
        return;
    const auto& slots = mPresetManager->GetCurrentPreset().slots;
    // Parts count from 1 and the preset's slots from 0, so part 2 needs at least two slots and
    // reads slots[1]. An instrument id of 0 returns here and leaves an open view as it is.
    if (slots.size() < part || slots[part - 1].instrumentId == 0)
        return;
    const auto instrumentId = static_cast<uint32_t>(slots[part - 1].instrumentId);
    const std::string name = InstrumentCatalogue::GetFullName(instrumentId, true);
    // The full name decides: another preset of the same instrument keeps its view.
    const bool changed = name != Editor().slotViewNames[part];
    root->EmitCurrentSlotEdited(static_cast<int>(part));
    RequireBrowserController();
    // The browser keeps no instrument list in this single-instrument product: the variation
    // name is the catalogue's plain name.
    const std::string variation = InstrumentCatalogue::GetName(instrumentId);
    bool failed = false;
    if (changed) {
        CloseSlotView(part, true);
        root->SetGuiVariation(variation);
        // Hosts drive the loop and nothing may run a modal loop here: the splash is painted now.
        if (juce::ComponentPeer* peer = root->getPeer())
            peer->performAnyPendingRepaintsNow();
        // Without an engine in the slot the old view is closed but no new one is built. The stored
        // name stays empty, so a later call tries again.
        if (GetSlotEngineId(part) != 0) {
            if (BuildSlotView(part, name, false, false)) {
                // Stored only after success, so a failed build is attempted again at the next
                // update instead of being taken for the current view.
                Editor().slotViewNames[part] = name;
            } else {
                ControllerLog().LogArgs("gui", CLog::kError, "Building gui failed for ", name);
                // A failed build may leave a partial view in the holder and the GUI Visible
                // parameter at 1, and this removes both.
                CloseSlotView(part, true);
                failed = true;
            }
        }
    }
    root->EmitSlotLoaded();
    root->SetGuiVariation("");
    // Sent last, after the slot was reported as loaded and the variation reset.
    if (failed)
        root->EmitCurrentGuiBuildInvalid();
}

} // namespace Ondrel::WrapperLib
