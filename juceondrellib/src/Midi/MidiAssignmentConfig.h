#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

// What drives an assignment: a control change, an RPN or an NRPN number.
enum ControllerKind : int32_t { kControllerCC = 0, kControllerRPN = 1, kControllerNRPN = 2 };

// How a controller takes over a parameter whose value differs from its position.
enum TakeoverMode : int32_t {
    kTakeoverNone = 0,
    kTakeoverHook = 1,
    kTakeoverScale = 2,
    kTakeoverLegacyRelative = 3,
    kTakeoverKnob = 4,
    kTakeoverGlobal = 5,
};

// The value of a CC table entry; the range is kept in steps of 1/127.
struct CCAssignment {
    int32_t paramId = -1;
    int32_t isRelative = 0;
    uint8_t min = 0;
    uint8_t max = 127;
    int32_t takeover = kTakeoverNone;
    bool ignore = false;
    // A removed assignment keeps its entry (parameter id -1); saved with the user's controller edits.
    bool editable = false;
    bool onlyIfChanged = false;
    // Assigning this controller leaves the parameter's other assignments, and vice versa.
    bool nonExclusive = false;

    bool operator==(const CCAssignment&) const = default;
};

// The value of an RPN or NRPN table entry; the range is kept in steps of 1/16383.
struct RPNAssignment {
    bool sendRpnByAction = false;
    int32_t paramId = -1;
    uint16_t min = 0;
    uint16_t max = 16383;
    bool editable = false;
    bool nonExclusive = false;
};

// One assignment of a parameter, as the parameter index keeps it.
struct ParamAssignmentRef {
    int32_t number = -1;
    int32_t channel = -1;
    int32_t kind = kControllerCC;
};

// What a CC lookup answers.
struct AssignmentInfo {
    int32_t paramId = 0;
    bool found = false;
    float min = 0.0f;
    float max = 1.0f;
    int32_t takeover = kTakeoverNone;
    bool isRelative = false;
    bool ignore = false;
    bool onlyIfChanged = false;
};

// The key of a stored configuration: two of one list may share a name when their factory flags differ.
struct ConfigNameRecord {
    std::string name;
    bool isFactory = false;
};

// One named MIDI configuration: CC entries keyed by controller + channel x 130,
// RPN and NRPN entries by number + channel x 16384, and the parameter index
// that keeps every parameter's assignments in step with the three tables.
class MidiAssignmentConfig {
public:
    static constexpr int kNbControllersPerChannel = 130;
    static constexpr int kNbChannels = 16;
    static constexpr int kNbAssignableControllers = kNbControllersPerChannel * kNbChannels;
    static constexpr int kNbRPNPerChannel = 16384;
    static constexpr size_t kMaxNameLength = 127;

    MidiAssignmentConfig();

    static int32_t CCKey(int controller, int channel) { return controller + channel * kNbControllersPerChannel; }
    static int32_t RPNKey(int number, int channel) { return number + channel * kNbRPNPerChannel; }

    // Keeps the first 127 bytes.
    void SetName(std::string_view name);
    ConfigNameRecord Record() const { return {mName, mIsFactory}; }
    // Empties the name and the tables; the flags stay.
    void Clear();
    // Sizes the tables so that the given counts are inserted without rehashing.
    void Reserve(size_t ccCount, size_t rpnCount, size_t nrpnCount);

    AssignmentInfo FindAssignment(int controller, int channel) const;
    // Not found for no entry or an entry without a parameter.
    static AssignmentInfo InfoOf(const CCAssignment* entry);
    // The controller leaves its former parameter, the parameter its other exclusive
    // assignments; the entry gets the parameter, the full range and absolute mode.
    void AddCCAssignment(int controller, int channel, int32_t paramId, bool ignore, bool onlyIfChanged);
    // The same for an RPN or NRPN number; a new entry starts with the range 0..16383.
    RPNAssignment& AddRPNAssignment(int number, int channel, int32_t paramId, bool isNRPN);
    // min and max in 0..1, stored in 1/127 steps (halves away from zero); nothing without an entry.
    void SetControllerRange(int controller, int channel, float min, float max);
    void RemoveCCAssignment(int controller, int channel);
    void RemoveRPNAssignment(int number, int channel, bool isNRPN);
    void RemoveOtherParamAssignments(int32_t paramId, int number, int channel, int32_t kind);

    // Erases every CC, RPN and NRPN entry whose parameter id drop answers true for, whatever its flags.
    void EraseAssignmentsIf(const std::function<bool(int32_t)>& drop);

    CCAssignment* FindCC(int controller, int channel);
    const CCAssignment* FindCC(int controller, int channel) const;
    RPNAssignment* FindRPN(int number, int channel, bool isNRPN);

    std::string mName;
    std::unordered_map<int32_t, CCAssignment> mCCAssignments;
    std::unordered_map<int32_t, RPNAssignment> mRPNAssignments;
    std::unordered_map<int32_t, RPNAssignment> mNRPNAssignments;
    std::unordered_multimap<int32_t, ParamAssignmentRef> mParamIndex;
    bool mModified = false;
    bool mReadOnly = true;
    bool mIsFactory = false;

private:
    void EraseIndexEntry(int32_t paramId, int32_t key, int32_t kind);
};

} // namespace Ondrel::JuceOndrelLib
