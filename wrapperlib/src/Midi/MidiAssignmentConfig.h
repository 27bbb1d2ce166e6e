#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

// One controller assignment of a MIDI configuration. The range is kept in
// steps of 1/127.
struct MidiAssignment {
    int32_t mParamId = -1;
    uint8_t mMin = 0;
    uint8_t mMax = 127;
    int32_t mTakeoverMode = 0;
    bool mRelative = false;
    uint8_t mOption = 0;
    bool mOnlyIfChanged = false;
    // Assigning this controller leaves the parameter's other assignments, and
    // an exclusive new assignment leaves this one.
    bool mNonExclusive = false;
};

// What a lookup answers about a (controller, channel) pair.
struct MidiAssignmentRecord {
    int32_t mParamId = -1;
    bool mFound = false;
    float mMin = 0.0f;
    float mMax = 1.0f;
    int32_t mTakeoverMode = 0;
    bool mRelative = false;
    uint8_t mOption = 0;
    bool mSkipUnchanged = false;
};

// A named MIDI configuration: assignments keyed by controller + channel x 130,
// RPN and NRPN targets keyed by channel x 16384 + parameter number.
struct MidiAssignmentConfig {
    static constexpr int32_t kControllersPerChannel = 130;
    static constexpr int32_t kRpnNumbersPerChannel = 16384;

    static int32_t Key(int controller, int channel) { return controller + channel * kControllersPerChannel; }
    static int32_t RpnKey(int channel, int number) { return channel * kRpnNumbersPerChannel + number; }

    std::string mName;
    bool mModified = false;
    bool mFactory = false;
    std::unordered_map<int32_t, MidiAssignment> mAssignments;
    std::unordered_map<int32_t, int32_t> mRpnTargets;
    std::unordered_map<int32_t, int32_t> mNrpnTargets;
};

} // namespace Ondrel::JuceOndrelLib
