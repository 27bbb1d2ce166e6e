#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SmartComponent;
}

// The records a tutorial file is read into. Every record owns its contents
// by value, so a copy is independent of the list it came from.
namespace Ondrel::JuceOndrelLib::Tutorials {

// One file found under the tutorial folder.
struct TutorialFile {
    std::string name; // the file name without ".xml"
    std::string path; // the full path
};

struct IntRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    bool operator==(const IntRect& other) const
    {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
};

enum class ConditionKind : int32_t {
    Next = 0, // left with the Next button
    None = 1, // no condition given: the reader refuses it
};

struct TextItem {
    int32_t style = 0; // a number of the text-style table; 8 (image) holds an image path
    std::string text;
};

struct Zone {
    std::string id;
    // Design coordinates of the focus rectangle.
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    // Run-time fields: the design rectangle at the GUI scale, rounded outwards,
    // and the rectangle the focus overlay places relative to the parent.
    IntRect scaledBounds;
    IntRect overlayBounds;
    int32_t offsetY = 0;
    std::string parent;
    DeclarativeUI::SmartComponent* parentComponent = nullptr; // not owned; resolved when the step is shown
};

struct Tooltip {
    Zone zone; // h is 1 with coordinates, everything 0 without
    std::string text;
    bool noCoords = false;
};

struct ParamSetting {
    uint32_t paramId = 0;
    float value = 0.0f;
    bool mapped = false; // value in display units, converted by the step runner
};

struct PreSignal {
    std::string dest;
    std::string slot;
    std::string value;
};

struct Screen {
    std::string title;
    std::vector<TextItem> texts;
    ConditionKind condition = ConditionKind::None;
    std::string components; // names separated by ";"
    std::vector<Zone> zones;
    std::unordered_map<std::string, std::vector<Tooltip>> tooltips; // by tooltip id, in reading order
};

// One step.
struct Action {
    std::string preset; // as written in the file, not the resolved path
    std::vector<ParamSetting> params;
    std::vector<PreSignal> preSignals;
    Screen screen;
};

struct Tutorial {
    std::string name;
    std::string category;
    std::string path;
    std::string launchPreset;
    std::vector<Action> actions;
    Action closingAction;
};

// The text-style number of a style name; false for an unknown name.
bool FindTextStyle(const std::string& name, int32_t& style);

// Replaces the screen's zones by a copy of zones.
void ReplaceZones(Screen& screen, const std::vector<Zone>& zones);

} // namespace Ondrel::JuceOndrelLib::Tutorials
