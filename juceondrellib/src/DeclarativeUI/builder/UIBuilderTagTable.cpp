/*
 * Maps widget tags of the GUI XML, by 64-bit hash, to functions that make the matching
 * SmartComponent from an element, a name and the builder. The creators share one signature, so a
 * row can hold them as plain function pointers; they differ mainly in which of the builder's
 * managers they pass on. kRows is written by hand, checked while compiling against the tag texts
 * and for duplicate hashes, then copied in hash order into gRows, the table used at run time.
 * Lookups are binary searches, so the hashes there must stay sorted; the setters replace creators
 * and leave hashes alone.
 */
#include "UIBuilderTagTable.h"

#include "DeclarativeUI/attributes/ParametersAttributes.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/component/DropComponentMouseGroup.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "DeclarativeUI/component/SmartComponentOver.h"
#include "UIBuilder.h"
#include "widgets/windows/ATopLevelComponent.h"
#include "widgets/windows/AWindow.h"
#include "widgets/windows/ResizableCornerComponent.h"
#include "widgets/windows/ScaleCornerComponent.h"
#include "widgets/controls/AutoScrollLabel.h"
#include "widgets/panel/AboutPanel.h"
#include "widgets/controls/CopyBlockComponent.h"
#include "widgets/controls/CopyIcon.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/panel/CpuMeter.h"
#include "widgets/wrappers/CustomShapedComponent.h"
#include "widgets/controls/Cursor.h"
#include "widgets/panel/EffectPedals.h"
#include "widgets/panel/ModuleManager.h"
#include "widgets/panel/StompCable.h"
#include "widgets/panel/Stomps.h"
#include "widgets/panel/VoiceModulator.h"
#include "widgets/controls/WindowResizerButton.h"
#include "widgets/controls/WindowResizerButtonControlled.h"
#include "widgets/modulation/ModulationDragDestComponent.h"
#include "widgets/modulation/ModulationDragSourceDisplay.h"
#include "widgets/modulation/DraggableModulationContainer.h"
#include "widgets/modulation/ModulationDragSource.h"
#include "widgets/modulation/DestinationEditorWithMatrix.h"
#include "widgets/modulation/DestinationEditorWithSlots.h"
#include "widgets/modulation/ModulationDragTargetT.h"
#include "widgets/modulation/SourceEditorWithMatrix.h"
#include "widgets/modulation/SourceEditorWithSlots.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/envelopes/EnvelopeEditor.h"
#include "widgets/envelopes/EnvelopeMixer.h"
#include "widgets/envelopes/NoteCurveEditor.h"
#include "widgets/wrappers/BlurableComponent.h"
#include "widgets/buttons/Button.h"
#include "widgets/curves/BasicCurveEditor.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"
#include "widgets/envelopes/MsegRegenDrawingFeature.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableManager.h"
#include "widgets/patching/CableOutput.h"
#include "widgets/buttons/CircularButton.h"
#include "widgets/buttons/ConfirmationButton.h"
#include "widgets/buttons/ModulableButton.h"
#include "widgets/lists/Combobox.h"
#include "widgets/lists/ComboboxCustom.h"
#include "widgets/curves/CurveEditor.h"
#include "widgets/buttons/IButton.h"
#include "widgets/wrappers/Glower.h"
#include "widgets/curves/Histogram.h"
#include "widgets/displays/DistortionScreen.h"
#include "widgets/displays/GraduationComponent.h"
#include "widgets/shapes/GrainShapeScreen.h"
#include "widgets/shapes/LfoShapeScreen.h"
#include "widgets/eq/MultiBandEQ.h"
#include "widgets/eq/DeprecatedParamEQ.h"
#include "widgets/eq/ParamEQ.h"
#include "widgets/displays/ReverbScreen.h"
#include "widgets/shapes/TranceGateShapeScreen.h"
#include "widgets/pads/JoystickPath.h"
#include "widgets/pads/Ribbon.h"
#include "widgets/pads/VocalFilterComponentXY.h"
#include "widgets/pads/XYPad.h"
#include "SoundStore/SoundStore.h"
#include "widgets/soundstore/PackInfoViewer.h"
#include "widgets/soundstore/PurchasablePacksFilter.h"
#include "widgets/soundstore/StoreResultList.h"
#include "widgets/soundstore/StoreResultListHeader.h"
#include "widgets/pads/XYParameterPin.h"
#include "widgets/sequencers/MatrixHighlight.h"
#include "widgets/sequencers/MatrixLine.h"
#include "widgets/sequencers/RhythmicPatternEditor.h"
#include "widgets/sequencers/StepSequencer.h"
#include "widgets/sequencers/TranceGateSequencerEditor.h"
#include "widgets/curves/ModulationCurve.h"
#include "widgets/curves/BrowsableVelocityEditor.h"
#include "widgets/curves/DeprecatedVelocityCurveEditor.h"
#include "widgets/curves/VelocityCurveEditor.h"
#include "widgets/status/CircularStatusBar.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/files/FileDropTarget.h"
#include "widgets/files/FileNavigator.h"
#include "widgets/files/MiniFileBrowser.h"
#include "widgets/presets/LocalPresetComboboxBrowser.h"
#include "widgets/presets/PresetLoaderComponent.h"
#include "widgets/presets/PresetMultiLoaderComponent.h"
#include "widgets/presets/MsegPresetBrowser.h"
#include "widgets/filters/EditableSmartFilledComponent.h"
#include "widgets/filters/SimpleFilledComponent.h"
#include "widgets/filters/SmartFilledIcon.h"
#include "widgets/presets/DropPresetComponent.h"
#include "widgets/presetbrowser/ActiveFiltersComponent.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/presetbrowser/SearchResultDialog.h"
#include "widgets/presetbrowser/PresetInfoViewer.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"
#include "widgets/textboxes/SmartSearchBar.h"
#include "widgets/presetbrowser/PresetsResultListHeader.h"
#include "widgets/presetbrowser/PresetsResultList.h"
#include "widgets/filters/SmartFilledTypes.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/filters/SmartFilledWithImage.h"
#include "widgets/columnbrowser/MCBBrowserItem.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/columnbrowser/MCBDispatcher.h"
#include "widgets/columnbrowser/MCBFileBrowser.h"
#include "widgets/columnbrowser/MCBToolbarBrowser.h"
#include "widgets/columnbrowser/MCBSeparator.h"
#include "widgets/filters/SmartFilledBankImage.h"
#include "widgets/filters/SmartFilledBankList.h"
#include "widgets/playlists/NewPlaylistButton.h"
#include "widgets/playlists/PlaylistComponent.h"
#include "widgets/playlists/PlaylistLiveComponent.h"
#include "widgets/playlists/PlaylistLivePanel.h"
#include "widgets/playlists/PlaylistsMenu.h"
#include "widgets/playlists/TagsListComponent.h"
#include "widgets/panel/UndoSystemDisplay.h"
#include "widgets/panel/UndoSystemDisplayList.h"
#include "Midi/MidiAssignmentResultList.h"
#include "Midi/MidiAssignmentResultListHeader.h"
#include "Midi/OndrelToolbarMidiConfig.h"
#include "widgets/tips/HighlightContainer.h"
#include "widgets/tips/HighlightMenu.h"
#include "widgets/tips/HighlightOverlay.h"
#include "widgets/status/StatusBar.h"
#include "widgets/status/StatusBarControlled.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/ProgressBarPopup.h"
#include "widgets/controls/Led.h"
#include "widgets/displays/CircularBandsViewer.h"
#include "widgets/spectra/EQSpectrum.h"
#include "widgets/spectra/LoFiFilterScreen.h"
#include "widgets/filterScreen/ClusterFilterScreen.h"
#include "widgets/filterScreen/CombFilterScreen.h"
#include "widgets/filterScreen/FormantFilterScreen.h"
#include "widgets/filterScreen/KelmoFilterScreen.h"
#include "widgets/filterScreen/MultiModeBiquadScreen.h"
#include "widgets/filterScreen/PhaserFilterScreen.h"
#include "widgets/filterScreen/SurgeonFilterScreen.h"
#include "widgets/filterScreen/VantaFilterScreen.h"
#include "widgets/spectra/Spectrum.h"
#include "widgets/displays/GLAnimatedImage.h"
#include "widgets/meters/ImageVuMeter.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "widgets/meters/SoftVuMeter.h"
#include "widgets/scopes/EnvFollowerVisualizer.h"
#include "widgets/scopes/FeedbackTracer.h"
#include "widgets/scopes/OpenGLOscilloscope.h"
#include "widgets/scopes/StreamFeedbackTracer.h"
#include "widgets/scopes/Oscilloscope.h"
#include "widgets/displays/VelocityViewer.h"
#include "widgets/meters/VuMeter.h"
#include "widgets/meters/VuMeterClip.h"
#include "widgets/meters/VuMeterPeakDisplay.h"
#include "widgets/sequencers/ParamDataFunctionEditor.h"
#include "widgets/controls/CodeBox.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/lists/TextLayout.h"
#include "widgets/windows/WebBrowser.h"
#include "dialogs/SampleMissingPopup.h"
#include "SampleBrowser/NewSampleBankList.h"
#include "SampleBrowser/NewSampleBrowser.h"
#include "widgets/buttons/SampleLoader.h"
#include "widgets/samples/DiscreteSampleViewer.h"
#include "widgets/samples/SampleMarker.h"
#include "widgets/samples/SampleViewer.h"
#include "widgets/samples/SampleWaveformViewer.h"
#include "SampleBrowser/NewSampleList.h"
#include "SampleBrowser/SampleBankList.h"
#include "SampleBrowser/SampleBrowser.h"
#include "SampleBrowser/SampleFolderExplorer.h"
#include "SampleBrowser/SampleList.h"
#include "dialogs/TextInputPopup.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/BrowserComboboxMessagePopup.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/toolbar/SimpleBrowserToolbarPreset.h"
#include "widgets/controls/ParamTextDisplay.h"
#include "widgets/wrappers/Shadower.h"
#include "widgets/sliders/core/DoubleSlider.h"
#include "widgets/sliders/core/HoverableSlider.h"
#include "widgets/sliders/core/OpenGLSlider.h"
#include "widgets/curves/Joystick.h"
#include "widgets/sliders/core/Slider.h"
#include "widgets/patching/StackableCableInput.h"
#include "widgets/patching/StackableCableOutput.h"
#include "widgets/lists/DynaList.h"
#include "widgets/lists/Flex.h"
#include "widgets/lists/SCList.h"
#include "widgets/panel/PartialSelector.h"
#include "widgets/panel/DispersionPanel.h"
#include "widgets/panel/DraggableSlot.h"
#include "widgets/panel/DraggableSlotContainer.h"
#include "widgets/lists/ZoomableComponent.h"
#include "widgets/lists/ZoomableHeader.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/Keyboard.h"
#include "widgets/pianorolls/FreePianoRoll.h"
#include "widgets/pianorolls/FreePianoRollRangeDisplay.h"
#include "widgets/pianorolls/FreeVelocityRoll.h"
#include "widgets/pianorolls/PianoRoll.h"
#include "widgets/pianorolls/Scales.h"
#include "widgets/lists/PianoRuler.h"
#include "widgets/pianorolls/VelocityRollWithFloatParams.h"
#include "widgets/keyboards/KeyboardSelector.h"
#include "widgets/rulers/LiveClock.h"
#include "widgets/rulers/ParamLabel.h"
#include "widgets/keyboards/RangeSelector.h"
#include "widgets/keyboards/RavinnaWaveDrawer.h"
#include "widgets/rulers/Spinner.h"
#include "widgets/rulers/SyncedTimeRuler.h"
#include "widgets/rulers/TimeRuler.h"
#include "Tutorials/TutoFocusComponent.h"
#include "Tutorials/TutoListComponent.h"
#include "Tutorials/TutoTextDisplay.h"
#include "Tutorials/TutoZoneSelection.h"
#include "widgets/rulers/WaveformDisplay.h"
#include "widgets/rulers/ZoomRuler.h"
#include "widgets/keyboards/SoftKeyboardWithImages.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <utility>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::TagTable {

namespace {

// The panel is built from its name first and reads the XML second, so attributes of the element
// can override what the constructor set. A null element is accepted and leaves the panel as
// constructed.
std::unique_ptr<SmartComponent> CreateAboutPanel(const CreatorArgs& args)
{
    auto panel = std::make_unique<AboutPanel>(args.name);
    // The top-level options of the XML (such as capture-all-keys) apply over the panel's own.
    if (args.node != nullptr)
        panel->SetTopLevelAttributes(args.node, args.name, args.builder.GetShared());
    // The unique_ptr to the derived class converts to one of SmartComponent by an implicit move.
    // The object is later deleted through the base pointer, so classes returned this way rely on a
    // virtual destructor in the base.
    return panel;
}

// Serves two tags, "button" and "icon-button", through kButtonCreator. The class is told of the
// difference only by the element it receives. No MIDI assignment manager is passed here, in
// contrast to the controlled, circular, confirmation and modulable buttons that follow.
std::unique_ptr<SmartComponent> CreateButton(const CreatorArgs& args)
{
    return Button::Create(args.node, args.name, args.builder.GetShared());
}

// Used by "buttoncontrolled" and by a second row that is known by its hash alone. The MIDI
// assignment manager is fetched from the builder on each call and passed on untested, so whatever
// the builder holds at that moment is what the button gets.
std::unique_ptr<SmartComponent> CreateButtonControlled(const CreatorArgs& args)
{
    return ButtonControlled::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                    args.builder.GetShared());
}

// The order is element, name, MIDI assignment manager, shared state. The other creators here that
// pass this manager keep the same order, which makes it the pattern to follow for a new
// MIDI-assignable widget.
std::unique_ptr<SmartComponent> CreateCircularButton(const CreatorArgs& args)
{
    return CircularButton::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                  args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateConfirmationButton(const CreatorArgs& args)
{
    return ConfirmationButton::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                      args.builder.GetShared());
}

// The tag for this class is "modbutton", which does not resemble the class name. A search of the
// XML files for users of the class has to look for that tag.
std::unique_ptr<SmartComponent> CreateModulableButton(const CreatorArgs& args)
{
    return ModulableButton::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                   args.builder.GetShared());
}

// The meter gets the shared state but neither the MIDI nor the preset manager. A class that comes
// to need one of them needs a change here as well as in its own Create.
std::unique_ptr<SmartComponent> CreateCpuMeter(const CreatorArgs& args)
{
    return CpuMeter::Create(args.node, args.name, args.builder.GetShared());
}

// Both "fader" and "knob" end here with the same four arguments, so Slider::Create can tell them
// apart only by looking at the element. Both rows also carry the kNoChildren note, which this
// function does not look at. A new slider tag can share this creator as long as Slider::Create
// copes with its element.
std::unique_ptr<SmartComponent> CreateStripSlider(const CreatorArgs& args)
{
    return Slider::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(), args.builder.GetShared());
}

// Shared by "double_knob" and "double_fader", on the same plan as the single slider: one class,
// two tags, and the element as the only thing that differs. Both rows are marked kNoChildren.
std::unique_ptr<SmartComponent> CreateDoubleSlider(const CreatorArgs& args)
{
    return DoubleSlider::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                args.builder.GetShared());
}

// Makes the "joystick" tag only. "joystick-path" is a separate class that takes no MIDI assignment
// manager and goes through CreateSharedWidget. Unlike the slider rows, the joystick row does not
// carry kNoChildren.
std::unique_ptr<SmartComponent> CreateJoystick(const CreatorArgs& args)
{
    return Joystick::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(), args.builder.GetShared());
}

// Behind "hoverable_knob". It needs a function of its own, although the arguments match those of
// the plain slider, because the class whose static Create is called is fixed in the body.
std::unique_ptr<SmartComponent> CreateHoverableSlider(const CreatorArgs& args)
{
    return HoverableSlider::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                   args.builder.GetShared());
}

// Behind "opengl_knob", marked kNoChildren like the other knobs. There is no fallback to the plain
// slider here: if creation throws, the exception goes straight to the caller.
std::unique_ptr<SmartComponent> CreateOpenGLSlider(const CreatorArgs& args)
{
    return OpenGLSlider::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                args.builder.GetShared());
}

// The uncontrolled "windowresizerbutton" takes no MIDI assignment manager and so goes through
// CreateSharedWidget. Both rows carry the rule kWindowResizer, which is stored in the row and not
// tested by either creator. A change of rule for one of the pair should be weighed for the other.
std::unique_ptr<SmartComponent> CreateWindowResizerButtonControlled(const CreatorArgs& args)
{
    return WindowResizerButtonControlled::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                                 args.builder.GetShared());
}

// Here the preset manager comes after the shared state. Other classes below take the two the other
// way round, so check the order in the class's own Create when copying one of these functions.
std::unique_ptr<SmartComponent> CreateCopyBlock(const CreatorArgs& args)
{
    return CopyBlockComponent::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// "browsercombobox" gets the preset manager. The similar "combobox-popup" is another class,
// BrowserComboboxMessagePopup, and gets just the shared state through CreateSharedWidget.
std::unique_ptr<SmartComponent> CreateBrowserCombobox(const CreatorArgs& args)
{
    return BrowserCombobox::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// This class takes no shared state, only the element, the name and the preset manager. That is why
// it cannot use CreateSharedWidget; the multi-loader further down takes both.
std::unique_ptr<SmartComponent> CreatePresetLoader(const CreatorArgs& args)
{
    return PresetLoaderComponent::Create(args.node, args.name, args.builder.GetPresetManager());
}

// The list needs the preset manager, while its header, "presetbrowserresultlistheader", does not
// and is made by CreateSharedWidget. The two are made independently; nothing here links a list to
// its header.
std::unique_ptr<SmartComponent> CreatePresetResultList(const CreatorArgs& args)
{
    return PresetBrowserResultList::Create(args.node, args.name, args.builder.GetShared(),
                                           args.builder.GetPresetManager());
}

// The page needs the builder's preset manager and its browser controller.
std::unique_ptr<SmartComponent> CreatePresetBrowser(const CreatorArgs& args)
{
    // The manager is a pointer that may still be null at this point, for instance when the page is
    // built before the manager has been set on the builder.
    IPresetManager* manager = args.builder.GetPresetManager();
    // The constructor below takes a reference, so the null case has to be stopped before the
    // dereference. The neighbouring creators hand the pointer on as it is and leave that decision
    // to the class. The exception is a std::runtime_error, so a handler around widget creation has
    // to cover that type.
    if (manager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    // The element is not passed on, so nothing of the XML beyond the name reaches the browser
    // through this call. Attributes it should honour have to be applied by whoever holds the
    // finished component.
    return std::make_unique<PresetBrowser>(args.name, *manager);
}

// The tag "smartsearchbarpresetbrowser" needs the preset manager; the plain "smartsearchbar" is a
// different class and goes through CreateSharedWidget.
std::unique_ptr<SmartComponent> CreatePresetSearchBar(const CreatorArgs& args)
{
    return SmartSearchBarPresetBrowser::Create(args.node, args.name, args.builder.GetShared(),
                                               args.builder.GetPresetManager());
}

// The store's widgets refuse to exist without the store controller (their creators throw).
std::unique_ptr<SmartComponent> CreateSoundStore(const CreatorArgs& args)
{
    // The preset manager stands before the shared state in this call and in the packs filter, but
    // after it in the pack info viewer. The pointer is passed untested.
    return SoundStore::Create(args.node, args.name, args.builder.GetPresetManager(), args.builder.GetShared());
}

// A widget of the store that takes the preset manager as well as the shared state. Nothing here
// checks that the store itself was built first; a missing controller shows up as an exception from
// Create, which passes through this function.
std::unique_ptr<SmartComponent> CreatePurchasablePacksFilter(const CreatorArgs& args)
{
    return PurchasablePacksFilter::Create(args.node, args.name, args.builder.GetPresetManager(),
                                          args.builder.GetShared());
}

// Behind "pack-info-viewer". The shared state comes before the preset manager, the reverse of the
// two store creators above.
std::unique_ptr<SmartComponent> CreatePackInfoViewer(const CreatorArgs& args)
{
    return PackInfoViewer::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// The result list of the store and its header take just the shared state. They have the exact
// shape that CreateSharedWidget covers, so their rows would behave the same with that template in
// place of these functions.
std::unique_ptr<SmartComponent> CreateStoreResultList(const CreatorArgs& args)
{
    return StoreResultList::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateStoreResultListHeader(const CreatorArgs& args)
{
    return StoreResultListHeader::Create(args.node, args.name, args.builder.GetShared());
}

// The tag is "preset-viewer", not the class name. Its row has the rule kSlotPlain, which is not
// tested here: calling this creator directly makes the viewer whatever the rule says.
std::unique_ptr<SmartComponent> CreatePresetInfoViewer(const CreatorArgs& args)
{
    return PresetInfoViewer::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// The tag is "MCBToolbarPresetBrowser", whereas the class is MCBToolbarBrowser. The other MCB tags
// go through CreateSharedWidget; this one needs a function of its own because it takes the preset
// manager too.
std::unique_ptr<SmartComponent> CreateToolbarBrowser(const CreatorArgs& args)
{
    return MCBToolbarBrowser::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// Used for "search-result-dialog". The order is shared state, then preset manager, although the
// argument text in the row lists them the other way round; that text is a label and does not drive
// the call.
std::unique_ptr<SmartComponent> CreateSearchResultDialog(const CreatorArgs& args)
{
    return SearchResultDialog::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// The playlist creators from here on put the preset manager before the shared state. The live
// playlist component is the exception, since it takes no manager.
std::unique_ptr<SmartComponent> CreateNewPlaylistButton(const CreatorArgs& args)
{
    return NewPlaylistButton::Create(args.node, args.name, args.builder.GetPresetManager(), args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreatePlaylistComponent(const CreatorArgs& args)
{
    return PlaylistComponent::Create(args.node, args.name, args.builder.GetPresetManager(), args.builder.GetShared());
}

// Builds the panel for "liveplaylistpanel". The live component inside the same family has a tag
// and a creator of its own, and this function neither makes one nor looks for one.
std::unique_ptr<SmartComponent> CreateLivePlaylistPanel(const CreatorArgs& args)
{
    return PlaylistLivePanel::Create(args.node, args.name, args.builder.GetPresetManager(), args.builder.GetShared());
}

// In contrast to the panel above, the class is given no preset manager. Code in the component that
// needs presets has to reach them by another way, such as the shared state.
std::unique_ptr<SmartComponent> CreateLivePlaylistComponent(const CreatorArgs& args)
{
    return PlaylistLiveComponent::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreatePlaylistsMenu(const CreatorArgs& args)
{
    return PlaylistsMenu::Create(args.node, args.name, args.builder.GetPresetManager(), args.builder.GetShared());
}

// The tag "tagslistcomponent" belongs to the playlist widgets, and the call has their argument
// order: preset manager first, then shared state.
std::unique_ptr<SmartComponent> CreateTagsList(const CreatorArgs& args)
{
    return TagsListComponent::Create(args.node, args.name, args.builder.GetPresetManager(), args.builder.GetShared());
}

// Takes the shared state as a fourth argument, which the single PresetLoaderComponent does
// without. The two creators are therefore not interchangeable, even though their tags differ only
// by "multi".
std::unique_ptr<SmartComponent> CreatePresetMultiLoader(const CreatorArgs& args)
{
    return PresetMultiLoaderComponent::Create(args.node, args.name, args.builder.GetPresetManager(),
                                              args.builder.GetShared());
}

// Creation takes two steps, because the toolbar needs the builder itself and Create has no
// parameter for it. The row carries the rule kBrowserToolbar, which this function does not test,
// so a direct call gives the standard toolbar.
std::unique_ptr<SmartComponent> CreateBrowserToolbarPreset(const CreatorArgs& args)
{
    auto toolbar = BrowserToolbarPreset::Create(args.node, args.name, args.builder.GetShared(),
                                                args.builder.GetPresetManager());
    // The result is dereferenced without a test, so Create must return an object here. The builder
    // is set before the toolbar is handed out; a caller thus never sees a toolbar that lacks it.
    toolbar->SetBuilder(&args.builder);
    return toolbar;
}

// Follows the same two steps as the full toolbar but for another class, and its row has no special
// rule. A change in how the builder is handed over has to be made in both functions.
std::unique_ptr<SmartComponent> CreateSimpleBrowserToolbarPreset(const CreatorArgs& args)
{
    auto toolbar = SimpleBrowserToolbarPreset::Create(args.node, args.name, args.builder.GetShared(),
                                                      args.builder.GetPresetManager());
    // Without this call the toolbar would leave the function with no link to the builder, as
    // Create receives only the builder's shared state and preset manager.
    toolbar->SetBuilder(&args.builder);
    return toolbar;
}

// The rule kIvorinePlain on this row is not looked at here. The class text in the row names
// SmartComponent as a second possible result, but this function itself makes nothing except the
// popup.
std::unique_ptr<SmartComponent> CreatePresetSavePopup(const CreatorArgs& args)
{
    return PresetSavePopup::Create(args.node, args.name, args.builder.GetShared(), args.builder.GetPresetManager());
}

// The meters bind the one parameter of "param", start from the state a zero level gives, then read their
// attributes.
template <class Meter>
std::unique_ptr<SmartComponent> CreateVuMeter(const CreatorArgs& args)
{
    // Taken once by reference, since the same shared state is used for reading the parameter, for
    // its mGenerator and for the attributes.
    SShared& shared = args.builder.GetShared();
    // The parameter has to be resolved before the meter exists, because its id is a constructor
    // argument. The element and the name are both passed, and only paramId of the result is used
    // afterwards.
    const auto parameters = ParametersAttributes::ReadParameterAttributes(args.node, args.name, shared, "param");
    // Needs a Meter constructor that takes the name, the generator and the parameter id. The
    // template is used for ImageVuMeter and SoftVuMeter, the tags "imagevumeter" and
    // "softvumeter". VuMeter, VuMeterClip and VuMeterPeakDisplay are made by CreateSharedWidget
    // instead, so they need a static Create and not this constructor.
    auto meter = std::make_unique<Meter>(args.name, shared.mGenerator, parameters.paramId);
    // Runs last, so an attribute in the XML wins over a value set by the constructor. The element
    // is passed without a null test, whereas the about panel skips this step for a null element.
    meter->SetAttributes(args.node, shared);
    return meter;
}

std::unique_ptr<SmartComponent> CreateLed(const CreatorArgs& args)
{
    return Led::Create(args.node, args.name, args.builder.GetShared());
}

// Serves "textbox" and "data_message_textbox". Both rows name two possible classes, and the choice
// between them is made inside TextBox::Create, as nothing in this function selects one.
std::unique_ptr<SmartComponent> CreateTextBox(const CreatorArgs& args)
{
    return TextBox::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateCodeBox(const CreatorArgs& args)
{
    return CodeBox::Create(args.node, args.name, args.builder.GetShared());
}

// The tag is the shorter "paramtext". The row for "param-label" makes a different class,
// ParamLabel, through CreateSharedWidget.
std::unique_ptr<SmartComponent> CreateParamTextDisplay(const CreatorArgs& args)
{
    return ParamTextDisplay::Create(args.node, args.name, args.builder.GetShared());
}

// "combobox" and "combobox-custom" have separate classes and separate creators. Neither gets the
// preset manager; the one for presets is made by CreateBrowserCombobox.
std::unique_ptr<SmartComponent> CreateCombobox(const CreatorArgs& args)
{
    return Combobox::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateComboboxCustom(const CreatorArgs& args)
{
    return ComboboxCustom::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateBasicCurveEditor(const CreatorArgs& args)
{
    return BasicCurveEditor::Create(args.node, args.name, args.builder.GetShared());
}

// This is the main creator of a row with the rule kIvorineAlternate; the alternate of the same row
// makes DeprecatedVelocityCurveEditor. The choice between the two is not made here, so calling
// this function gives the current editor regardless of the rule.
std::unique_ptr<SmartComponent> CreateVelocityCurveEditor(const CreatorArgs& args)
{
    return VelocityCurveEditor::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateADSREnvelope(const CreatorArgs& args)
{
    return ADSREnvelope::Create(args.node, args.name, args.builder.GetShared());
}

// The row is marked kNoChildren, while the rows of the ADSR envelope and the envelope mixer are
// not. Copying a neighbouring row for a new envelope widget means deciding on that note afresh.
std::unique_ptr<SmartComponent> CreateEnvelopeEditor(const CreatorArgs& args)
{
    return EnvelopeEditor::Create(args.node, args.name, args.builder.GetShared());
}

// The step sequencer and the matrix line receive the MIDI assignment manager; the trance gate
// editor that follows does not, although it is a sequencer too.
std::unique_ptr<SmartComponent> CreateStepSequencer(const CreatorArgs& args)
{
    return StepSequencer::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(),
                                 args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateMatrixLine(const CreatorArgs& args)
{
    return MatrixLine::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(), args.builder.GetShared());
}

// Takes only the shared state. If its steps were to become MIDI-assignable, the manager would have
// to be added both here and to the class's Create, in the position used by the step sequencer.
std::unique_ptr<SmartComponent> CreateTranceGateSequencerEditor(const CreatorArgs& args)
{
    return TranceGateSequencerEditor::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateEnvelopeMixer(const CreatorArgs& args)
{
    return EnvelopeMixer::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateNoteCurveEditor(const CreatorArgs& args)
{
    return NoteCurveEditor::Create(args.node, args.name, args.builder.GetShared());
}

// The tag "multisegment" makes the basic editor directly. The variant "regen-drawing_multisegment"
// wraps the same class in MsegRegenDrawingFeature and is created through CreateSharedWidget, so a
// change made in this function would not reach it.
std::unique_ptr<SmartComponent> CreateMultiSegment(const CreatorArgs& args)
{
    return BasicMultiPointEnvelopEditor::Create(args.node, args.name, args.builder.GetShared());
}

// The loopable editor follows the same pattern as the basic one: the plain tag comes here, and
// "regen-drawing_loopablemultisegment" goes to CreateSharedWidget with the wrapped class.
std::unique_ptr<SmartComponent> CreateLoopableMultiSegment(const CreatorArgs& args)
{
    return LoopableMultipointEnvelopEditor::Create(args.node, args.name, args.builder.GetShared());
}

// Its row is marked kNoChildren, and so is that of the modulation curve after it. The note is data
// in the row; these creators behave the same with or without it.
std::unique_ptr<SmartComponent> CreateHistogram(const CreatorArgs& args)
{
    return Histogram::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateModulationCurve(const CreatorArgs& args)
{
    return ModulationCurve::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateCurveEditor(const CreatorArgs& args)
{
    return CurveEditor::Create(args.node, args.name, args.builder.GetShared());
}

// "curve-small-view" is a class of its own rather than a mode of the curve editor, so
// "curve-editor" and this tag have separate creators.
std::unique_ptr<SmartComponent> CreateCurveSmallView(const CreatorArgs& args)
{
    return CurveSmallView::Create(args.node, args.name, args.builder.GetShared());
}

// Unlike the plain Button, this button class receives the MIDI assignment manager, in the usual
// place between the name and the shared state.
std::unique_ptr<SmartComponent> CreateIButton(const CreatorArgs& args)
{
    return IButton::Create(args.node, args.name, args.builder.GetMidiAssignmentManager(), args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateShadower(const CreatorArgs& args)
{
    return Shadower::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateGlower(const CreatorArgs& args)
{
    return Glower::Create(args.node, args.name, args.builder.GetShared());
}

// The plain bar, or the bound one when the node names parameters.
template <class Bar>
std::unique_ptr<SmartComponent> CreateStatusBar(const CreatorArgs& args)
{
    // The choice between the plain and the bound bar is made inside Create, so the result may be
    // of either class, and callers should rely on no more than SmartComponent. The template is
    // used with ProgressBar, StatusBar and CircularStatusBar; a new bar type needs just one more
    // constant and one more row.
    return StatusBarControlled<Bar>::Create(args.node, args.name, args.builder.GetShared());
}

// Makes the popup of "progressbar-popup", which is separate from the bar of "progressbar". The bar
// goes through CreateStatusBar and may be bound to parameters; the popup has its own Create.
std::unique_ptr<SmartComponent> CreateProgressBarPopup(const CreatorArgs& args)
{
    return ProgressBarPopup::Create(args.node, args.name, args.builder.GetShared());
}

// The row has a rule of its own, kSampleMissingPopup. It is kept as data for whoever reads the row
// and has no effect on what this function returns.
std::unique_ptr<SmartComponent> CreateSampleMissingPopup(const CreatorArgs& args)
{
    return SampleMissingPopup::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateTextInputPopup(const CreatorArgs& args)
{
    return TextInputPopup::Create(args.node, args.name, args.builder.GetShared());
}

// Behind "toplevel". AboutPanel also takes top-level options, but it does so through
// SetTopLevelAttributes after construction, not through this path.
std::unique_ptr<SmartComponent> CreateTopLevel(const CreatorArgs& args)
{
    return ATopLevelComponent::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateWindow(const CreatorArgs& args)
{
    return AWindow::Create(args.node, args.name, args.builder.GetShared());
}

// The resizing corner gets by with the shared state. The scaling corner below needs the builder
// too, which is why the two do not share a template.
std::unique_ptr<SmartComponent> CreateResizableCorner(const CreatorArgs& args)
{
    return ResizableCornerComponent::Create(args.node, args.name, args.builder.GetShared());
}

// The builder is passed by address as a last argument in addition to its shared state. In contrast
// to the preset toolbars, the class takes it in Create itself, so no second step is needed.
std::unique_ptr<SmartComponent> CreateScaleCorner(const CreatorArgs& args)
{
    return ScaleCornerComponent::Create(args.node, args.name, args.builder.GetShared(), &args.builder);
}

// Widgets that read everything from (element, name, shared): the patch bay and its jacks, the file widgets,
// the pedal board, stomps, module slots, the window resizer button, the filter lists, the modulation
// editors, the drag target, the keyboards and the meters.
template <class Widget>
std::unique_ptr<SmartComponent> CreateSharedWidget(const CreatorArgs& args)
{
    // Works for a class whose static Create accepts the element, the name and the shared state and
    // whose result converts to a unique_ptr of SmartComponent; a class that does not fit fails to
    // compile at its row or constant. A widget that needs a manager or the builder as well needs a
    // function of its own. Each instantiation has its own address, so replacing the creator of one
    // row does not touch other widgets.
    return Widget::Create(args.node, args.name, args.builder.GetShared());
}

// The sample viewers take the memory of their "memory-index" (null when no memory has it).
template <class Viewer>
std::unique_ptr<SmartComponent> CreateSampleViewer(const CreatorArgs& args)
{
    // The memory is looked up before the viewer is made and is passed on even when it is null, so
    // the viewers have to work without one. Used for "sampleviewer" and "discretesampleviewer",
    // whose rows have the rule kSampleMemory. "samplewaveformviewer" does not come here: it is
    // made by CreateSharedWidget and is given no memory by its creator.
    return Viewer::Create(args.node, args.name, args.builder.GetSampleMemoryFromNode(args.node),
                          args.builder.GetShared());
}

// The class receives the builder itself rather than selected managers, so it can fetch from it
// whatever it needs. Its header, "midiassignmentresultlistheader", takes only the shared state and
// goes through CreateSharedWidget.
std::unique_ptr<SmartComponent> CreateMidiAssignmentList(const CreatorArgs& args)
{
    return MidiAssignmentResultList::Create(args.node, args.name, args.builder);
}

// Like the assignment list, it is given the whole builder. Its row has the rule kSlotPlain, which
// is not tested here; a direct call makes the toolbar in any case.
std::unique_ptr<SmartComponent> CreateToolbarMidiConfig(const CreatorArgs& args)
{
    return OndrelToolbarMidiConfig::Create(args.node, args.name, args.builder);
}

// The element is ignored, and only the name reaches the component. The class offers a static
// Create, so CreateNamed, which calls a constructor, is not used for it.
std::unique_ptr<SmartComponent> CreateBlurable(const CreatorArgs& args)
{
    return BlurableComponent::Create(args.name);
}

// The direction is a template argument because a row stores a bare function pointer and has no
// place for an extra value. CreateFlex<true> and CreateFlex<false> are two functions with the same
// signature, one for "flex-horizontal" and one for "flex-vertical". The flag reaches Flex::Create
// as an ordinary last argument.
template <bool Horizontal>
std::unique_ptr<SmartComponent> CreateFlex(const CreatorArgs& args)
{
    return Flex::Create(args.node, args.name, args.builder.GetShared(), Horizontal);
}

// The list containers here, like the flex boxes, get the element and the shared state but no
// builder. Building their child elements is therefore not started from these creators.
std::unique_ptr<SmartComponent> CreateDynaList(const CreatorArgs& args)
{
    return DynaList::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateSCList(const CreatorArgs& args)
{
    return SCList::Create(args.node, args.name, args.builder.GetShared());
}

// The zoomable component and its header are made apart from each other, each from its own tag.
// Whatever joins the two at run time has to come from their attributes or from later wiring.
std::unique_ptr<SmartComponent> CreateZoomable(const CreatorArgs& args)
{
    return ZoomableComponent::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateZoomableHeader(const CreatorArgs& args)
{
    return ZoomableHeader::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateAutoScrollLabel(const CreatorArgs& args)
{
    return AutoScrollLabel::Create(args.node, args.name, args.builder.GetShared());
}

std::unique_ptr<SmartComponent> CreateWebBrowser(const CreatorArgs& args)
{
    return WebBrowser::Create(args.node, args.name, args.builder.GetShared());
}

// This is the plain message popup, "message-popup". The other dialogs, such as "okcanceldialog"
// and "text-input-popup", are classes of their own with their own rows, so changing this creator
// does not alter them.
std::unique_ptr<SmartComponent> CreateMessagePopup(const CreatorArgs& args)
{
    return MessagePopup::Create(args.node, args.name, args.builder.GetShared());
}

// The container, "draggable_modulation_container", and the drag source below are created on their
// own. Neither creator looks up the other component, so the order of their tags does not matter at
// this stage.
std::unique_ptr<SmartComponent> CreateModulationContainer(const CreatorArgs& args)
{
    return DraggableModulationContainer::Create(args.node, args.name, args.builder.GetShared());
}

// The source reads its element, while "modulation_drag_source_display" is made by CreateNamed from
// the name alone. Attributes meant for the display cannot reach it through its creator.
std::unique_ptr<SmartComponent> CreateModulationDragSource(const CreatorArgs& args)
{
    return ModulationDragSource::Create(args.node, args.name, args.builder.GetShared());
}

// A component class made from its name alone.
template <class Component>
std::unique_ptr<SmartComponent> CreateNamed(const CreatorArgs& args)
{
    // The element is not looked at, so attributes in the XML have to be applied by code that runs
    // after creation. Used for LoggerOutputView, DropComponentMouseGroup,
    // ModulationDragSourceDisplay, SmartComponentMouseGroup and SmartComponentOver. The class
    // needs a constructor that can be called with just the name.
    return std::make_unique<Component>(args.name);
}

// Passes the name only, as CreateNamed does, but through the class's static Create. The element's
// attributes play no part in this step.
std::unique_ptr<SmartComponent> CreateOpenGLRendered(const CreatorArgs& args)
{
    return OpenGLRenderedSmartComponent::Create(args.name);
}

// These constants name function addresses so that rows can share them. They are constexpr because
// kRows is, and because the static_asserts below read kRows while compiling. Rows that write
// &Create... directly work the same way. CreatePlain is defined at the end of the file, outside
// the unnamed namespace, so its declaration has to come before this line. It serves "label",
// "smartcomponent" and "tuto_title".
constexpr ComponentCreator kPlainCreator = &CreatePlain;
constexpr ComponentCreator kAboutPanelCreator = &CreateAboutPanel;
constexpr ComponentCreator kShadowerCreator = &CreateShadower;
// Two rows use this constant. They merely start out equal: SetCreator changes one row, so
// replacing the creator of "button" leaves "icon-button" with the original.
constexpr ComponentCreator kButtonCreator = &CreateButton;
// Shared by the row "buttoncontrolled" and a row without text. Code that prints the tag of a row
// has to expect a null text for the second.
constexpr ComponentCreator kButtonControlledCreator = &CreateButtonControlled;
constexpr ComponentCreator kIButtonCreator = &CreateIButton;
constexpr ComponentCreator kGlowerCreator = &CreateGlower;
constexpr ComponentCreator kComboboxCreator = &CreateCombobox;
constexpr ComponentCreator kComboboxCustomCreator = &CreateComboboxCustom;
constexpr ComponentCreator kMessagePopupCreator = &CreateMessagePopup;
constexpr ComponentCreator kTopLevelCreator = &CreateTopLevel;
constexpr ComponentCreator kAutoScrollLabelCreator = &CreateAutoScrollLabel;
constexpr ComponentCreator kZoomableCreator = &CreateZoomable;
constexpr ComponentCreator kSCListCreator = &CreateSCList;
constexpr ComponentCreator kDynaListCreator = &CreateDynaList;
// The row takes the instantiation, not the template, since only the instantiation has an address.
// Swapping true and false here would exchange the two directions for the whole GUI without a
// compile error.
constexpr ComponentCreator kFlexHorizontalCreator = &CreateFlex<true>;
constexpr ComponentCreator kFlexVerticalCreator = &CreateFlex<false>;
constexpr ComponentCreator kZoomableHeaderCreator = &CreateZoomableHeader;
constexpr ComponentCreator kWebBrowserCreator = &CreateWebBrowser;
// LoggerOutputView is made from its name alone. Its row carries the rule kLogger, which the
// creator does not see, so the creator itself makes the view unconditionally.
constexpr ComponentCreator kLoggerOutputCreator = &CreateNamed<LoggerOutputView>;
constexpr ComponentCreator kProgressBarPopupCreator = &CreateProgressBarPopup;
// The three bar constants differ only in the class given to CreateStatusBar. Their rows name the
// class differently, as "StatusBarControlled<ProgressBar>" or simply "StatusBar", but the call
// behind them has the same form.
constexpr ComponentCreator kProgressBarCreator = &CreateStatusBar<ProgressBar>;
constexpr ComponentCreator kStatusBarCreator = &CreateStatusBar<StatusBar>;
constexpr ComponentCreator kCircularStatusBarCreator = &CreateStatusBar<CircularStatusBar>;
constexpr ComponentCreator kBlurableCreator = &CreateBlurable;
constexpr ComponentCreator kCircularButtonCreator = &CreateCircularButton;
constexpr ComponentCreator kConfirmationButtonCreator = &CreateConfirmationButton;
constexpr ComponentCreator kModulableButtonCreator = &CreateModulableButton;
constexpr ComponentCreator kLedCreator = &CreateLed;
// Used by "fader" and "knob". A replacement set for one of them in a test does not apply to the
// other.
constexpr ComponentCreator kStripSliderCreator = &CreateStripSlider;
constexpr ComponentCreator kHoverableSliderCreator = &CreateHoverableSlider;
// Used by "double_knob" and "double_fader", which are looked up by different hashes and so occupy
// two rows far apart once the table is sorted.
constexpr ComponentCreator kDoubleSliderCreator = &CreateDoubleSlider;
constexpr ComponentCreator kOpenGLSliderCreator = &CreateOpenGLSlider;
constexpr ComponentCreator kParamTextCreator = &CreateParamTextDisplay;
// Shared by "textbox" and "data_message_textbox". Making the second tag a different class means
// giving its row another creator, not changing this constant, which would alter both.
constexpr ComponentCreator kTextBoxCreator = &CreateTextBox;
constexpr ComponentCreator kCodeBoxCreator = &CreateCodeBox;
// From here to the end of the list the constants are instantiations of CreateSharedWidget. Giving
// one of these classes an extra argument in Create breaks the build at its line, and the fix is a
// dedicated creator function as above.
constexpr ComponentCreator kEditableButtonCreator = &CreateSharedWidget<EditableButton>;
constexpr ComponentCreator kSimpleFilledCreator = &CreateSharedWidget<SimpleFilledComponent>;
constexpr ComponentCreator kSmartFilledCreator = &CreateSharedWidget<SmartFilledComponent>;
constexpr ComponentCreator kSmartFilledWithImageCreator = &CreateSharedWidget<SmartFilledWithImage>;
constexpr ComponentCreator kEditableSmartFilledCreator = &CreateSharedWidget<EditableSmartFilledComponent>;
constexpr ComponentCreator kSmartFilledIconCreator = &CreateSharedWidget<SmartFilledIcon>;
constexpr ComponentCreator kSmartFilledTypesCreator = &CreateSharedWidget<SmartFilledTypes>;
// The tag is "soft-keyboard". The four keyboard-like tags "keyboard", "soft-keyboard",
// "eight-positions-keyboard" and "keyboardselector" lead to four unrelated constants, so none
// stands in for another.
constexpr ComponentCreator kSoftKeyboardCreator = &CreateSharedWidget<SoftKeyboardWithImages>;
constexpr ComponentCreator kKeyboardCreator = &CreateSharedWidget<Keyboard>;
constexpr ComponentCreator kEightPositionsKeyboardCreator = &CreateSharedWidget<EightPositionsKeyboard>;
constexpr ComponentCreator kKeyboardSelectorCreator = &CreateSharedWidget<KeyboardSelector>;
constexpr ComponentCreator kRangeSelectorCreator = &CreateSharedWidget<RangeSelector>;
constexpr ComponentCreator kWaveDrawerCreator = &CreateSharedWidget<RavinnaWaveDrawer>;
constexpr ComponentCreator kLiveClockCreator = &CreateSharedWidget<LiveClock>;
constexpr ComponentCreator kParamLabelCreator = &CreateSharedWidget<ParamLabel>;
constexpr ComponentCreator kSpinnerCreator = &CreateSharedWidget<Spinner>;
// One of the drawing and ruler widgets that need no manager. The row for "samplewaveformviewer" is
// a different class with its creator written directly in the row.
constexpr ComponentCreator kWaveformDisplayCreator = &CreateSharedWidget<WaveformDisplay>;
constexpr ComponentCreator kTimeRulerCreator = &CreateSharedWidget<TimeRuler>;
constexpr ComponentCreator kZoomRulerCreator = &CreateSharedWidget<ZoomRuler>;
constexpr ComponentCreator kSyncedTimeRulerCreator = &CreateSharedWidget<SyncedTimeRuler>;

// Builds one row while compiling. The hash is given by hand and is not computed from the tag,
// which is why the checks below the table exist. The class and argument texts are not compared
// with the creator by anything here, so they have to be kept in step by hand when a creator
// changes. A tag may be null when only its hash is known.
constexpr TagRow Row(uint64_t hash, const char* tag, const char* className, const char* arguments, uint8_t notes,
                     TagRule rule, ComponentCreator creator, ComponentCreator alternate = nullptr)
{
    // An alternate is kept only under kIvorineAlternate. "param-eq" has that rule and keeps
    // CreateSharedWidget<DeprecatedParamEQ>; with kNone in its place the same argument would be
    // dropped and the field left null. A reader of the row can therefore take a non-null alternate
    // as tied to the rule, until SetAlternateCreator is used. The other rules are stored as they
    // come.
    return TagRow{hash, tag, className, arguments, notes, rule, creator,
                  rule == TagRule::kIvorineAlternate ? alternate : nullptr};
}

// Every widget tag of the GUI files. The rows known by their hash only keep
// that hash; the others are checked against their text below.
constexpr std::array kRows{
    Row(0x726fee050af36470ULL, "aboutpanel", "AboutPanel", "N", 0, TagRule::kNone, kAboutPanelCreator),
    Row(0x94ace321741abd8dULL, "activefilterscomponent", "ActiveFiltersComponent", "E, N, P, S", 0, TagRule::kNone, &CreateSharedWidget<ActiveFiltersComponent>),
    Row(0xce2f09cd115a14adULL, "adsrenvelope", "ADSREnvelope", "E, N, S", 0, TagRule::kNone, &CreateADSREnvelope),
    Row(0x150dd62fe5377b73ULL, "basiccurveeditor", "BasicCurveEditor", "E, N, S", 0, TagRule::kNone, &CreateBasicCurveEditor),
    Row(0xf65e11a8e186244eULL, "blurable-component", "BlurableComponent", "N", 0, TagRule::kNone, kBlurableCreator),
    Row(0x33cd7e423701bc9cULL, "browsablevelocityeditor", "BrowsableVelocityEditor", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<BrowsableVelocityEditor>),
    Row(0xb7430fb6353fbb2dULL, "browser_toolbar_preset", "BrowserToolbarPreset or CreateCustomComponent", "E, N, P, S, B", 0, TagRule::kBrowserToolbar, &CreateBrowserToolbarPreset),
    Row(0xbccc46c7cc0b4e02ULL, "browsercombobox", "BrowserCombobox", "E, N, P, S", 0, TagRule::kNone, &CreateBrowserCombobox),
    Row(0x00000652f4ff5d81ULL, "button", "Button", "E, N, S", 0, TagRule::kNone, kButtonCreator),
    Row(0x5d7528deeb08db77ULL, "buttoncontrolled", "ButtonControlled", "E, N, M, S", 0, TagRule::kNone, kButtonControlledCreator),
    Row(0x727040a5c6f3420cULL, "cableinput", "CableInput", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CableInput>),
    Row(0xcf83013466328577ULL, "cablemanager", "CableManager", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CableManager>),
    Row(0xc078555eb3db3fadULL, "cableoutput", "CableOutput", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CableOutput>),
    Row(0x807f0b339a45e6b6ULL, "circularbutton", "CircularButton", "E, N, M, S", 0, TagRule::kNone, kCircularButtonCreator),
    Row(0x2a438c9ac8881b93ULL, "circularstatusbar", "StatusBarControlled<CircularStatusBar>", "E, N, S", 0, TagRule::kNone, kCircularStatusBarCreator),
    Row(0x0000d0b1d2bc5e29ULL, "codebox", "CodeBox", "E, N, S", 0, TagRule::kNone, kCodeBoxCreator),
    Row(0x001ae6ec3f17305eULL, "combobox", "Combobox", "E, N, S", 0, TagRule::kNone, kComboboxCreator),
    Row(0x02d6b2b90ebefd86ULL, "combobox-custom", "ComboboxCustom", "E, N, S", 0, TagRule::kNone, kComboboxCustomCreator),
    Row(0x2d306dbc7d6ab30aULL, "confirmationbutton", "ConfirmationButton", "E, N, M, S", 0, TagRule::kNone, kConfirmationButtonCreator),
    Row(0x001ae6ec47b397c9ULL, "copyicon", "CopyIcon", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CopyIcon>),
    Row(0x001ae6ec9f7c8f2aULL, "cpumeter", "CpuMeter", "N, B, param id", 0, TagRule::kNone, &CreateCpuMeter),
    Row(0x00000652f7536923ULL, "cursor", "Cursor", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Cursor>),
    Row(0xcff2848e690b437eULL, "curve-editor", "CurveEditor", "E, N, S", 0, TagRule::kNone, &CreateCurveEditor),
    Row(0xd7a7e28c37529a78ULL, "curve-small-view", "CurveSmallView", "E, N, S", 0, TagRule::kNone, &CreateCurveSmallView),
    Row(0xaf4f8f443c3f7fc2ULL, "custom-shaped-component", "CustomShapedComponent", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CustomShapedComponent>),
    Row(0xd92e9eee649709a6ULL, "destination-editor-with-matrix", "DestinationEditorWithMatrix", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DestinationEditorWithMatrix>),
    Row(0xc8854aa2609621a6ULL, "destination-editor-with-slots", "DestinationEditorWithSlots", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DestinationEditorWithSlots>),
    Row(0x00000652f8c5fb75ULL, "dialog", "OndrelDialog", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<OndrelDialog>),
    Row(0x2e5e9c500b201f4cULL, "discretesampleviewer", "DiscreteSampleViewer", "E, N, Mem, S", 0, TagRule::kSampleMemory, &CreateSampleViewer<DiscreteSampleViewer>),
    Row(0x060f5cd6872bbb14ULL, "dispersion_panel", "DispersionPanel", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DispersionPanel>),
    Row(0x9ed238b0f6fd16a1ULL, "distortion-screen", "DistortionScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DistortionScreen>),
    Row(0x90a740d8cc55db7bULL, "draggable_modulation_container", "DraggableModulationContainer", "E, N, S", 0, TagRule::kNone, &CreateModulationContainer),
    Row(0x40ce52445f0f655fULL, "draggable_slot", "DraggableSlot", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DraggableSlot>),
    Row(0x7a928a2bf4830641ULL, "draggable_slot_container", "DraggableSlotContainer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DraggableSlotContainer>),
    Row(0xb333808d2f8e1c63ULL, "dropcomponentmousegroup", "DeclarativeUI::DropComponentMouseGroup", "N", 0, TagRule::kNone, &CreateNamed<DropComponentMouseGroup>),
    Row(0xcc25265a350e8b80ULL, "droppresetcomponent", "DropPresetComponent", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<DropPresetComponent>),
    Row(0x001ae6f92f60ee0dULL, "dynalist", "DynaList", "E, N, S", 0, TagRule::kNone, kDynaListCreator),
    Row(0xfe79b64406f43a9bULL, "editablebutton", "EditableButton", "E, N, S", 0, TagRule::kNone, kEditableButtonCreator),
    Row(0xaf80a63078aca489ULL, "editablesmartfilledcomponent", "EditableSmartFilledComponent", "E, N, P, S", 0, TagRule::kNone, kEditableSmartFilledCreator),
    Row(0xf1c4a206a81b8d18ULL, "effect-pedals", "EffectPedals", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<EffectPedals>),
    Row(0xad9a77f1872cf7e9ULL, "eight-positions-keyboard", "EightPositionsKeyboard", "E, N, S", 0, TagRule::kNone, kEightPositionsKeyboardCreator),
    Row(0x6621dbcd434c9060ULL, "env-follower-visualizer", "EnvFollowerVisualizer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<EnvFollowerVisualizer>),
    Row(0xeebf9ccf9a2ad6eaULL, "envelopeeditor", "EnvelopeEditor", "E, N, M, S", kNoChildren, TagRule::kNone, &CreateEnvelopeEditor),
    Row(0xf7b83b0e0d01a748ULL, "envelopemixer", "EnvelopeMixer", "E, N, M, S", 0, TagRule::kNone, &CreateEnvelopeMixer),
    Row(0xc085d71e4dbc90cdULL, "eq_spectrum", "EQSpectrum", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<EQSpectrum>),
    Row(0x000000310f6bab27ULL, "fader", "Slider", "E, N, M, S", kNoChildren, TagRule::kNone, kStripSliderCreator),
    Row(0x0e50b75ab0d1a1ebULL, "feedbacktracer", "FeedbackTracer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FeedbackTracer>),
    Row(0x6fd4cb670451842fULL, "file_navigator", "FileNavigator", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FileNavigator>),
    Row(0x6fd5a41c21799b61ULL, "filedroptarget", "FileDropTarget", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FileDropTarget>),
    Row(0xc82e06af6d7193ebULL, "flex-horizontal", "DeclarativeUI::Flex", "E, N, S, flag", 0, TagRule::kNone, kFlexHorizontalCreator),
    Row(0x0d1cf57d07587a9bULL, "flex-vertical", "DeclarativeUI::Flex", "E, N, S, flag", 0, TagRule::kNone, kFlexVerticalCreator),
    Row(0x114f87571feabd17ULL, "freepianoroll", "FreePianoRoll<1024>", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FreePianoRoll<1024>>),
    Row(0x114759686d445f8fULL, "freevelocityroll", "FreeVelocityRoll<1024>", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FreeVelocityRoll<1024>>),
    Row(0xdc85ea7051b8221eULL, "glanimatedimage", "GLAnimatedImage", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<GLAnimatedImage>),
    Row(0x00000653000399b5ULL, "glower", "Glower", "E, N, S", 0, TagRule::kNone, kGlowerCreator),
    Row(0x7270ff3064123e73ULL, "graduation", "GraduationComponent", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<GraduationComponent>),
    Row(0xc52988d4e5febe27ULL, "grainshapescreen", "GrainShapeScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<GrainShapeScreen>),
    Row(0x2065229db1d7c97eULL, "highlight_overlay", "HighlightOverlay", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<HighlightOverlay>),
    Row(0x2d097b6f78b92820ULL, "highlightcontainer", "HighlightContainer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<HighlightContainer>),
    Row(0x3955e6240b37ecb2ULL, "highlightmenu", "HighlightMenu", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<HighlightMenu>),
    Row(0x0377ca9fd6bd83d3ULL, "histogram", "Histogram", "E, N, S", kNoChildren, TagRule::kNone, &CreateHistogram),
    Row(0x0000d0b38382e14aULL, "ibutton", "IButton", "E, N, M, S", 0, TagRule::kNone, kIButtonCreator),
    Row(0xc0996035a9e1be17ULL, "icon-button", "Button", "E, N, S", 0, TagRule::kNone, kButtonCreator),
    Row(0xd3f97ad5652a0e50ULL, "imagevumeter", "ImageVuMeter", "E, N, S", kNoChildren, TagRule::kNone, &CreateVuMeter<ImageVuMeter>),
    Row(0x001ae731d21864b5ULL, "joystick", "Joystick", "E, N, M, S", 0, TagRule::kNone, &CreateJoystick),
    Row(0x6c3a220bce9a02efULL, "joystick-path", "JoystickPath", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<JoystickPath>),
    Row(0x001ae738bb5d5b76ULL, "keyboard", "Keyboard", "E, N, S", 0, TagRule::kNone, kKeyboardCreator),
    Row(0xe8cbd8e5397a1f37ULL, "keyboardselector", "KeyboardSelector", "E, N, S", 0, TagRule::kNone, kKeyboardSelectorCreator),
    Row(0x000000017c999eafULL, "knob", "Slider", "E, N, M, S", kNoChildren, TagRule::kNone, kStripSliderCreator),
    Row(0x000000310fd835a5ULL, "label", "DeclarativeUI::SmartComponent", "N", 0, TagRule::kNone, kPlainCreator),
    Row(0x000000000b888bbaULL, "led", "Led", "E, N, S", 0, TagRule::kNone, kLedCreator),
    Row(0x0377cfbe6bca2801ULL, "liveclock", "LiveClock", "E, N, S", 0, TagRule::kNone, kLiveClockCreator),
    Row(0xab1730189836e357ULL, "liveplaylistpanel", "PlaylistLivePanel", "E, N, P, S", 0, TagRule::kNone, &CreateLivePlaylistPanel),
    Row(0xc125a808cb9fcff7ULL, "localpresetcombobrowser", "LocalPresetComboboxBrowser", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<LocalPresetComboboxBrowser>),
    Row(0x9a2134b131df6bf5ULL, "logger_output", "LoggerOutputView", "N", 0, TagRule::kLogger, kLoggerOutputCreator),
    Row(0x8ce4d0fc1a01e052ULL, "matrixhighlight", "MatrixHighlight", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MatrixHighlight>),
    Row(0x7271e776643e2c42ULL, "matrixline", "MatrixLine", "E, N, M, S", 0, TagRule::kNone, &CreateMatrixLine),
    Row(0xb83d05b42386224fULL, "MCBBrowsertextitem", "MCBBrowserItem", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MCBBrowserItem>),
    Row(0xace9dda111bf089eULL, "MCBDispatcher", "MCBDispatcher", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MCBDispatcher>),
    Row(0x4a306a45a808379bULL, "MCBFileBrowser", "MCBFileBrowser", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MCBFileBrowser>),
    Row(0xaa8660234359ed2bULL, "message-popup", "MessagePopup", "E, N, S", 0, TagRule::kNone, kMessagePopupCreator),
    Row(0x4f676499c22baf9cULL, "midiassignmentresultlist", "MidiAssignmentResultList", "E, N, S, P, M", 0, TagRule::kNone, &CreateMidiAssignmentList),
    Row(0xfc53783a68630885ULL, "midiassignmentresultlistheader", "MidiAssignmentResultListHeader", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MidiAssignmentResultListHeader>),
    Row(0x227dfa60fde70294ULL, "mini_file_browser", "MiniFileBrowser or MiniFileBrowserControlled", "E, N, S", kNoChildren, TagRule::kNone, &CreateSharedWidget<MiniFileBrowser>),
    Row(0x3076ea88e6d663d3ULL, "modulation-curve", "ModulationCurve", "E, N, S", kNoChildren, TagRule::kNone, &CreateModulationCurve),
    Row(0x16dcd6418b276c20ULL, "modulation-drag-target", "ModulationDragTargetT", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<ModulationDragTargetT<Button>>),
    Row(0x0f917f64aa31f5adULL, "modulation_drag_dest", "ModulationDragDestComponent", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<ModulationDragDestComponent>),
    Row(0x39eeeb38223988ceULL, "modulation_drag_source", "ModulationDragSource", "E, N, S", 0, TagRule::kNone, &CreateModulationDragSource),
    Row(0xc5f31b1edee02083ULL, "modulation_drag_source_display", "ModulationDragSourceDisplay", "N", 0, TagRule::kNone, &CreateNamed<ModulationDragSourceDisplay>),
    Row(0xb138c1e66e4967c6ULL, "modulemanager", "ModuleManager", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<ModuleManager>),
    Row(0x8852ea863cecc9c8ULL, "msegpresetbrowser", "MsegPresetBrowser", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MsegPresetBrowser>),
    Row(0xc0b218533d61353bULL, "multibandeq", "MultiBandEQ", "E, N, S", kNoChildren, TagRule::kNone, &CreateSharedWidget<MultiBandEQ>),
    Row(0xf622a85ab0d5cd7dULL, "newplaylistbutton", "NewPlaylistButton", "E, N, P, S", 0, TagRule::kNone, &CreateNewPlaylistButton),
    Row(0xf34362cd77080b09ULL, "newsamplebanklist", "NewSampleBankList", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<NewSampleBankList>),
    Row(0x54f286df97f708f5ULL, "newsamplebrowser", "NewSampleBrowser", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<NewSampleBrowser>),
    Row(0xc1c1acea12a3942dULL, "newsamplelist", "NewSampleList", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<NewSampleList>),
    Row(0xc00c7ec43cd47e47ULL, "notecurveeditor", "NoteCurveEditor", "E, N, S", 0, TagRule::kNone, &CreateNoteCurveEditor),
    Row(0x72480734c9515e15ULL, "okcanceldialog", "OkCancelDialog", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<OkCancelDialog>),
    Row(0xd84fd685028b6794ULL, "oscilloscope", "Oscilloscope", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Oscilloscope>),
    Row(0x87b80bba91073a9cULL, "pack-info-viewer", "PackInfoViewer", "E, N, S, P", 0, TagRule::kNone, &CreatePackInfoViewer),
    Row(0x001ae76914556459ULL, "param-eq", "ParamEQ or DeprecatedParamEQ", "E, N, S", 0, TagRule::kIvorineAlternate, &CreateSharedWidget<ParamEQ>, &CreateSharedWidget<DeprecatedParamEQ>),
    Row(0xc0bf25ef67b34583ULL, "param-label", "ParamLabel", "E, N, S", 0, TagRule::kNone, kParamLabelCreator),
    Row(0x0377d48b9f28dfbbULL, "paramtext", "ParamTextDisplay", "E, N, S", 0, TagRule::kNone, kParamTextCreator),
    Row(0xc3fc5591e5704793ULL, "partialselector", "PartialSelector", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<PartialSelector>),
    Row(0x0377d4d6030fcf55ULL, "pianoroll", "PianoRoll or PianoRollWithFloatParams", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<PianoRoll>),
    Row(0x72726f96650d03c6ULL, "pianoruler", "PianoRuler", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<PianoRuler>),
    Row(0x4d1eaec45a4de00aULL, "playlistcomponent", "PlaylistComponent", "E, N, P, S", 0, TagRule::kNone, &CreatePlaylistComponent),
    Row(0xf47f02b6f5385c9fULL, "playlistsmenu", "PlaylistsMenu", "E, N, P, S", 0, TagRule::kNone, &CreatePlaylistsMenu),
    Row(0x6cc1650cc96bfcd5ULL, "preset-save-popup", "PresetSavePopup or DeclarativeUI::SmartComponent", "E, N, S, P", 0, TagRule::kIvorinePlain, &CreatePresetSavePopup),
    Row(0xf8c91f5c0711b197ULL, "preset-viewer", "PresetInfoViewer", "E, N, S, P", 0, TagRule::kSlotPlain, &CreatePresetInfoViewer),
    Row(0xf8c91f6bee0203dcULL, "presetbrowser", "PresetBrowser or DeclarativeUI::SmartComponent", "E, N, P, S", 0, TagRule::kSlotPlain, &CreatePresetBrowser),
    Row(0x66b825a9a0686777ULL, "presetbrowserresultlist", "PresetBrowserResultList", "E, N, S, P", 0, TagRule::kNone, &CreatePresetResultList),
    Row(0xbcedcb27bf1ef8a0ULL, "presetbrowserresultlistheader", "PresetBrowserResultListHeader", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<PresetBrowserResultListHeader>),
    Row(0xd8fe56492dcf8b0fULL, "presetloader", "PresetLoaderComponent", "E, N, P", 0, TagRule::kNone, &CreatePresetLoader),
    Row(0x6e1e051a1847985aULL, "presetmultiloader", "PresetMultiLoaderComponent", "E, N, P, S", 0, TagRule::kNone, &CreatePresetMultiLoader),
    Row(0xc0c1efecdc892fcfULL, "progressbar", "StatusBarControlled<ProgressBar>", "E, N, S", 0, TagRule::kNone, kProgressBarCreator),
    Row(0xbbd185633bacfac7ULL, "purchasablepacksfilter", "PurchasablePacksFilter", "E, N, P, S", 0, TagRule::kNone, &CreatePurchasablePacksFilter),
    Row(0x1b56a2a5b8487bb3ULL, "rangeselector", "RangeSelector", "E, N, S", 0, TagRule::kNone, kRangeSelectorCreator),
    Row(0xb71c1a576a7a1a59ULL, "ravinna-wavedrawer", "RavinnaWaveDrawer", "E, N, S", 0, TagRule::kNone, kWaveDrawerCreator),
    Row(0xe742dd97661cffa2ULL, "resizablecornercomponent", "ResizableCornerComponent", "E, N, S", 0, TagRule::kNone, &CreateResizableCorner),
    Row(0x1e5024f21253acd8ULL, "reverb-screen", "ReverbScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<ReverbScreen>),
    Row(0x0b50646fb1d8122cULL, "rhythmic-pattern-editor", "RhythmicPatternEditor", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<RhythmicPatternEditor>),
    Row(0x00000653196e9621ULL, "ribbon", "Ribbon", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Ribbon>),
    Row(0x96ec4ad6469cc0cfULL, "sample-missing-popup", "SampleMissingPopup", "E, N, S", 0, TagRule::kSampleMissingPopup, &CreateSampleMissingPopup),
    Row(0x818014083b67923fULL, "samplebanklist", "SampleBankList", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleBankList>),
    Row(0x32783eab1247816bULL, "samplebrowser", "SampleBrowser", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleBrowser>),
    Row(0xd9c76abc232dfeb4ULL, "samplefolderexplorer", "SampleFolderExplorer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleFolderExplorer>),
    Row(0x7272e4747263f063ULL, "samplelist", "SampleList", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleList>),
    Row(0xdabdd35a9b8412beULL, "sampleloader", "ISampleLoader or SampleLoader", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleLoader>),
    Row(0xdabdd35a9ce55489ULL, "samplemarker", "SampleMarker", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleMarker>),
    Row(0xdabdd35ab26d9859ULL, "sampleviewer", "SampleViewer", "E, N, Mem, S", 0, TagRule::kSampleMemory, &CreateSampleViewer<SampleViewer>),
    Row(0x5603aaa88f0d5d60ULL, "samplewaveformviewer", "SampleWaveformViewer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SampleWaveformViewer>),
    Row(0x4538cde9ac575349ULL, "scalecornercomponent", "ScaleCornerComponent", "E, N, S, B", 0, TagRule::kNone, &CreateScaleCorner),
    Row(0x000006531b56c8a0ULL, "scales", "Scales", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Scales>),
    Row(0x000006531b5cc5d7ULL, "sclist", "SCList", "E, N, S", 0, TagRule::kNone, kSCListCreator),
    Row(0x25088bc249df3164ULL, "search-result-dialog", "SearchResultDialog", "E, N, P, S", 0, TagRule::kNone, &CreateSearchResultDialog),
    Row(0x001ae788cc8376a2ULL, "shadower", "Shadower", "E, N, S", 0, TagRule::kNone, kShadowerCreator),
    Row(0x6a03a6f1ad396f36ULL, "simple_browser_toolbar_preset", "SimpleBrowserToolbarPreset", "E, N, P, S, B", 0, TagRule::kNone, &CreateSimpleBrowserToolbarPreset),
    Row(0xb6cd3467c0c74672ULL, "simplefilledcomponent", "SimpleFilledComponent", "E, N, P, S", 0, TagRule::kNone, kSimpleFilledCreator),
    Row(0x8ee3f0648a8f181fULL, "smartcomponent", "DeclarativeUI::SmartComponent", "N", 0, TagRule::kNone, kPlainCreator),
    Row(0x49b18be4dc9cb935ULL, "smartcomponentmousegroup", "DeclarativeUI::SmartComponentMouseGroup", "N", 0, TagRule::kNone, &CreateNamed<SmartComponentMouseGroup>),
    Row(0x46774db6eecaf11bULL, "smartcomponentover", "DeclarativeUI::SmartComponentOver", "N", 0, TagRule::kNone, &CreateNamed<SmartComponentOver>),
    Row(0x244d40fdad850cdbULL, "smartfilledbankimage", "SmartFilledBankImage", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SmartFilledBankImage>),
    Row(0x7d38a4e0e63bec34ULL, "smartfilledbanklist", "SmartFilledBankList", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SmartFilledBankList>),
    Row(0x244d42cfccb7e1efULL, "smartfilledcomponent", "SmartFilledComponent", "E, N, P, S", 0, TagRule::kNone, kSmartFilledCreator),
    Row(0x6b6273dff575d8a5ULL, "smartfilledicon", "SmartFilledIcon", "E, N, P, S", 0, TagRule::kNone, kSmartFilledIconCreator),
    Row(0xd7b0efdea5040eb1ULL, "smartfilledtypes", "SmartFilledTypes", "E, N, P, S", 0, TagRule::kNone, kSmartFilledTypesCreator),
    Row(0x244d5c2b64a6eb9bULL, "smartfilledwithimage", "SmartFilledWithImage", "E, N, P, S", 0, TagRule::kNone, kSmartFilledWithImageCreator),
    Row(0x8ee40474ffd6d0d7ULL, "smartsearchbar", "SmartSearchBar", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SmartSearchBar>),
    Row(0x10d5dd4dfe5fe4eeULL, "smartsearchbarpresetbrowser", "SmartSearchBarPresetBrowser", "E, N, P, S", 0, TagRule::kNone, &CreatePresetSearchBar),
    Row(0x3c245d50ff76009fULL, "soft-keyboard", "SoftKeyboardWithImages", "E, N, S", 0, TagRule::kNone, kSoftKeyboardCreator),
    Row(0xc0d1b92da03efc69ULL, "softvumeter", "SoftVuMeter", "E, N, S", kNoChildren, TagRule::kNone, &CreateVuMeter<SoftVuMeter>),
    Row(0x7272f6ab87a4da5bULL, "soundstore", "SoundStore", "E, N, P, S", 0, TagRule::kNone, &CreateSoundStore),
    Row(0xd732bd403a7fe975ULL, "source-editor-with-matrix", "SourceEditorWithMatrix", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SourceEditorWithMatrix>),
    Row(0x639cb066cbeac395ULL, "source-editor-with-slots", "SourceEditorWithSlots", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SourceEditorWithSlots>),
    Row(0x001ae78b3d9a9158ULL, "spectrum", "Spectrum", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Spectrum>),
    Row(0x0000d0b6a514ee84ULL, "spinner", "Spinner", "E, N, S", 0, TagRule::kNone, kSpinnerCreator),
    Row(0x0377d91995c5227eULL, "statusbar", "StatusBar", "E, N, S", 0, TagRule::kNone, kStatusBarCreator),
    Row(0x33a2696b9c60a439ULL, "step-sequencer", "StepSequencer", "E, N, M, S", 0, TagRule::kNone, &CreateStepSequencer),
    Row(0xc0d29776e07eacdcULL, "stomp-cable", "StompCable", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<StompCable>),
    Row(0x000006531c921c2bULL, "stomps", "Stomps", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Stomps>),
    Row(0x91fe98fdb598b46dULL, "storeresultlist", "StoreResultList", "E, N, S", 0, TagRule::kNone, &CreateStoreResultList),
    Row(0x76797a873acea616ULL, "storeresultlistheader", "StoreResultListHeader", "E, N, S", 0, TagRule::kNone, &CreateStoreResultListHeader),
    Row(0xb65fea493e27bf37ULL, "streamfeedbacktracer", "StreamFeedbackTracer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<StreamFeedbackTracer>),
    Row(0x5b827f2e981777c4ULL, "syncedtimeruler", "SyncedTimeRuler or SyncableTimeRuler or SyncedTimeRulerControlled", "E, N, S", 0, TagRule::kNone, kSyncedTimeRulerCreator),
    Row(0x161902318f980023ULL, "tagslistcomponent", "TagsListComponent", "E, N, P, S", 0, TagRule::kNone, &CreateTagsList),
    Row(0x0000d0b6d978f473ULL, "textbox", "TextBox or TextBoxControlled", "E, N, S", 0, TagRule::kNone, kTextBoxCreator),
    Row(0x0b2ccd5bbb9f4f68ULL, "text-input-popup", "TextInputPopup", "E, N, S", 0, TagRule::kNone, &CreateTextInputPopup),
    Row(0xc0d59af824c9f615ULL, "text-layout", "TextLayout", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<TextLayout>),
    Row(0x0377d9f75bf5dfbeULL, "timeruler", "TimeRuler", "E, N, S", 0, TagRule::kNone, kTimeRulerCreator),
    Row(0x001ae794f7259a30ULL, "toplevel", "ATopLevelComponent", "E, N, S", 0, TagRule::kNone, kTopLevelCreator),
    Row(0x8b9e4a454cef93bcULL, "trance-gate-sequencer-editor", "TranceGateSequencerEditor", "E, N, S", 0, TagRule::kNone, &CreateTranceGateSequencerEditor),
    Row(0x7c2609f6d994ff34ULL, "trancegateshapescreen", "TranceGateShapeScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<TranceGateShapeScreen>),
    Row(0x0377da709c5184baULL, "tuto-list", "TutoListComponent", "E, N, S", kNoChildren, TagRule::kNone, &CreateSharedWidget<Tutorials::TutoListComponent>),
    Row(0xb1c8ef679b0269e2ULL, "tuto_focus_component", "TutoFocusComponent", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<Tutorials::TutoFocusComponent>),
    Row(0xf74103bbec680f4aULL, "tuto_text_display", "TutoTextDisplay", "E, N, S", kNoChildren, TagRule::kNone, &CreateSharedWidget<Tutorials::TutoTextDisplay>),
    Row(0x167b1a2d70bb4756ULL, "undosystemdisplay", "UndoSystemDisplay", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<UndoSystemDisplay>),
    Row(0xb5ae60a261580932ULL, "undosystemdisplaylist", "UndoSystemDisplayList", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<UndoSystemDisplayList>),
    Row(0xae8887f2f50ec140ULL, "velocitycurveeditor", "VelocityCurveEditor or DeprecatedVelocityCurveEditor", "E, N, S", 0, TagRule::kIvorineAlternate, &CreateVelocityCurveEditor, &CreateSharedWidget<DeprecatedVelocityCurveEditor>),
    Row(0xdcee1ab4c44a310dULL, "velocityroll", "VelocityRollWithFloatParams", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VelocityRollWithFloatParams>),
    Row(0xd0df9af7087f1d66ULL, "velocityviewer", "VelocityViewer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VelocityViewer>),
    Row(0xc0e2077b24f4b020ULL, "vocalfilter", "VocalFilterComponentXY", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VocalFilterComponentXY>),
    Row(0xb5fb502a39188b32ULL, "voicemodulator", "VoiceModulator", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VoiceModulator>),
    Row(0x0000d0b797f0fc0dULL, "vumeter", "VuMeter", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VuMeter>),
    Row(0xc0e311b3e1325d75ULL, "vumeterclip", "VuMeterClip", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VuMeterClip>),
    Row(0xc0e311b3e1395f8eULL, "vumeterpeak", "VuMeterPeakDisplay", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VuMeterPeakDisplay>),
    Row(0x54a7efd342860b82ULL, "waveformdisplay", "WaveformDisplay", "E, N, S", 0, TagRule::kNone, kWaveformDisplayCreator),
    Row(0x727391f906b69a67ULL, "webbrowser", "WebBrowser", "E, N, S", 0, TagRule::kNone, kWebBrowserCreator),
    Row(0x00000653251efe5dULL, "window", "AWindow", "E, N, S", 0, TagRule::kNone, &CreateWindow),
    Row(0xe71a074c6c87f0ddULL, "windowresizerbutton", "WindowResizerButton", "E, N, S", 0, TagRule::kWindowResizer, &CreateSharedWidget<WindowResizerButton>),
    Row(0xe1028dc595f651d3ULL, "windowresizerbuttoncontrolled", "WindowResizerButtonControlled", "E, N, M, S", 0, TagRule::kWindowResizer, &CreateWindowResizerButtonControlled),
    Row(0x0000003110bebfcbULL, "xypad", "XYPad", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<XYPad>),
    Row(0x9a000574459d92beULL, "xyparameterpin", "XYParameterPin", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<XYParameterPin>),
    Row(0xc9ba5c14c07106d1ULL, "zoomablecomponent", "ZoomableComponent", "E, N, S", 0, TagRule::kNone, kZoomableCreator),
    Row(0xa9c0dacbd94c5407ULL, "zoomableheader", "ZoomableHeader", "E, N, S", 0, TagRule::kNone, kZoomableHeaderCreator),
    Row(0x0377e1e04d094194ULL, "zoomruler", "ZoomRuler", "E, N, S", 0, TagRule::kNone, kZoomRulerCreator),
    Row(0xa056ca01b5e2b35aULL, "autoscroll-label", "AutoScrollLabel", "E, N, S", 0, TagRule::kNone, kAutoScrollLabelCreator),
    Row(0xd6f522c00f00cbe3ULL, "multisegment", "BasicMultiPointEnvelopEditor", "E, N, S", 0, TagRule::kNone, &CreateMultiSegment),
    Row(0x07d7f5e694bf259fULL, "combobox-popup", "BrowserComboboxMessagePopup", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<BrowserComboboxMessagePopup>),
    Row(0x851d52ff8ab56f8dULL, nullptr, "ButtonControlled", "E, N, M, S", 0, TagRule::kNone, kButtonControlledCreator),
    Row(0xc7d942f9a108da97ULL, "circular-bands-view", "CircularBandsViewer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CircularBandsViewer>),
    Row(0xf0b841a9deaddcecULL, "filterscreen_cluster", "ClusterFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<ClusterFilterScreen>),
    Row(0x0e7efd71c852454bULL, "filterscreen_comb", "CombFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<CombFilterScreen>),
    Row(0xca0353032c6ff17aULL, "copyblockcomp", "CopyBlockComponent", "E, N, S, P", 0, TagRule::kNone, &CreateCopyBlock),
    Row(0x727328849bb4d312ULL, "tuto_title", "DeclarativeUI::SmartComponent", "N", 0, TagRule::kNone, kPlainCreator),
    Row(0x826215e6709ea4b0ULL, "toolbar_midiconfig", "OndrelToolbarMidiConfig", "E, N, M, S", 0, TagRule::kSlotPlain, &CreateToolbarMidiConfig),
    Row(0xc0802d35de66f629ULL, "double_knob", "DoubleSlider", "E, N, M, S", kNoChildren, TagRule::kNone, kDoubleSliderCreator),
    Row(0xd085d3f1aae3f1e1ULL, "double_fader", "DoubleSlider", "E, N, M, S", kNoChildren, TagRule::kNone, kDoubleSliderCreator),
    Row(0xf0b841aacc6229a1ULL, "filterscreen_formant", "FormantFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FormantFilterScreen>),
    Row(0x3daf928d11527387ULL, "freepianoroll-rangedisplay", "FreePianoRollRangeDisplay<1024>", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<FreePianoRollRangeDisplay<1024>>),
    Row(0xf969eb5583a04fa6ULL, "hoverable_knob", "HoverableSlider", "E, N, M, S", kNoChildren, TagRule::kNone, kHoverableSliderCreator),
    Row(0xde5eabaad3263482ULL, "filterscreen_kelmo", "KelmoFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<KelmoFilterScreen>),
    Row(0x0377cf9eacd858e6ULL, "lfoscreen", "LfoShapeScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<LfoShapeScreen>),
    Row(0x0e7efd71c85733d4ULL, "filterscreen_lofi", "LoFiFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<LoFiFilterScreen>),
    Row(0xfe078fc1f4b0b36cULL, "localpresetcombobrowser_controlled", "LocalPresetComboboxBrowserControlled", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<LocalPresetComboboxBrowserControlled>),
    Row(0x182efcfe176382b1ULL, "loopablemultisegment", "LoopableMultipointEnvelopEditor", "E, N, S", 0, TagRule::kNone, &CreateLoopableMultiSegment),
    Row(0xfde250ab70fbb9baULL, "MCBBrowserlistcontainer", "MCBBrowserListContainer", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MCBBrowserListContainer>),
    Row(0xe4f75305b4609c37ULL, nullptr, "MCBSeparator", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MCBSeparator>),
    Row(0xc5a6676d0fd2fe01ULL, "MCBToolbarPresetBrowser", "MCBToolbarBrowser", "E, N, S, P", 0, TagRule::kNone, &CreateToolbarBrowser),
    Row(0x0377d13bfa8409c1ULL, "modbutton", "ModulableButton", "E, N, M, S", 0, TagRule::kNone, kModulableButtonCreator),
    Row(0x3259fd741beaf1ecULL, "regen-drawing_multisegment", "MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>>),
    Row(0xfc44418aff73a1baULL, "regen-drawing_loopablemultisegment", "MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>>),
    Row(0xffcf60bd698c09baULL, "filterscreen_multimode", "MultiModeBiquadScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<MultiModeBiquadScreen>),
    Row(0x3bf9887409c23518ULL, "opengl_oscilloscope", "OpenGLOscilloscope", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<OpenGLOscilloscope>),
    Row(0x56794bf656bbe6f1ULL, "opengl-smartcomponent", "OpenGLRenderedSmartComponent", "N", 0, TagRule::kNone, &CreateOpenGLRendered),
    Row(0xc0bc1e01f82d2833ULL, "opengl_knob", "OpenGLSlider", "E, N, M, S", kNoChildren, TagRule::kNone, kOpenGLSliderCreator),
    Row(0x6cbe48072b6de5aaULL, "paramdata-functioneditor", "ParamDataFunctionEditor", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<ParamDataFunctionEditor>),
    Row(0xaa34210543c6e9edULL, "filterscreen_phaser", "PhaserFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<PhaserFilterScreen>),
    Row(0xc4ec2e6fa38177baULL, "liveplaylistcomponent", "PlaylistLiveComponent", "E, N, P, S", 0, TagRule::kNone, &CreateLivePlaylistComponent),
    Row(0x65397d6cffe935d0ULL, "progressbar-popup", "ProgressBarPopup", "E, N, S", 0, TagRule::kNone, kProgressBarPopupCreator),
    Row(0x90aa357500a8f3d5ULL, "stackable_cableinput", "StackableCableInput", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<StackableCableInput>),
    Row(0xa5f0e41524472a96ULL, "stackable_cableoutput", "StackableCableOutput", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<StackableCableOutput>),
    Row(0xf0b841aec312fa0dULL, "filterscreen_surgeon", "SurgeonFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<SurgeonFilterScreen>),
    Row(0xf3f4ec5ea0912af0ULL, "data_message_textbox", "TextBox or TextBoxControlled", "E, N, S", 0, TagRule::kNone, kTextBoxCreator),
    Row(0xea7d1f5f5c328864ULL, nullptr, "TutoZoneSelection", "E, N, S", kNoChildren, TagRule::kTutoZoneSelection, &CreateSharedWidget<Tutorials::TutoZoneSelection>),
    Row(0xde5eabaad3eb19e4ULL, "filterscreen_vanta", "VantaFilterScreen", "E, N, S", 0, TagRule::kNone, &CreateSharedWidget<VantaFilterScreen>),
};

// Runs in the compiler over the table in its written order. Both pointers and hashes are constants
// there, so no cost is left at run time.
constexpr bool TextsMatchHashes()
{
    // Rows without a text are skipped, since there is nothing to hash: one for ButtonControlled,
    // one for MCBSeparator and one for TutoZoneSelection. A mistyped hash in one of those goes
    // unnoticed here and would simply leave the tag unfound. For the others a single wrong letter
    // or digit makes the function return false.
    for (const TagRow& row : kRows)
        if (row.tag != nullptr && Hash(row.tag) != row.hash)
            return false;
    return true;
}
// Renaming a tag or adding a row with a text needs the matching hash, otherwise the build stops
// here. The message does not say which row is at fault, so look at the rows touched last.
static_assert(TextsMatchHashes(), "a tag text does not give its row's hash");

// Returns a sorted copy by value, which the compiler can evaluate because std::sort is constexpr
// since C++20. kRows itself stays in its written order, so new rows may be added anywhere in it.
constexpr auto SortedRows()
{
    // The auto drops the const of kRows; sorting needs an array that can be changed.
    auto rows = kRows;
    // Compares the hashes as unsigned numbers: "led" with 0x0b888bba comes before "knob" with
    // 0x17c999eaf, whatever their place in kRows. FindMutable searches with the same order, so the
    // two comparisons have to be changed together.
    std::sort(rows.begin(), rows.end(), [](const TagRow& a, const TagRow& b) { return a.hash < b.hash; });
    return rows;
}

// Also covers the rows without a text, which the text check leaves out.
constexpr bool HashesUnique()
{
    // Once sorted, equal hashes stand next to each other, so comparing neighbours is enough and no
    // pair of distant rows needs a look.
    const auto rows = SortedRows();
    // Starts at 1 because each step looks back at i - 1; a table with one row passes without a
    // comparison.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].hash == rows[i].hash)
            return false;
    return true;
}
// Two equal hashes would leave one of the rows unreachable, since the search returns the first
// match. Repeating a tag or copying a row without changing its hash is caught here.
static_assert(HashesUnique(), "two rows share a hash");

// Sorted by hash; creators may be replaced (tests).
constinit auto gRows = SortedRows();

// Returns a pointer into gRows, or null for an unknown hash. The array has a fixed size and lives
// as long as the program, so the pointer stays valid. Whoever writes through it must leave the
// hash alone, or the table is no longer sorted and later searches may miss rows that exist.
TagRow* FindMutable(uint64_t hash)
{
    // Gives the first row whose hash is not below the wanted one, which need not be a match. A
    // search for 0x0b888bbb, one above "led", stops at "knob" with 0x17c999eaf.
    const auto found = std::lower_bound(gRows.begin(), gRows.end(), hash,
                                        [](const TagRow& row, uint64_t wanted) { return row.hash < wanted; });
    // The end test has to come first, because a hash above the largest in the table leaves nothing
    // to dereference. The comparison then turns a mere neighbour, like "knob" in the example, into
    // null.
    return found != gRows.end() && found->hash == hash ? &*found : nullptr;
}

} // namespace

// The read-only way in for callers. The const keeps them from changing a row, but the row is the
// live one: a creator replaced later is seen through a pointer obtained earlier. Callers must test
// for null before using the result.
const TagRow* Find(uint64_t hash)
{
    return FindMutable(hash);
}

// The view shows the rows in hash order, not in the order they are written above. It refers to
// gRows rather than copying it, so replaced creators show up in it. Code that walks it must allow
// for rows whose tag is null.
std::span<const TagRow> Rows()
{
    return gRows;
}

// Replaces the creator of a single row and returns the former one, so that a test can put it back
// afterwards. The search order is not affected, as the hash stays. The table has no lock, so the
// call must not overlap with lookups on another thread. A null creator is stored like any other
// value, and code that calls the row's creator would then meet it.
ComponentCreator SetCreator(uint64_t hash, ComponentCreator creator)
{
    TagRow* row = FindMutable(hash);
    // An unknown hash changes nothing and returns null. Restoring with that result is harmless,
    // because the same hash is not found the second time either.
    if (row == nullptr)
        return nullptr;
    // The exchange stores the new pointer and yields the old one in one expression. With nested
    // replacements, restore in reverse order: set A, then B, and the second call returns A, not
    // the original.
    return std::exchange(row->creator, creator);
}

// Works like SetCreator but on the second creator of the row. It does not look at the rule, so it
// can also give an alternate to a row for which Row() would have dropped it; the rule itself
// remains as it was.
ComponentCreator SetAlternateCreator(uint64_t hash, ComponentCreator creator)
{
    TagRow* row = FindMutable(hash);
    // Null has two meanings for the caller here: the hash is unknown, or the row had no alternate
    // so far. The row for "led" returns null on a first call although it exists; use Find to tell
    // the cases apart.
    if (row == nullptr)
        return nullptr;
    // For "param-eq" the first replacement returns the creator of DeprecatedParamEQ, which has to
    // be kept if it is to be restored.
    return std::exchange(row->alternate, creator);
}

// Lies outside the unnamed namespace, so other code can name it as a creator too, for instance
// when it wants an ordinary component in place of a special widget. The element and the builder
// are not used, which means attributes have to be applied after the call.
std::unique_ptr<SmartComponent> CreatePlain(const CreatorArgs& args)
{
    return std::make_unique<SmartComponent>(args.name);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::TagTable
