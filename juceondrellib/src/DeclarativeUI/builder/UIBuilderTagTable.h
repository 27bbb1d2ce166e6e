#pragma once

#include "TagHash.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SmartComponent;
class UIBuilder;
struct TagRow;

// What a widget creator is given: the builder (its shared context, preset and
// MIDI managers, slot index and product), the element, its name and its row.
struct CreatorArgs {
    UIBuilder& builder;
    rapidxml::xml_node<char>* node;
    const std::string& name;
    const TagRow& row;
};

using ComponentCreator = std::unique_ptr<SmartComponent> (*)(const CreatorArgs&);

// What the factory does around a row's creator.
enum class TagRule : uint8_t {
    kNone,
    kSlotPlain,          // in a slot's view: a plain component without children
    kIvorinePlain,       // in a slot's view of "Ivorine V": a plain component without children
    kIvorineAlternate,   // in a slot's view of "Ivorine V": the row's alternate (deprecated) creator
    kBrowserToolbar,     // main view: the builder's custom component first; "Zorvan V" slot: no children
    kWindowResizer,      // registered with the builder as a window resizer
    kSampleMissingPopup, // kept by the builder for its owner
    kTutoZoneSelection,  // kept by the builder
    kLogger,             // becomes the logger's output
    kSampleMemory,       // the element's sample memory is looked up first
};

// Bits of TagRow::notes.
inline constexpr uint8_t kNoChildren = 1;

// One row of the widget factory, found by the hash of its tag.
struct TagRow {
    uint64_t hash;
    const char* tag;       // null for the few tags known by their hash only
    const char* className; // the class the row creates (several when its creator chooses)
    const char* arguments; // what the creator reads: E element, N name, S shared, P presets, M MIDI, B builder, Mem sample memory
    uint8_t notes;
    TagRule rule;
    ComponentCreator creator;
    ComponentCreator alternate; // kIvorineAlternate only
};

namespace TagTable {

// The tag hash of the widget and action tables.
constexpr uint64_t Hash(std::string_view tag)
{
    return TagHash(tag);
}

// The row of a hash (a binary search, no allocation); null when none.
const TagRow* Find(uint64_t hash);
std::span<const TagRow> Rows();
// Replaces a row's creator and returns the previous one (tests record calls this way).
ComponentCreator SetCreator(uint64_t hash, ComponentCreator creator);
ComponentCreator SetAlternateCreator(uint64_t hash, ComponentCreator creator);

// A plain SmartComponent named by the title.
std::unique_ptr<SmartComponent> CreatePlain(const CreatorArgs& args);

} // namespace TagTable

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
