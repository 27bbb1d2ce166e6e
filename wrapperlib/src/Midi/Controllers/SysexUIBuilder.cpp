/*
 * Turns an XML description of a controller screen into a tree of components and the actions that
 * link them. The text is loaded and parsed, then Build handles constants, components and actions
 * in that order, since each stage looks up names defined by the one before. Everything built is
 * recorded in mShared, and the last step tells components and then actions that loading is
 * complete. Helpers report errors by throwing, and the two entry points turn exceptions into a log
 * entry and a false result.
 */
#include "Midi/Controllers/SysexUIBuilder.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/Clavero3/CV3SysexButton.h"
#include "Midi/Controllers/Clavero3/CV3SysexButtonControlled.h"
#include "Midi/Controllers/Clavero3/Screens/CV3BackButton.h"
#include "Midi/Controllers/Clavero3/Screens/CV3BrowseFiltersScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3BrowsePresetsScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3EditPresetScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3KeyboardSettingsScreen.h"
#include "Midi/Controllers/Clavero3/Screens/CV3MoreMenu.h"
#include "Midi/Controllers/Clavero3/Screens/CV3PlaylistView.h"
#include "Midi/Controllers/Clavero3/Screens/CV3Popup.h"
#include "Midi/Controllers/Clavero3/Screens/CV3Screen2L.h"
#include "Midi/Controllers/ISysexAction.h"
#include "Midi/Controllers/SysexChildWalk.h"
#include "Midi/Controllers/SysexComponent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/Controllers/SysexTabGroup.h"
#include "Utils/XMLConnectors.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {

using Node = rapidxml::xml_node<char>;

// A file is hostile input: loops inside loops could otherwise make millions of components.
constexpr std::size_t kMaxComponents = 4096;

std::string TagOf(const Node& node)
{
    return {node.name(), node.name_size()};
}

// The type test matters because a search by name can also meet nodes that are not elements. The
// result is null when there is no match.
const Node* FirstChild(const Node& node, const char* name)
{
    for (const Node* child = node.first_node(name); child != nullptr; child = child->next_sibling(name))
        if (child->type() == rapidxml::node_element)
            return child;
    return nullptr;
}

// Returns the text exactly as written, without replacing constants, and throws when the attribute
// is missing. The length is passed explicitly, so the result does not depend on a terminating
// zero.
std::string LiteralAttribute(const Node& node, const char* name)
{
    const auto* attribute = node.first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, TagOf(node).c_str());
    return {attribute->value(), attribute->value_size()};
}

// An absent attribute counts as false. Callers that must tell absent from false have to test for
// the attribute themselves, as is done for hide.
bool ReadFlag(const Node& node, const char* name, const SysexShared& shared)
{
    const auto* attribute = node.first_attribute(name);
    if (attribute == nullptr)
        return false;
    return XMLUtils::ResolveConstantReference(std::string_view(attribute->value(), attribute->value_size()), name,
                                              TagOf(node), shared.mNumericConstants);
}

[[noreturn]] void Fail(const std::string& message)
{
    throw Ondrel::CException(message, __FILE__, __LINE__);
}

} // namespace

bool SysexUIBuilder::BuildSysexBrowserFromFile(const std::string& path)
{
    std::string text;
    try {
        // The error_code overload does not throw for a missing file. The size test is then skipped
        // and the read below is left to report the problem.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // Checked before reading, so that an oversized file is never loaded into memory. A file of
        // exactly kMaxFileBytes is accepted.
        if (!error && size > kMaxFileBytes) {
            OLOG("controllers", CLog::kError, ": [SYXML] File error: ", path, " is larger than ", kMaxFileBytes,
                 " bytes");
            return false;
        }
        text = xml_tools::ReadFileToBuffer(path);
    } catch (const std::exception& error) {
        OLOG("controllers", CLog::kError, ": [SYXML] File error: ", error.what());
        return false;
    } catch (...) {
        OLOG("controllers", CLog::kError, ": [SYXML] Unknown error");
        return false;
    }
    return BuildSysexBrowserFromXML(std::move(text), path);
}

// Returns true only when the whole build succeeded. After a failure midway, the components and
// actions made so far stay in mShared, as nothing here rolls them back.
bool SysexUIBuilder::BuildSysexBrowserFromXML(std::string text, const std::string& path)
{
    try {
        // Drops a UTF-8 byte order mark. For a text shorter than three bytes compare uses what
        // there is and finds no match, so short and empty texts are left as they are.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        // Nodes point into this document, so it has to outlive Build. Code called from there must
        // copy any name or value it wants to keep.
        std::unique_ptr<xml_tools::XmlDocument> document;
        if (!text.empty())
            document = std::make_unique<xml_tools::XmlDocument>(std::move(text), false, path);
        // An empty text creates no document and ends in the same error as a missing rootnode.
        const Node* root = document ? document->Document().first_node("rootnode") : nullptr;
        if (root == nullptr) {
            OLOG("controllers", CLog::kError, " Error on opening XML document ", path);
            return false;
        }
        Build(*root);
        return true;
    } catch (const std::exception& error) {
        OLOG("controllers", CLog::kError, ": [SYXML] Error on parse file ", path, " : ", error.what());
    } catch (...) {
        OLOG("controllers", CLog::kError, ": [SYXML] Error on parse file ", path);
    }
    return false;
}

// The constants and actions nodes are optional, but syxcomponents is required. Only the first
// element of each name is used.
void SysexUIBuilder::Build(const Node& rootNode)
{
    BuildConstantsNode(FirstChild(rootNode, "constants"));
    const Node* components = FirstChild(rootNode, "syxcomponents");
    if (components == nullptr)
        Fail("Node (syxcomponents) required not defined ");
    ReadComponentAttributes(*components, mShared.mRoot, mShared);
    // The top-level components are attached to mRoot, whose own attributes were read from the
    // syxcomponents element just before.
    XMLUtils::ForEachChild(components, mShared,
                           [this](Node* child) { BuildSysexComponentsNode(*child, mShared.mRoot, 0); });
    if (const Node* actions = FirstChild(rootNode, "actions"))
        XMLUtils::ForEachChild(actions, mShared, [this](Node* child) { BuildActionsNode(*child); });
    CallOnAllLoaded();
}

void SysexUIBuilder::BuildConstantsNode(const Node* node)
{
    // Defined before the file's own constants, and even when there is no constants node, so that
    // expressions can refer to it.
    XMLUtils::AddDoubleConstant(mShared, "IS_POLYVANE", false, 0.0);
    if (node == nullptr)
        return;
    // Constants are added in document order, so an expression can use those above it. This is a
    // plain loop: for and if elements are not unrolled here.
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            BuildConstant(*child);
}

// The name is taken literally, while the value is evaluated, parsed as a colour or has its
// constants replaced, depending on the tag. A tag of another kind adds nothing but still needs a
// name.
void SysexUIBuilder::BuildConstant(const Node& node)
{
    const std::string tag = TagOf(node);
    if (tag == "xmlfile")
        Fail("[SYXML] No support for xmlfile in constants node.");
    const std::string name = LiteralAttribute(node, "name");
    const bool ignoreExisting = ReadFlag(node, "ignore-if-exists", mShared);
    if (tag == "double") {
        const double value = ArithmeticExpression(LiteralAttribute(node, "value")).Evaluate(mShared.mNumericConstants);
        // No finite double is greater than DBL_MAX, so this catches a result that overflowed to
        // positive infinity.
        if (value > DBL_MAX)
            XMLUtils::ThrowAttributeOutOfRange(": ", "value", true, std::to_string(value), std::to_string(DBL_MAX));
        XMLUtils::AddDoubleConstant(mShared, name, ignoreExisting, value);
    } else if (tag == "color") {
        XMLUtils::AddColourConstant(
            mShared, name, JuceOndrelLib::AColour::ColourFromString(mShared, LiteralAttribute(node, "value")),
            ignoreExisting);
    } else if (tag == "string") {
        XMLUtils::AddStringConstant(mShared, name, mShared.ReplaceConstants(LiteralAttribute(node, "value")),
                                    ignoreExisting);
    }
}

// An attribute that is absent leaves the component's value alone. For a component that is not
// loaded yet, the setters store the value without drawing it or sending signals.
void SysexUIBuilder::ReadComponentAttributes(const Node& node, SysexComponent& component, SysexShared& shared)
{
    if (node.first_attribute("text") != nullptr)
        component.SetText(XMLUtils::GetRequiredAttributeString(shared, "text", &node));
    if (const auto* colour = node.first_attribute("color"))
        component.SetColourValue(JuceOndrelLib::AColour::GetColourFromAttribute(colour, shared).getARGB());
    // ReadFlag gives false for an absent hide, so without this test every such component would get
    // SetShown(true), undoing a hidden state set by its constructor.
    if (node.first_attribute("hide") != nullptr)
        component.SetShown(!ReadFlag(node, "hide", shared));
}

// Builds one component and then its children by recursion. The component is attached to its parent
// and given its attributes before the children exist, and it is marked loaded only after the whole
// subtree is complete.
void SysexUIBuilder::BuildSysexComponentsNode(Node& node, SysexComponent& parent, int level)
{
    const std::string name = XMLUtils::GetRequiredAttributeString(mShared, "title", &node);
    // The map holds one entry per registered component, so number 4096 is still built and the next
    // one fails. The test comes before creation to avoid building a component that would be
    // refused.
    if (mShared.mComponents.size() >= kMaxComponents)
        Fail("[SYXML] Too many components (at most " + std::to_string(kMaxComponents) + ")");
    std::unique_ptr<SysexComponent> created = CreateComponent(node, name, level);
    // The reference is taken before the move: ownership goes to the parent, but the object stays
    // at the same address.
    SysexComponent& component = *created;
    parent.AddChild(std::move(created));
    ReadComponentAttributes(node, component, mShared);
    ReadTagAttributes(node, component);
    // Names are unique across the whole screen and not just among siblings. A for loop whose
    // iterations produce the same title fails here on the second one.
    if (mShared.mComponents.count(name) != 0)
        Fail("[SYXML] Component " + name + " already found.");
    // Registered before the children are built, so that a child with the same name as its parent
    // is detected, and so that ancestors count towards the component limit.
    mShared.mComponents[name] = &component;
    mShared.mSignals[name] = &component;
    mShared.mSlots[name] = &component;
    XMLUtils::ForEachChild(&node, mShared,
                           [this, &component, level](Node* child) { BuildSysexComponentsNode(*child, component, level + 1); });
    // Children reach this point before their parent. From here on, changes to the component can
    // draw and send signals.
    component.SetLoaded();
}

// Maps a tag to its class. The hash selects the case, and the string comparison confirms it,
// because an unknown tag may have the same hash as a known one. Such a tag breaks out of the
// switch and fails like any other unknown tag.
std::unique_ptr<SysexComponent> SysexUIBuilder::CreateComponent(const Node& node, const std::string& name,
                                                                int /*level*/)
{
    const std::string tag = TagOf(node);
    switch (TagHash(tag)) {
    case TagHash("syxcomponent"):
        if (tag == "syxcomponent")
            return std::make_unique<SysexComponent>(name);
        break;
    case TagHash("cv3_browser"):
        if (tag == "cv3_browser")
            return std::make_unique<CV3Browser>(name, mShared.mManager);
        break;
    case TagHash("cv3_button"):
        if (tag == "cv3_button")
            return std::make_unique<CV3SysexButton>(name);
        break;
    case TagHash("cv3_buttoncontrolled"):
        if (tag == "cv3_buttoncontrolled")
            return CV3SysexButtonControlled::Create(node, name, mShared);
        break;
    case TagHash("cv3_back_button"):
        if (tag == "cv3_back_button")
            return std::make_unique<CV3BackButton>(name);
        break;
    case TagHash("cv3_browse_presets"):
        if (tag == "cv3_browse_presets")
            return CV3BrowsePresetsScreen::Create(node, name, mShared, mShared.mManager);
        break;
    case TagHash("cv3_browse_filters"):
        if (tag == "cv3_browse_filters")
            return std::make_unique<CV3BrowseFiltersScreen>(name, mShared.mManager);
        break;
    case TagHash("cv3_keyboard_settings"):
        if (tag == "cv3_keyboard_settings")
            return std::make_unique<CV3KeyboardSettingsScreen>(name, mShared.mManager);
        break;
    case TagHash("cv3_edit_preset"):
        if (tag == "cv3_edit_preset")
            return std::make_unique<CV3EditPresetScreen>(name, mShared.mManager);
        break;
    case TagHash("cv3_popup"):
        if (tag == "cv3_popup")
            return std::make_unique<CV3Popup>(name, mShared.mManager);
        break;
    case TagHash("cv3_playlist_view"):
        if (tag == "cv3_playlist_view")
            return std::make_unique<CV3PlaylistView>(name, mShared.mManager);
        break;
    case TagHash("cv3_more_menu"):
        if (tag == "cv3_more_menu")
            return std::make_unique<CV3MoreMenu>(name, mShared.mManager, false);
        break;
    case TagHash("cv3_screen2l"):
        if (tag == "cv3_screen2l")
            return std::make_unique<CV3Screen2L>(name, mShared.mManager);
        break;
    default:
        break;
    }
    // Fail never returns, which is why no return statement follows.
    Fail("[SYXML] Cannot create component with tag " + tag + ": tag not recognized");
}

void SysexUIBuilder::ReadTagAttributes(const Node& node, SysexComponent& component)
{
    // After the common attributes, so that a button's active text and colour default to them.
    if (auto* button = dynamic_cast<SysexButton*>(&component)) {
        button->SetAttributes(node, mShared);
        // Applied after SetAttributes, so that a back button ends up monostable whatever its
        // attributes say.
        if (dynamic_cast<CV3BackButton*>(button) != nullptr)
            button->SetMonostable(true);
    } else if (auto* screen = dynamic_cast<CV3Screen2L*>(&component)) {
        screen->SetAttributes(node, mShared);
    }
}

// Nested actions elements only group their content and are walked by recursion. The other known
// tags are handed to their builder, and an unknown tag is an error, with its title read just for
// the message.
void SysexUIBuilder::BuildActionsNode(Node& node)
{
    const std::string tag = TagOf(node);
    switch (TagHash(tag)) {
    case TagHash("actions"):
        if (tag == "actions")
            return XMLUtils::ForEachChild(&node, mShared, [this](Node* child) { BuildActionsNode(*child); });
        break;
    case TagHash("connect"):
        if (tag == "connect")
            return BuildConnect(node);
        break;
    case TagHash("tab_group"):
        if (tag == "tab_group")
            return BuildTabGroup(node);
        break;
    case TagHash("multi_connect"):
        if (tag == "multi_connect")
            return BuildMultiConnect(node);
        break;
    default:
        break;
    }
    const std::string title = XMLUtils::GetRequiredAttributeString(mShared, "title", &node);
    Fail("[SYXML] Unsupported action " + tag + " title = " + title);
}

void SysexUIBuilder::BuildConnect(const Node& node)
{
    std::string signal, source, slot, destination;
    // Both lookups also fill in the names passed to them, which Connect and the error message
    // below use.
    JuceOndrelLib::DeclarativeUI::Signals* from = XMLUtils::FindConnectorSource(mShared, &node, signal, source);
    JuceOndrelLib::DeclarativeUI::Slots* to = XMLUtils::FindConnectorDestination(mShared, &node, slot, destination);
    // The null tests come first because the connector is built from dereferenced pointers.
    if (from == nullptr || to == nullptr ||
        !JuceOndrelLib::DeclarativeUI::SignalConnector(*from, *to).Connect(signal, slot))
        Fail("[SYXML] Cannot connect signal " + signal + " from component  (" + source + ") to slot " + slot +
             " for component (" + destination + ")");
}

// Connects one signal of every source to one slot of every destination. Connections made before a
// failing pair stay in place.
void SysexUIBuilder::BuildMultiConnect(const Node& node)
{
    const std::string signal = XMLUtils::GetRequiredAttributeString(mShared, "signal", &node);
    const std::string slot = XMLUtils::GetRequiredAttributeString(mShared, "slot", &node);
    std::vector<std::string> sources, destinations;
    // Children are read directly, without the unrolling walk, so a for or if element in here is
    // rejected like any other unknown tag.
    for (const Node* child = node.first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag = TagOf(*child);
        const bool named = child->first_attribute("name") != nullptr;
        if (named && (tag == "src" || tag == "dest"))
            (tag == "src" ? sources : destinations)
                .push_back(XMLUtils::GetRequiredAttributeString(mShared, "name", child));
        else
            Fail("[SYXML][multi_connect] Unknown node " + tag + ", or missing name attribute");
    }
    if (sources.empty() || destinations.empty())
        Fail("[SYXML][multi_connect] Missing sources or destinations");
    for (const std::string& source : sources)
        for (const std::string& destination : destinations) {
            // A component listed on both sides is not connected to itself. Sources A and B with
            // destinations B and C give A to B, A to C and B to C.
            if (source == destination)
                continue;
            JuceOndrelLib::DeclarativeUI::SignalConnector connector(mShared.GetSignals(source),
                                                                    mShared.GetSlots(destination));
            if (!connector.Connect(signal, slot))
                Fail("[SYXML][multi_connect] Cannot connect signal " + signal + " from component  (" + source +
                     ") to slot " + slot + " for component (" + destination + ")");
        }
}

// The group is handed to mShared only after its attributes were read. If that throws, the group is
// destroyed here, its button connections are closed, and no name refers to it.
void SysexUIBuilder::BuildTabGroup(const Node& node)
{
    auto group = std::make_unique<SysexTabGroup>(LiteralAttribute(node, "title"));
    group->SetAttributes(node, mShared);
    mShared.AddAction(std::move(group));
}

void SysexUIBuilder::CallOnAllLoaded()
{
    // Both loops run in name order, since the maps are sorted, and not in file order. Components
    // come first because an action such as a tab group shows and hides them in its own
    // OnAllLoaded.
    for (const auto& [name, component] : mShared.mComponents)
        component->OnAllLoaded(mShared);
    for (const auto& [name, action] : mShared.mActions)
        action->OnAllLoaded(mShared);
}

} // namespace Ondrel::WrapperLib
