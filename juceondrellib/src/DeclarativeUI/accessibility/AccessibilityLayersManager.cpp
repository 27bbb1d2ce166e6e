/*
 * Reads the declared layers into descriptions, turns the finished descriptions into linked
 * AccessibilityLayer objects, and keeps the table of shortcuts. LoadAttributes may run several
 * times: the descriptions are merged by name, so one layer can be declared in one place and nested
 * in another. BuildLayers comes after the last of these calls, since it creates the layers,
 * resolves their titles and hangs each under its parent. AddLayer goes round the descriptions and
 * links its layer at once. The manager owns the layers, while the action table holds bare pointers
 * to them, so UnregisterLayers must run before the manager is destroyed.
 */
#include "AccessibilityLayersManager.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "AccessibilityLayer.h"
#include "IAccessibleList.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Hostile files cannot make the reader recurse without end.
constexpr int kMaxLayerDepth = 64;

constexpr const char* kLayerTag = "accessibilitylayer";
constexpr const char* kComponentTag = "smartcomponent";

using Node = rapidxml::xml_node<char>;

// The name is read by its length, because rapidxml ends it with a zero only under some parse
// flags.
std::string TagOf(const Node& node)
{
    return {node.name(), node.name_size()};
}

// The cast matters: std::tolower is undefined for a negative char other than EOF.
char LowerCase(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

// Defined here and not in the header, where AccessibilityLayer is only forward declared: the
// unique_ptr map needs the full type to destroy its elements.
AccessibilityLayersManager::AccessibilityLayersManager() = default;

AccessibilityLayersManager::~AccessibilityLayersManager() = default;

void AccessibilityLayersManager::LoadAttributes(const void* node, const std::string& name, SShared& shared,
                                                const std::string& parentName, int position)
{
    LoadLayer(node, name, shared, parentName, position, 0);
}

void AccessibilityLayersManager::LoadLayer(const void* node, const std::string& name, SShared& shared,
                                           const std::string& parentName, int position, int depth)
{
    // The outermost node has depth 0, so 65 levels are read and the next one throws.
    if (depth > kMaxLayerDepth)
        throw Ondrel::CException("[AccessibilityLayersManager] The layer " + name + " is nested deeper than " +
                                     std::to_string(kMaxLayerDepth) + " layers",
                                 __FILE__, __LINE__);
    const Node* layerNode = static_cast<const Node*>(node);
    LayerDescription description{name, {}, parentName, position, false};
    if (const auto* keepFocus = layerNode->first_attribute("keep-focus"); keepFocus != nullptr)
        description.keepFocus = XMLUtils::ReadBoolAttribute(keepFocus, kLayerTag, shared);
    // Counts the nested layers alone. With a component, a layer, a component and a layer inside,
    // the two layers get positions 0 and 1.
    int nested = 0;
    for (const Node* child = layerNode->first_node(); child != nullptr; child = child->next_sibling()) {
        // Text and comments are nodes too in rapidxml; without this test they would reach the
        // unknown-node error below.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag = TagOf(*child);
        if (tag == kLayerTag) {
            const std::string title = XMLUtils::GetRequiredAttributeString(shared, "title", child);
            LoadLayer(child, title, shared, name, nested++, depth + 1);
        } else if (tag == kComponentTag) {
            LoadComponent(child, shared, description);
        } else {
            throw Ondrel::CException("[AccessibilityLayersManager] Unknown node " + tag + " ", __FILE__, __LINE__);
        }
    }
    // Stored last, so an error in a child node leaves this layer without a description, while
    // nested layers read before the error are already stored.
    StoreDescription(std::move(description));
}

// Records the title first, whether or not the component exists yet, since BuildLayers resolves
// titles again later. The texts, the shortcut and the list settings are applied only to a
// component already in the table.
void AccessibilityLayersManager::LoadComponent(const void* node, SShared& shared, LayerDescription& description)
{
    const Node* componentNode = static_cast<const Node*>(node);
    const std::string title = XMLUtils::GetRequiredAttributeString(shared, "title", componentNode);
    description.componentTitles.push_back(title);
    const auto found = shared.mComponents.find(title);
    if (found == shared.mComponents.end() || found->second == nullptr)
        return;
    SmartComponent& component = *found->second;
    const std::string accessibleName = XMLUtils::GetAttributeString(shared, "name", componentNode, nullptr, {});
    const std::string accessibleDescription =
        XMLUtils::GetAttributeString(shared, "description", componentNode, nullptr, {});
    std::string help = XMLUtils::GetAttributeString(shared, "help", componentNode, nullptr, {});
    // The shortcut is also put before the help text: "Ctrl+s" with the help "Saves" gives
    // "Shortcut: Ctrl+s . Saves". A shortcut already taken throws here, before the component gets
    // its texts.
    if (componentNode->first_attribute("shortcut") != nullptr) {
        const std::string shortcut = XMLUtils::GetAttributeString(shared, "shortcut", componentNode, nullptr, {});
        help = "Shortcut: " + shortcut + " . " + help;
        AddShortcut(shortcut, component);
    }
    component.SetAccessibilityInfo(accessibleName, accessibleDescription, help, false);
    // Only components that also implement IAccessibleList take the two settings below; for the
    // others the attributes are ignored.
    auto* list = dynamic_cast<IAccessibleList*>(&component);
    if (list == nullptr)
        return;
    // Both settings are touched only when their attribute is present, so a list keeps its own
    // values otherwise.
    if (const auto* arrows = componentNode->first_attribute("simplefilled-arrow-keys-navigation"); arrows != nullptr)
        list->SetArrowKeyNavigation(XMLUtils::ReadBoolAttribute(arrows, kComponentTag, shared));
    if (componentNode->first_attribute("simplefilled-accessibility-title-end") != nullptr)
        list->SetItemHelpSuffix(
            XMLUtils::GetAttributeString(shared, "simplefilled-accessibility-title-end", componentNode, nullptr, {}));
}

// Merges by name. The first declaration is stored whole. A later one with a parent changes just
// the parent and the position, and its own titles are dropped; a later one without a parent
// replaces the titles and can switch keepFocus on but not off. A layer declared at top level with
// titles A and B, then nested empty in another at position 2, ends with A and B at position 2.
void AccessibilityLayersManager::StoreDescription(LayerDescription description)
{
    const auto existing = mDescriptions.find(description.name);
    if (existing == mDescriptions.end()) {
        const std::string name = description.name;
        mDescriptions.emplace(name, std::move(description));
        return;
    }
    // One declaration gives the components, another (nested) the place.
    LayerDescription& stored = existing->second;
    if (!description.parentName.empty()) {
        stored.parentName = description.parentName;
        stored.position = description.position;
        return;
    }
    stored.componentTitles = std::move(description.componentTitles);
    stored.name = description.name;
    stored.keepFocus = stored.keepFocus || description.keepFocus;
}

// Walks up the declared parents. If A lies in B and B in A, the walk for A starts at B, reaches A
// and returns true. A name without a description ends the walk with false.
bool AccessibilityLayersManager::NestsInItself(const std::string& name, const std::string& parentName) const
{
    std::string current = parentName;
    // The step limit ends a walk caught in a loop that does not contain name. The name is then
    // still not empty, so a layer hanging below such a loop is reported as well.
    for (size_t step = 0; step <= mDescriptions.size() && !current.empty(); ++step) {
        if (current == name)
            return true;
        const auto parent = mDescriptions.find(current);
        if (parent == mDescriptions.end())
            return false;
        current = parent->second.parentName;
    }
    return !current.empty();
}

// Works in three passes: create all layers, resolve their components and find their parents, then
// sort and link the children. Creation must be finished first, because a parent can come later in
// name order than its child.
void AccessibilityLayersManager::BuildLayers(SShared& shared)
{
    for (const auto& [name, description] : mDescriptions) {
        // A layer without a parent is built only if it is the root; other top-level declarations
        // that were never nested stay descriptions.
        if (description.parentName.empty() && name != mRootLayerName)
            continue;
        auto layer = std::make_unique<AccessibilityLayer>(this, name, description);
        // Descriptions have unique names, so a clash comes from a layer already in mLayers, for
        // example one made by AddLayer.
        if (mLayers.count(name) != 0)
            throw Ondrel::CException("[AccessibilityLayersManager] The name " + name +
                                         " is already taken by an other layer ",
                                     __FILE__, __LINE__);
        // emplace keeps an existing entry, so an action of the same name wins and the layer is
        // reachable through FindLayer only.
        shared.mActions.emplace(name, layer.get());
        mLayers.emplace(name, std::move(layer));
    }
    std::map<AccessibilityLayer*, std::vector<AccessibilityLayer*>> children;
    for (const auto& [name, layer] : mLayers) {
        layer->ResolveComponents(shared);
        const std::string& parentName = layer->GetParentName();
        if (parentName.empty()) {
            if (name == mRootLayerName)
                mRootLayer = layer.get();
            continue;
        }
        const auto parent = mLayers.find(parentName);
        // A parent that was not built leaves this layer owned by the manager but outside the tree.
        if (parent == mLayers.end())
            continue;
        // A loop of nested layers would send Tab round for ever.
        if (NestsInItself(name, parentName))
            throw Ondrel::CException("[AccessibilityLayersManager] The layer " + name + " is nested in itself",
                                     __FILE__, __LINE__);
        children[parent->second.get()].push_back(layer.get());
    }
    for (auto& [parent, list] : children) {
        // The children were collected in name order and the sort is stable, so equal positions
        // stay in name order.
        std::stable_sort(list.begin(), list.end(), [](const AccessibilityLayer* a, const AccessibilityLayer* b) {
            return a->GetPosition() < b->GetPosition();
        });
        for (AccessibilityLayer* child : list)
            parent->AddChildLayer(*child);
    }
}

// The pointer is compared because BuildLayers may have found the name taken; that other action
// must stay in the table.
void AccessibilityLayersManager::UnregisterLayers(SShared& shared) const
{
    for (const auto& [name, layer] : mLayers)
        if (const auto found = shared.mActions.find(name); found != shared.mActions.end() && found->second == layer.get())
            shared.mActions.erase(found);
}

// A null parent means the root layer, which is created on demand by one recursive call; that call
// passes the root's own name and so goes no deeper. The new layer enters neither the descriptions
// nor the action table.
AccessibilityLayer& AccessibilityLayersManager::AddLayer(const std::string& name, AccessibilityLayer* parent)
{
    if (mLayers.count(name) != 0)
        throw Ondrel::CException("[AccessibilityLayersManager] The name " + name +
                                     " is already taken by an other layer ",
                                 __FILE__, __LINE__);
    if (parent == nullptr && name != mRootLayerName)
        parent = mRootLayer != nullptr ? mRootLayer : &AddLayer(mRootLayerName);
    LayerDescription description;
    description.name = name;
    if (parent != nullptr) {
        description.parentName = parent->name;
        // The number of children so far, which places the new layer after them.
        description.position = static_cast<int>(parent->GetChildLayers().size());
    }
    auto layer = std::make_unique<AccessibilityLayer>(this, name, description);
    // The reference stays valid after the move below, since only the unique_ptr moves and not the
    // layer it points to.
    AccessibilityLayer& added = *layer;
    mLayers.emplace(name, std::move(layer));
    if (parent != nullptr)
        parent->AddChildLayer(added);
    else
        mRootLayer = &added;
    return added;
}

AccessibilityLayer* AccessibilityLayersManager::FindLayer(const std::string& name) const
{
    const auto found = mLayers.find(name);
    return found != mLayers.end() ? found->second.get() : nullptr;
}

// Lists descriptions and not built layers: names made by AddLayer are missing, and layers that
// BuildLayers skipped are included.
std::vector<std::string> AccessibilityLayersManager::GetLayerNames() const
{
    std::vector<std::string> names;
    names.reserve(mDescriptions.size());
    for (const auto& entry : mDescriptions)
        names.push_back(entry.first);
    return names;
}

// Modifiers 3 with key code 83, the letter S, give "Ctrl+Shift+s".
std::string AccessibilityLayersManager::GetShortcutString(const int& modifiers, const int& keyCode)
{
    if (keyCode <= 0) {
        OLOG("common", CLog::kError, keyCode, " : Invalid key code, cannot create a shortcut string");
        return {};
    }
    std::string text;
    if ((modifiers & 2) != 0)
        text += "Ctrl+";
    if ((modifiers & 1) != 0)
        text += "Shift+";
    if ((modifiers & 4) != 0)
        text += "Alt+";
    text += LowerCase(static_cast<char>(keyCode & 0xff));
    return text;
}

// Splits the text at each plus sign. "Ctrl+Shift+S" gives modifiers 2 + 1 = 3 and key 's', and is
// stored under "Ctrl+Shift+s", while the entry's text stays as written. The order of the modifiers
// is part of the stored name: a text from GetShortcutString matches only with Ctrl before Shift
// before Alt. The entry does not own the component.
void AccessibilityLayersManager::AddShortcut(const std::string& text, SmartComponent& component)
{
    std::string normalised = text;
    if (!normalised.empty())
        normalised.back() = LowerCase(normalised.back());
    ShortcutEntry entry{text, &component, 0, 0};
    size_t start = 0;
    while (start <= text.size()) {
        // find gives npos when no plus sign is left; min turns that into the end of the text, and
        // the next start then lies past it and ends the loop.
        const size_t end = std::min(text.find('+', start), text.size());
        const std::string token = text.substr(start, end - start);
        if (token == "Shift")
            entry.modifiers += 1;
        else if (token == "Ctrl")
            entry.modifiers += 2;
        else if (token == "Alt")
            entry.modifiers += 4;
        else if (token == "Cmd" || token == "Command")
            entry.modifiers += 8;
        else if (token.size() == 1)
            entry.key = LowerCase(token[0]);
        else {
            OLOG("common", CLog::kError, token, " : invalid token while parsing ", text, " as a shorcut string");
            // The entry is still stored under its text, with no modifiers.
            entry.modifiers = 0;
            break;
        }
        start = end + 1;
    }
    if (mShortcuts.count(normalised) != 0)
        throw Ondrel::CException("[AccessibilityLayersManager] The shortcut " + text + " is already used ", __FILE__,
                                 __LINE__);
    mShortcuts.emplace(std::move(normalised), std::move(entry));
}

// Compares the text exactly: after "Ctrl+S" was added, "Ctrl+s" finds it and "Ctrl+S" does not.
SmartComponent* AccessibilityLayersManager::FindShortcut(const std::string& text) const
{
    const auto found = mShortcuts.find(text);
    return found != mShortcuts.end() ? found->second.component : nullptr;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
