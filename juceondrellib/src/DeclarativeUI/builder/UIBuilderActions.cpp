// The actions node: actions created by tag and registered by title, nested
// actions nodes, and the "connect" and "multi_connect" connections.
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "DeclarativeUI/signals/ActionTable.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Utils/XMLConnectors.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "actions/tabbed/ResizableTabbedGroupBase.h"

#include <rapidxml/rapidxml.hpp>

#include <chrono>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Turns the children of an actions node into live action objects and signal connections. The tag
// decides the route: nested actions nodes recurse, connection nodes wire signals to slots, and
// other tags usually lead through ActionTable to a creator. New actions are listed by title in
// mShared.mActions and owned by mOwnedActions. Wildcard targets and multi_connect sources are
// looked up in the shared tables at that moment, so node order matters: an action created further
// down is not seen yet. Errors leave as exceptions.
constexpr uint64_t kAccessibilityLayerHash = ActionTable::Hash("accessibilitylayer");

// A required attribute with the string constants substituted.
std::string RequiredText(const SShared& shared, const rapidxml::xml_node<char>& node, const char* name)
{
    const auto* attribute = node.first_attribute(name);
    // Has to run before the value is read, since the next line dereferences the attribute.
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    // The length is passed along because rapidxml does not guarantee a terminated value in every
    // parse mode.
    return shared.ReplaceConstants({attribute->value(), attribute->value_size()});
}

// An optional boolean ("0", "false", "1", "true" or a numeric constant's name).
bool OptionalBool(const SShared& shared, const rapidxml::xml_node<char>& node, const char* name, bool defaultValue)
{
    // An absent attribute gives the default; one that is present is always parsed, even if it
    // spells out the default.
    const auto* attribute = node.first_attribute(name);
    return attribute == nullptr ? defaultValue : XMLUtils::ReadBoolAttribute(attribute, XMLUtils::TagOf(&node), shared);
}

int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The prefix is empty for connect and names the node kind for multi_connect, so both share one
// wording.
std::string ConnectError(const char* prefix, const std::string& signal, const std::string& source,
                         const std::string& slot, const std::string& destination)
{
    return std::string(prefix) + "Cannot connect signal " + signal + " from component  (" + source + ") to slot " +
           slot + " for component (" + destination + ")";
}

} // namespace

// Exact, case-sensitive match. Builders with a non-zero slot index use it to drop connections
// whose source is one of these names instead of reporting them as errors.
bool IsMainViewOnlyComponent(std::string_view name)
{
    return name == "Tutorial" || name == "ProjectSavePopup" || name == "Toolbar_Preset_Lib" ||
           name == "Smart_preset_browser" || name == "Toolbar_MidiConfig_AssignOn";
}

// Returns whether the connector accepted the pair of names. It does not throw on a refusal itself;
// the callers turn false into an exception carrying ConnectError's text.
bool UIBuilder::ConnectNamed(Signals& source, Slots& destination, const std::string& signal, const std::string& slot)
{
    return SignalConnector(source, destination).Connect(signal, slot);
}

// The result is true whenever the call returns: a child that fails throws, and the exception
// passes through here to the caller. The const_cast is needed because the child builders take
// mutable nodes.
bool UIBuilder::BuildActionsNode(const void* node)
{
    mActionsNodeList.clear();
    auto* actions = static_cast<rapidxml::xml_node<char>*>(const_cast<void*>(node));
    UIBuilderUtils::ForEachChildNode(
        actions, mShared, {}, [this](rapidxml::xml_node<char>* child) { BuildActionsChild(*child); },
        UIBuilderUtils::kNumericLoopValues);
    return true;
}

void UIBuilder::BuildActionsChild(rapidxml::xml_node<char>& child)
{
    std::string tag(XMLUtils::TagOf(&child));
    if (tag == "actions") {
        // Returns before the clock below is read, so nested children are timed under their own
        // tags and not a second time under "actions".
        BuildActionsNode(&child);
        return;
    }
    // Recorded before the tag can be rewritten below, so the used-component list holds the tag as
    // the document spells it.
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(tag);
    const int64_t start = NowMicroseconds();
    // In slots of this one instrument the sliding group is built as a plain tabbed group. The
    // creator lookup, the log line and the timing entry all see the replaced tag.
    if (mShared.mSlotIndex != 0 && mInstrumentName == "Ivorine V" && tag == "sliding_tabbed_group")
        tag = "tabbed_group";
    if (tag == "connect") {
        BuildConnectNode(child);
    } else if (tag == "multi_connect") {
        BuildMultiConnectNode(child);
    } else {
        // Every tag that reaches this branch needs a title, since it becomes the lookup key. The
        // connection nodes above have none to give.
        const std::string name = RequiredText(mShared, child, "title");
        OLOG("gui", CLog::kNotice, "[XML] Add actions ", tag, " (", name, ")");
        const uint64_t hash = ActionTable::Hash(tag);
        // Accessibility layers are handed to their manager and never enter mActions, so they
        // cannot be found there by title. RunAfterLoadPhases has the manager build them once
        // components and actions exist.
        if (hash == kAccessibilityLayerHash) {
            mAccessibilityLayers->LoadAttributes(&child, name, mShared, {}, 0);
            return;
        }
        // Null means that no creator produced an object for the tag; it must be caught before
        // RegisterAction stores the pointer.
        std::unique_ptr<ISmartComponentListener> action = CreateAction(child, tag, hash, name);
        if (!action)
            throw Ondrel::CException("Actions - Node not existing " + tag + " title = " + name, __FILE__, __LINE__);
        RegisterAction(std::move(action), name);
    }
    // Times add up per tag in microseconds, starting from zero on the first use. Two connect nodes
    // of 300 and 500 give "connect" 800.
    mActionBuildTimes[tag] += static_cast<int>(NowMicroseconds() - start);
}

// Looks the tag's hash up in ActionTable, lets the row choose creator and arguments, then does the
// row's follow-up work. Tags without a row go to CreateCustomAction. The caller owns the result
// and has yet to register it, so follow-ups run while the title is not in mActions.
std::unique_ptr<ISmartComponentListener> UIBuilder::CreateAction(rapidxml::xml_node<char>& node,
                                                                 const std::string& tag, uint64_t hash,
                                                                 const std::string& name)
{
    const ActionRow* row = ActionTable::Find(hash);
    if (row == nullptr)
        return std::unique_ptr<ISmartComponentListener>(CreateCustomAction(&node, name));
    // Converters leave before the row's creator is considered. The flag tells the
    // discrete_param_converter tag from other tags that share this follow-up.
    if (row->followUp == ActionFollowUp::kDiscreteConverter)
        return std::unique_ptr<ISmartComponentListener>(
            CreateDiscreteConverter(&node, name, tag == "discrete_param_converter"));

    ActionArgs args{&node, name, mShared, *row};
    if (row->argument == ActionArgument::kPresetManager)
        args.presetManager = mPresetManager;
    else if (row->argument == ActionArgument::kComponent)
        args.component = GetComponentFromAttribute(node.first_attribute("component"), "component", tag, true);
    const rapidxml::xml_node<char>* defaultChild = node.first_node("default");
    // The controlled creator needs all three: a row that offers one, a default child, and a param
    // attribute on that child. A default child without param still gets the ordinary creator.
    const bool controlled = row->controlledCreator != nullptr && defaultChild != nullptr &&
                            defaultChild->first_attribute("param") != nullptr;
    std::unique_ptr<ISmartComponentListener> action((controlled ? row->controlledCreator : row->creator)(args));
    // The follow-ups below use the pointer, so a null one must leave first.
    if (!action)
        return action;

    switch (row->followUp) {
    case ActionFollowUp::kActionsList:
        // Stores a plain pointer; ownership goes back to the caller. Moving the unique_ptr later
        // does not change the object's address.
        mActionsNodeList.push_back(action.get());
        break;
    case ActionFollowUp::kResizableTabbedGroup:
        // The base component is read first, then the case falls through so that resizable groups
        // get their tabs built like other groups.
        if (auto* resizable = dynamic_cast<ResizableTabbedGroupBase*>(action.get()))
            resizable->ReadBaseComponent(&node, mShared);
        [[fallthrough]];
    case ActionFollowUp::kTabbedGroup:
        BuildTabbedGroupActions(action.get(), &node, name);
        break;
    case ActionFollowUp::kTutorial:
        mTutorialAction = action.get();
        break;
    default:
        break;
    }
    return action;
}

void UIBuilder::RegisterAction(std::unique_ptr<ISmartComponentListener> action, const std::string& name)
{
    // Refused names delete the new action (and so end the connections it made).
    if (mShared.mComponents.find(name) != mShared.mComponents.end())
        throw Ondrel::CException("Name already used for component " + name + ".", __FILE__, __LINE__);
    // emplace leaves an existing entry untouched, so a duplicate title cannot replace the earlier
    // action. The table holds a plain pointer, while mOwnedActions below takes the ownership.
    if (!mShared.mActions.emplace(name, action.get()).second)
        throw Ondrel::CException("ComponentListener " + name + " already found.", __FILE__, __LINE__);
    mOwnedActions.push_back(std::move(action));
}

void UIBuilder::BuildConnectNode(rapidxml::xml_node<char>& node)
{
    // Tested before the source lookup, so a slot may carry a connection from a main-view component
    // it does not have. The src value is compared as written, before constants are substituted.
    if (mShared.mSlotIndex != 0) {
        const auto* source = node.first_attribute("src");
        if (source != nullptr && IsMainViewOnlyComponent({source->value(), source->value_size()}))
            return;
    }
    std::string signal;
    std::string source;
    Signals* signals = XMLUtils::FindConnectorSource(mShared, &node, signal, source);
    const std::string slot = RequiredText(mShared, node, "slot");
    const std::string destination = RequiredText(mShared, node, "dest");
    const bool subname = OptionalBool(mShared, node, "subname", false);
    if (signals == nullptr)
        throw Ondrel::CException("connect: no signal and no src for slot " + slot + " of component (" + destination +
                                     ")",
                                 __FILE__, __LINE__);

    // One exact name is the strict case: the slot must accept the connection or the build throws.
    // "*" takes the wide path whatever subname says.
    if (destination != "*" && !subname) {
        if (!ConnectNamed(*signals, mShared.GetSlots(destination), signal, slot))
            throw Ondrel::CException(ConnectError("", signal, source, slot, destination), __FILE__, __LINE__);
        return;
    }
    // With subname set, any name containing the text matches: "knob" takes in both "knob_1" and
    // "big_knob".
    const auto matches = [&destination](const std::string& name) {
        return destination == "*" || name.find(destination) != std::string::npos;
    };
    // A matching component that refuses the slot is an error, whereas actions in the next loop are
    // first asked with HasSlot and passed over if they lack it.
    for (const auto& [name, component] : mShared.mComponents)
        if (matches(name) && !ConnectNamed(*signals, *component, signal, slot))
            throw Ondrel::CException(ConnectError("", signal, source, slot, name), __FILE__, __LINE__);
    for (const auto& [name, action] : mShared.mActions) {
        auto* slots = dynamic_cast<Slots*>(action);
        if (slots != nullptr && slots->HasSlot(slot) && matches(name))
            SignalConnector(*signals, *slots).Connect(signal, slot);
    }
}

// Connects one signal to one slot for the cross product of src and dest children. Sources A, B
// with destinations A, B give four connections, or just A-B and B-A when self_connection is false.
void UIBuilder::BuildMultiConnectNode(rapidxml::xml_node<char>& node)
{
    const std::string signal = RequiredText(mShared, node, "signal");
    const std::string slot = RequiredText(mShared, node, "slot");
    const bool selfConnection = OptionalBool(mShared, node, "self_connection", true);
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    for (auto* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        // Comments and text between the elements are skipped; an element other than src or dest
        // throws.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view tag = XMLUtils::TagOf(child);
        const auto* name = child->first_attribute("name");
        if ((tag != "src" && tag != "dest") || name == nullptr)
            throw Ondrel::CException("[multi_connect] Unknown node " + std::string(tag) + ", or missing name attribute",
                                     __FILE__, __LINE__);
        (tag == "src" ? sources : destinations).push_back(mShared.ReplaceConstants({name->value(), name->value_size()}));
    }
    if (sources.empty() || destinations.empty())
        throw Ondrel::CException("[multi_connect] Missing sources or destinations", __FILE__, __LINE__);

    for (const std::string& source : sources) {
        for (const std::string& destination : destinations) {
            if (!selfConnection && source == destination)
                continue;
            Signals* signals = nullptr;
            // Components win over actions of the same name. An action that is not a Signals gives
            // null from the cast and is reported like an unknown name.
            if (const auto component = mShared.mComponents.find(source); component != mShared.mComponents.end())
                signals = component->second;
            else if (const auto action = mShared.mActions.find(source); action != mShared.mActions.end())
                signals = dynamic_cast<Signals*>(action->second);
            // Stands before the null check so that a main-view source absent from a slot does not
            // raise the error below.
            if (mShared.mSlotIndex != 0 && IsMainViewOnlyComponent(source))
                return;
            if (signals == nullptr)
                throw Ondrel::CException("[multi_connect] Connector src (" + source +
                                             ") not found on component or listener",
                                         __FILE__, __LINE__);
            if (!ConnectNamed(*signals, mShared.GetSlots(destination), signal, slot))
                throw Ondrel::CException(ConnectError("[multi_connect] ", signal, source, slot, destination), __FILE__,
                                         __LINE__);
        }
    }
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
