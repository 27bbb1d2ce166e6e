#pragma once

#include <array>

namespace Ondrel::JuceOndrelLib {

// The five columns of the MIDI assignment list and of its header.
struct MidiAssignmentColumn {
    const char* title;
    float width; // share of the usable width
    int headerJustification;
    int cellJustification;
};

enum MidiAssignmentColumnIndex : int { kColumnChannel = 0, kColumnCC, kColumnControl, kColumnMin, kColumnMax };

inline constexpr int kCentred = 36;     // juce::Justification::centred
inline constexpr int kCentredLeft = 33; // juce::Justification::centredLeft

inline constexpr std::array<MidiAssignmentColumn, 5> kMidiAssignmentColumns{{
    {"Ch", 0.10f, kCentred, kCentred},
    {"CC", 0.15f, kCentred, kCentred},
    {"Control", 0.35f, kCentredLeft, kCentredLeft},
    {"Min", 0.20f, kCentredLeft, kCentred},
    {"Max", 0.20f, kCentredLeft, kCentred},
}};

} // namespace Ondrel::JuceOndrelLib
