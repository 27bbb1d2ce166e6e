#pragma once

#include "DeclarativeUI/builder/TagHash.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class ISmartComponentListener;
class SShared;
class SmartComponent;
struct ActionRow;

// What an action creator is given: the node, its title, the shared context,
// its row and the further argument its row asks for.
struct ActionArgs {
    rapidxml::xml_node<char>* node;
    const std::string& name;
    SShared& shared;
    const ActionRow& row;
    Ondrel::IPresetManager* presetManager = nullptr;
    SmartComponent* component = nullptr;
};

// Returns a new action owned by the caller (null: the tag makes no action).
using ActionCreator = ISmartComponentListener* (*)(const ActionArgs&);

// The further argument a row's creator takes.
enum class ActionArgument : uint8_t {
    kNone,
    kPresetManager,
    kComponent, // the component named by the node's "component" (required)
};

// What the actions node does after the creation, before registering.
enum class ActionFollowUp : uint8_t {
    kNone,
    kActionsList,          // appended to the builder's list of the actions node
    kTabbedGroup,          // wired to its tab buttons and pages
    kResizableTabbedGroup, // its base component read, then wired as a tabbed group
    kTutorial,             // kept as the builder's tutorial action
    kDiscreteConverter,    // created and connected by the builder's converter step
};

// One row of the action table, found by the hash of its tag.
struct ActionRow {
    uint64_t hash;
    const char* tag; // null for the tags known by their hash only
    const char* className;
    ActionArgument argument;
    ActionFollowUp followUp;
    ActionCreator creator;
    // The parameter-controlled variant, when the node's first "default" child has "param".
    ActionCreator controlledCreator;
};

// "Tutorial", "ProjectSavePopup", "Toolbar_Preset_Lib", "Smart_preset_browser" and
// "Toolbar_MidiConfig_AssignOn": components that only the main view has.
bool IsMainViewOnlyComponent(std::string_view name);

namespace ActionTable {

// The tag hash of the widget and action tables.
constexpr uint64_t Hash(std::string_view tag)
{
    return TagHash(tag);
}

// The row of a hash (no allocation); null when none.
const ActionRow* Find(uint64_t hash);
std::span<const ActionRow> Rows();
// Replace a row's creator and return the previous one (tests record calls this way).
ActionCreator SetCreator(uint64_t hash, ActionCreator creator);
ActionCreator SetControlledCreator(uint64_t hash, ActionCreator creator);

} // namespace ActionTable

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
