/*
 * Maps the hash of an action's tag to the row that knows how to build that action. The rows sit in
 * one mutable array and join each tag to a class name, the extra argument and follow-up it calls
 * for, and one or two creators. A creator takes an ActionArgs, forwards its node, name and shared
 * data to the class's own Create and returns a raw listener pointer. Creators can be exchanged at
 * run time, and later lookups see the new one. Nothing here locks, so an exchange must not overlap
 * with other use of the table on another thread.
 */
#include "ActionTable.h"

#include "log/CException.h"
#include "Tutorials/TutorialAction.h"
#include "actions/presets/ABComparison.h"
#include "actions/layout/AnimatedLayout.h"
#include "actions/layout/Animation.h"
#include "actions/layout/ClickAndDragSelector.h"
#include "actions/layout/ComponentAnimator.h"
#include "actions/layout/ComponentFlasher.h"
#include "actions/presets/CopySelector.h"
#include "actions/dispatch/DataDispatcher.h"
#include "actions/params/DiscreteConstantConverter.h"
#include "actions/params/DiscreteParamConverter.h"
#include "actions/params/DiscreteSignalConverter.h"
#include "actions/tabbed/EnvelopePanelManager.h"
#include "actions/tabbed/EnvelopeTabbedGroup.h"
#include "actions/params/ExclusiveComboboxValue.h"
#include "actions/params/Expression.h"
#include "actions/presets/FilePathFormatter.h"
#include "actions/params/FunctionGenerator.h"
#include "actions/dispatch/GroupDispatcher.h"
#include "actions/layout/MouseBoundsScroll.h"
#include "actions/dispatch/MouseDispatcher.h"
#include "actions/layout/MultiEnvAutoZoom.h"
#include "actions/layout/Positionner.h"
#include "actions/layout/RelativePositionner.h"
#include "actions/dispatch/GroupVoiceManager.h"
#include "actions/layout/KnobMover.h"
#include "actions/layout/Layout.h"
#include "actions/dispatch/LinkedComponentParamDispatcher.h"
#include "actions/presets/LocalPresetManager.h"
#include "actions/presets/MiniPresetManager.h"
#include "actions/tabbed/MsegPanelManager.h"
#include "actions/params/ModulationManager.h"
#include "actions/dispatch/MultiComponentListener.h"
#include "actions/layout/MultipleStepComponentAnimator.h"
#include "actions/params/ParamBlockModifier.h"
#include "actions/params/ParamBlockSelector.h"
#include "actions/dispatch/ParamChangedNotifier.h"
#include "actions/presets/ParamCopier.h"
#include "actions/tabbed/ResizableTabbedGroup.h"
#include "actions/tabbed/ResizableTabbedGroupControlled.h"
#include "actions/dispatch/SignalDispatcher.h"
#include "actions/tabbed/SlidingTabbedGroupControlled.h"
#include "actions/tabbed/TabbedGroup.h"
#include "actions/tabbed/TabbedGroupControlled.h"
#include "actions/params/UnisonPolyConstrainer.h"
#include "actions/tabbed/ViewLinked.h"
#include "actions/tabbed/ViewLinkedGroup.h"

#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI::ActionTable {

namespace {

// The first of the two creators in the "tabbed_group" row. The choice between them is not made
// here: each builds its one class unconditionally.
ISmartComponentListener* CreateTabbedGroup(const ActionArgs& args)
{
    return TabbedGroup::Create(args.node, args.name, args.shared);
}

// Stored as the controlled creator of the "tabbed_group" row, so it has no tag of its own and is
// reached through that row's second field.
ISmartComponentListener* CreateTabbedGroupControlled(const ActionArgs& args)
{
    return TabbedGroupControlled::Create(args.node, args.name, args.shared);
}

// Paired with the controlled variant below in one row, as the plain tabbed group is, but under a
// follow-up of its own, kResizableTabbedGroup.
ISmartComponentListener* CreateResizableTabbedGroup(const ActionArgs& args)
{
    return ResizableTabbedGroup::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateResizableTabbedGroupControlled(const ActionArgs& args)
{
    return ResizableTabbedGroupControlled::Create(args.node, args.name, args.shared);
}

// The three discrete converters carry the follow-up kDiscreteConverter in their rows. The creators
// do nothing about it: a follow-up is information for whoever reads the row.
ISmartComponentListener* CreateDiscreteSignalConverter(const ActionArgs& args)
{
    return DiscreteSignalConverter::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateDiscreteParamConverter(const ActionArgs& args)
{
    return DiscreteParamConverter::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateDiscreteConstantConverter(const ActionArgs& args)
{
    return DiscreteConstantConverter::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateParamChangedNotifier(const ActionArgs& args)
{
    return ParamChangedNotifier::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateSignalDispatcher(const ActionArgs& args)
{
    return SignalDispatcher::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateMultiComponentListener(const ActionArgs& args)
{
    return MultiComponentListener::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateExpression(const ActionArgs& args)
{
    return Expression::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateFilePathFormatter(const ActionArgs& args)
{
    return FilePathFormatter::Create(args.node, args.name, args.shared);
}

// This Create returns an owning pointer. It is released because creators share one signature with
// a raw result, so from here on the caller holds the only reference to the object and must take it
// over.
ISmartComponentListener* CreateEnvelopeTabbedGroup(const ActionArgs& args)
{
    return EnvelopeTabbedGroup::Create(args.node, args.name, args.shared).release();
}

// Gives up ownership in the same way as the envelope tabbed group's creator.
ISmartComponentListener* CreateEnvelopePanelManager(const ActionArgs& args)
{
    return EnvelopePanelManager::Create(args.node, args.name, args.shared).release();
}

// The third creator that releases an owning pointer; dropping its result would leak the panel
// manager.
ISmartComponentListener* CreateMsegPanelManager(const ActionArgs& args)
{
    return MsegPanelManager::Create(args.node, args.name, args.shared).release();
}

// The class takes the preset manager by reference, so a null pointer has to be stopped before it
// is dereferenced. The exception names the action, which tells which node of a panel asked for it.
ISmartComponentListener* CreateLocalPresetManager(const ActionArgs& args)
{
    if (args.presetManager == nullptr)
        throw Ondrel::CException("Local Preset Manager : " + args.name + " needs the plug-in's preset manager.",
                                 __FILE__, __LINE__);
    return LocalPresetManager::Create(args.node, args.name, *args.presetManager, args.shared);
}

// Makes the same demand as the local preset manager. The test stands before Create, so no
// half-built action exists when it throws.
ISmartComponentListener* CreateTutorialAction(const ActionArgs& args)
{
    if (args.presetManager == nullptr)
        throw Ondrel::CException("Tutorial : " + args.name + " needs the plug-in's preset manager.", __FILE__,
                                 __LINE__);
    return Tutorials::TutorialAction::Create(args.node, args.name, *args.presetManager, args.shared);
}

ISmartComponentListener* CreateModulationManager(const ActionArgs& args)
{
    return ModulationManager::Create(args.node, args.name, args.shared);
}

// Gets no preset manager despite its name; its row accordingly says kNone.
ISmartComponentListener* CreateMiniPresetManager(const ActionArgs& args)
{
    return MiniPresetManager::Create(args.node, args.name, args.shared);
}

// Passes the preset manager on as a pointer and without a test. Its row says kPresets like those
// of the classes that insist on one, so that mark alone does not mean a null pointer is refused
// here.
ISmartComponentListener* CreateGroupVoiceManager(const ActionArgs& args)
{
    return GroupVoiceManager::Create(args.node, args.name, args.presetManager, args.shared);
}

// Its row carries the follow-up kActionsList, shared with the animated layout.
ISmartComponentListener* CreateLayout(const ActionArgs& args)
{
    return Layout::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateUnisonPolyConstrainer(const ActionArgs& args)
{
    return UnisonPolyConstrainer::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateParamBlockSelector(const ActionArgs& args)
{
    return ParamBlockSelector::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateParamCopier(const ActionArgs& args)
{
    return ParamCopier::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateParamBlockModifier(const ActionArgs& args)
{
    return ParamBlockModifier::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateABComparison(const ActionArgs& args)
{
    return ABComparison::Create(args.node, args.name, args.shared);
}

// Also hands over args.component, one of two creators to do so; the row announces it with
// kComponent.
ISmartComponentListener* CreateAnimation(const ActionArgs& args)
{
    return Animation::Create(args.node, args.name, args.component, args.shared);
}

ISmartComponentListener* CreateComponentFlasher(const ActionArgs& args)
{
    return ComponentFlasher::Create(args.node, args.name, args.shared);
}

// Builds the controlled class directly. Unlike the other two tabbed group rows, this one has a
// single creator, and its controlled field stays null.
ISmartComponentListener* CreateSlidingTabbedGroup(const ActionArgs& args)
{
    return SlidingTabbedGroupControlled::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateAnimatedLayout(const ActionArgs& args)
{
    return AnimatedLayout::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateComponentAnimator(const ActionArgs& args)
{
    return ComponentAnimator::Create(args.node, args.name, args.shared);
}

// A class and row separate from the component animator's: "ms-component-animator" and
// "component-animator" are distinct tags with distinct hashes.
ISmartComponentListener* CreateMultipleStepComponentAnimator(const ActionArgs& args)
{
    return MultipleStepComponentAnimator::Create(args.node, args.name, args.shared);
}

// Like the animation's creator, this one needs args.component filled in as well as the node and
// the name.
ISmartComponentListener* CreateKnobMover(const ActionArgs& args)
{
    return KnobMover::Create(args.node, args.name, args.component, args.shared);
}

// Gives the preset manager as a reference or throws. The message starts with the class name from
// the row in use, so one helper serves several creators: an action "main" in the "view_linked" row
// reports "ViewLinked : main needs the plug-in's preset manager."
Ondrel::IPresetManager& RequirePresets(const ActionArgs& args)
{
    if (args.presetManager == nullptr)
        throw Ondrel::CException(args.row.className + std::string(" : ") + args.name +
                                     " needs the plug-in's preset manager.",
                                 __FILE__, __LINE__);
    return *args.presetManager;
}

// RequirePresets runs while the arguments are being prepared, so with no preset manager Create is
// not entered at all.
ISmartComponentListener* CreateViewLinked(const ActionArgs& args)
{
    return ViewLinked::Create(args.node, args.name, RequirePresets(args), args.shared);
}

// Has a row and tag of its own, "view_linked_controlled". It is not the controlled creator of the
// "view_linked" row, whose second field is null.
ISmartComponentListener* CreateViewLinkedControlled(const ActionArgs& args)
{
    return ViewLinkedControlled::Create(args.node, args.name, RequirePresets(args), args.shared);
}

// The group itself needs no preset manager, unlike the two linked views above.
ISmartComponentListener* CreateViewLinkedGroup(const ActionArgs& args)
{
    return ViewLinkedGroup::Create(args.node, args.name, args.shared);
}

// The tag of this class, "linkedcompparamdispatcher", shortens the class name, so neither can be
// derived from the other; the row is what ties them together.
ISmartComponentListener* CreateLinkedComponentParamDispatcher(const ActionArgs& args)
{
    return LinkedComponentParamDispatcher::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateFunctionGenerator(const ActionArgs& args)
{
    return FunctionGenerator::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateDataDispatcher(const ActionArgs& args)
{
    return DataDispatcher::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateExclusiveComboboxValue(const ActionArgs& args)
{
    return ExclusiveComboboxValue::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateCopySelector(const ActionArgs& args)
{
    return CopySelector::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateGroupDispatcher(const ActionArgs& args)
{
    return GroupDispatcher::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateMouseDispatcher(const ActionArgs& args)
{
    return MouseDispatcher::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateMouseBoundsScroll(const ActionArgs& args)
{
    return MouseBoundsScroll::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateMultiEnvAutoZoom(const ActionArgs& args)
{
    return MultiEnvAutoZoom::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateClickAndDragSelector(const ActionArgs& args)
{
    return ClickAndDragSelector::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreatePositionner(const ActionArgs& args)
{
    return Positionner::Create(args.node, args.name, args.shared);
}

ISmartComponentListener* CreateRelativePositionner(const ActionArgs& args)
{
    return RelativePositionner::Create(args.node, args.name, args.shared);
}

// Short names that keep the table's columns readable. kNone belongs to the argument column.
constexpr ActionArgument kNone = ActionArgument::kNone;
constexpr ActionArgument kPresets = ActionArgument::kPresetManager;
constexpr ActionArgument kComponent = ActionArgument::kComponent;
// The follow-up column needs its own word for none, because the two enums are different types and
// kNone is already taken.
constexpr ActionFollowUp kNothing = ActionFollowUp::kNone;

// Every row builds its own class.
constexpr ActionRow Row(const char* tag, const char* className, ActionArgument argument, ActionFollowUp followUp,
                        ActionCreator creator, ActionCreator controlled = nullptr)
{
    // The hash is computed from the same literal that is stored as the tag, so the two cannot
    // drift apart. The exact spelling counts: tags here mix dashes, underscores and joined words,
    // and "mouse-dispatcher" would not find "mouse_dispatcher". A row that leaves out the last
    // argument gets a null controlled creator, which has to be tested before it is called.
    return ActionRow{Hash(tag), tag, className, argument, followUp, creator, controlled};
}

// Panel files select these two rows by these hashes.
static_assert(Hash("exclusive_combobox") == 0x06d9affe9c8a3b35ull);
// The assertion hashes its own copy of the tag. It catches a change to Hash, but not a change to
// the spelling in the row below, so the two literals must be edited together.
static_assert(Hash("linkedcompparamdispatcher") == 0x56f3b0160d71efa3ull);
// Pinned in the same way: if Hash changes its result for this tag, the build stops instead of the
// lookup failing at run time.
static_assert(Hash("ms-component-animator") == 0x5605117d5c6dee2dull);

// The action classes by tag, each row with the creator of its class.
ActionRow gRows[] = {
    Row("abcomparison", "ABComparison", kNone, kNothing, &CreateABComparison),
    Row("animated-layout", "AnimatedLayout", kNone, ActionFollowUp::kActionsList, &CreateAnimatedLayout),
    Row("animation", "Animation", kComponent, kNothing, &CreateAnimation),
    Row("click_and_drag_selector", "ClickAndDragSelector", kNone, kNothing, &CreateClickAndDragSelector),
    Row("component-animator", "ComponentAnimator", kNone, kNothing, &CreateComponentAnimator),
    Row("component-flasher", "ComponentFlasher", kNone, kNothing, &CreateComponentFlasher),
    Row("copyselector", "CopySelector", kNone, kNothing, &CreateCopySelector),
    Row("data_dispatcher", "DataDispatcher", kNone, kNothing, &CreateDataDispatcher),
    Row("discrete_constant_converter", "DiscreteConstantConverter", kNone, ActionFollowUp::kDiscreteConverter,
        &CreateDiscreteConstantConverter),
    Row("discrete_param_converter", "DiscreteParamConverter", kNone, ActionFollowUp::kDiscreteConverter,
        &CreateDiscreteParamConverter),
    Row("discrete_signal_converter", "DiscreteSignalConverter", kNone, ActionFollowUp::kDiscreteConverter,
        &CreateDiscreteSignalConverter),
    Row("env_tabbed_group", "EnvelopeTabbedGroup", kNone, kNothing, &CreateEnvelopeTabbedGroup),
    Row("envelopepanelmanager", "EnvelopePanelManager", kNone, kNothing, &CreateEnvelopePanelManager),
    Row("expression", "Expression", kNone, kNothing, &CreateExpression),
    Row("file-path-formatter", "FilePathFormatter", kNone, kNothing, &CreateFilePathFormatter),
    Row("function-generator", "FunctionGenerator", kNone, kNothing, &CreateFunctionGenerator),
    Row("group_dispatcher", "GroupDispatcher", kNone, kNothing, &CreateGroupDispatcher),
    Row("groupvoicemanager", "GroupVoiceManager", kPresets, kNothing, &CreateGroupVoiceManager),
    Row("knob-mover", "KnobMover", kComponent, kNothing, &CreateKnobMover),
    Row("layout", "Layout", kNone, ActionFollowUp::kActionsList, &CreateLayout),
    Row("localpresetmanager", "LocalPresetManager", kPresets, kNothing, &CreateLocalPresetManager),
    Row("mini_preset_manager", "MiniPresetManager", kNone, kNothing, &CreateMiniPresetManager),
    Row("modulationmanager", "ModulationManager", kNone, kNothing, &CreateModulationManager),
    Row("mouse_dispatcher", "MouseDispatcher", kNone, kNothing, &CreateMouseDispatcher),
    Row("mouseboundsscroll", "MouseBoundsScroll", kNone, kNothing, &CreateMouseBoundsScroll),
    Row("msegpanelmanager", "MsegPanelManager", kNone, kNothing, &CreateMsegPanelManager),
    Row("multicomponentlistener", "MultiComponentListener", kNone, kNothing, &CreateMultiComponentListener),
    Row("multienvautozoom", "MultiEnvAutoZoom", kNone, kNothing, &CreateMultiEnvAutoZoom),
    Row("param_block_modifier", "ParamBlockModifier", kNone, kNothing, &CreateParamBlockModifier),
    Row("param_block_selector", "ParamBlockSelector", kNone, kNothing, &CreateParamBlockSelector),
    Row("param_changed_notifier", "ParamChangedNotifier", kNone, kNothing, &CreateParamChangedNotifier),
    Row("param_copier", "ParamCopier", kNone, kNothing, &CreateParamCopier),
    Row("positionner", "Positionner", kNone, kNothing, &CreatePositionner),
    Row("relative-positionner", "RelativePositionner", kNone, kNothing, &CreateRelativePositionner),
    Row("resizable_tabbed_group", "ResizableTabbedGroup", kNone, ActionFollowUp::kResizableTabbedGroup,
        &CreateResizableTabbedGroup, &CreateResizableTabbedGroupControlled),
    Row("signal_dispatcher", "SignalDispatcher", kNone, kNothing, &CreateSignalDispatcher),
    Row("sliding_tabbed_group", "SlidingTabbedGroupControlled", kNone, ActionFollowUp::kTabbedGroup,
        &CreateSlidingTabbedGroup),
    Row("tabbed_group", "TabbedGroup", kNone, ActionFollowUp::kTabbedGroup, &CreateTabbedGroup,
        &CreateTabbedGroupControlled),
    Row("tuto_action", "TutorialAction", kPresets, ActionFollowUp::kTutorial, &CreateTutorialAction),
    Row("unisonpolyconstrainer", "UnisonPolyConstrainer", kNone, kNothing, &CreateUnisonPolyConstrainer),
    Row("view_linked", "ViewLinked", kPresets, kNothing, &CreateViewLinked),
    Row("view_linked_controlled", "ViewLinkedControlled", kPresets, kNothing, &CreateViewLinkedControlled),
    Row("view_linked_group", "ViewLinkedGroup", kNone, kNothing, &CreateViewLinkedGroup),
    Row("exclusive_combobox", "ExclusiveComboboxValue", kNone, kNothing, &CreateExclusiveComboboxValue),
    Row("linkedcompparamdispatcher", "LinkedComponentParamDispatcher", kNone, kNothing,
        &CreateLinkedComponentParamDispatcher),
    Row("ms-component-animator", "MultipleStepComponentAnimator", kNone, kNothing,
        &CreateMultipleStepComponentAnimator),
};

// Walks the table from the top, so the order of rows has no effect on the result as long as the
// hashes differ; if two rows had the same hash, the first would win. An unknown hash gives null.
ActionRow* FindMutable(uint64_t hash)
{
    for (ActionRow& row : gRows)
        if (row.hash == hash)
            return &row;
    return nullptr;
}

} // namespace

// The read-only face of the lookup, null for an unknown hash. The pointer leads into the static
// array and stays valid for the whole run, but the creators seen through it change when one is
// exchanged.
const ActionRow* Find(uint64_t hash)
{
    return FindMutable(hash);
}

// A view of the live array, not a copy, in the order written above. That order is not alphabetical
// throughout, so it must not be searched as if it were sorted.
std::span<const ActionRow> Rows()
{
    return gRows;
}

namespace {

// Puts creator into one creator field of the hash's row; the previous one is returned.
ActionCreator Exchange(uint64_t hash, ActionCreator ActionRow::*field, ActionCreator creator)
{
    // An unknown hash stores nothing and returns null. An empty field returns null too: the first
    // controlled creator given to the "layout" row yields null although it was stored. A caller
    // who must tell the two apart has to call Find first.
    ActionRow* row = FindMutable(hash);
    return row == nullptr ? nullptr : std::exchange(row->*field, creator);
}

} // namespace

// Returns the creator that was in place, so a caller can put it back later with a second call.
// Replacing it leaves the row's tag, argument and follow-up as they were, and the new creator has
// to suit them.
ActionCreator SetCreator(uint64_t hash, ActionCreator creator)
{
    return Exchange(hash, &ActionRow::creator, creator);
}

// Does the same for the second creator field. It can give a controlled creator to a row that had
// none, and passing null takes one away again.
ActionCreator SetControlledCreator(uint64_t hash, ActionCreator creator)
{
    return Exchange(hash, &ActionRow::controlledCreator, creator);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::ActionTable
