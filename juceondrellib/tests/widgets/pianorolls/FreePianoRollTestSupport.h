/*
 * Drives a free piano roll against fake parameters and reads back what it writes. Notes go in as
 * TestNote values, are encoded into a 12292-byte blob, set as host data and pulled in by
 * UpdateViewFromModel; the roll's own writes come from the recorded calls and are decoded with
 * BlobCount and BlobNote. The mouse helpers turn grid positions into pixels and call the roll's
 * handlers directly. MakeRoll has to run before any helper that touches the roll, since the
 * pointer is empty until then.
 */
#pragma once

#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"
#include "MutableXml.h"

#include "widgets/pianorolls/FreePianoRoll.h"
#include "widgets/pianorolls/FreePianoRollRangeDisplay.h"
#include "widgets/pianorolls/FreeVelocityRoll.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Roll = Ondrel::JuceOndrelLib::FreePianoRoll<1024>;
using Lane = Ondrel::JuceOndrelLib::FreeVelocityRoll<1024>;
using RangeDisplay = Ondrel::JuceOndrelLib::FreePianoRollRangeDisplay<1024>;
using Ondrel::JuceOndrelLib::FreePianoRollNote;
using Ondrel::JuceOndrelLib::FreePianoRollNotes;

// A note as the tests write and read it.
struct TestNote {
    float start;
    float length;
    // Pitch, velocity, channel and flags take one byte each in the blob, so only 0 to 255 survives
    // a round trip: -1 comes back as 255.
    int pitch;
    int velocity = 100;
    // The stored record holds channel at byte 10 and flags at byte 11, the reverse of the order
    // here, which matters when a note is written as a braced list.
    int flags = 0;
    int channel = 0;
};

// The stored form, encoded and decoded here on its own (little-endian count,
// then 12-byte records), so that a layout fault in the roll shows.
inline std::vector<char> EncodeBlob(const std::vector<TestNote>& notes, uint32_t count = UINT32_MAX)
{
    // 4 bytes of count and 1024 records of 12 bytes make 12292; records without a note stay zero.
    std::vector<char> blob(12292, 0);
    const auto put32 = [&](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            blob[at + i] = static_cast<char>(value >> (8 * i));
    };
    // The default stands for "count the notes". Another value lets the header disagree with the
    // records, for instance 5000 with two notes.
    put32(0, count == UINT32_MAX ? static_cast<uint32_t>(notes.size()) : count);
    // Notes past 1024 get no record but still count in a defaulted header: 1025 notes give a count
    // of 1025.
    for (std::size_t i = 0; i < notes.size() && i < 1024; ++i) {
        const std::size_t at = 4 + 12 * i;
        uint32_t bits = 0;
        // memcpy takes the float's bit pattern; a cast would convert the number and lose the
        // fraction.
        std::memcpy(&bits, &notes[i].start, 4);
        put32(at, bits);
        std::memcpy(&bits, &notes[i].length, 4);
        put32(at + 4, bits);
        blob[at + 8] = static_cast<char>(notes[i].pitch);
        blob[at + 9] = static_cast<char>(notes[i].velocity);
        blob[at + 10] = static_cast<char>(notes[i].channel);
        blob[at + 11] = static_cast<char>(notes[i].flags);
    }
    return blob;
}

inline uint32_t BlobCount(const std::vector<char>& blob)
{
    uint32_t count = 0;
    // Going through uint8_t stops sign extension: a byte 0xC8 in a signed char would widen to
    // 0xFFFFFFC8 and fill the upper bytes with ones.
    for (int i = 0; i < 4; ++i)
        count |= static_cast<uint32_t>(static_cast<uint8_t>(blob[static_cast<std::size_t>(i)])) << (8 * i);
    return count;
}

// Reads the record whatever the header's count says, so i must only be below 1024.
inline TestNote BlobNote(const std::vector<char>& blob, std::size_t i)
{
    const std::size_t at = 4 + 12 * i;
    const auto get32 = [&](std::size_t from) {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(blob[from + static_cast<std::size_t>(k)])) << (8 * k);
        return value;
    };
    TestNote note{};
    uint32_t bits = get32(at);
    std::memcpy(&note.start, &bits, 4);
    bits = get32(at + 4);
    std::memcpy(&note.length, &bits, 4);
    note.pitch = static_cast<uint8_t>(blob[at + 8]);
    note.velocity = static_cast<uint8_t>(blob[at + 9]);
    note.channel = static_cast<uint8_t>(blob[at + 10]);
    note.flags = static_cast<uint8_t>(blob[at + 11]);
    return note;
}

// "start/length@pitch" of each note, selected ones marked with "*".
inline std::string Describe(const FreePianoRollNotes& notes)
{
    std::string text;
    for (const FreePianoRollNote& note : notes) {
        if (!text.empty())
            text += " ";
        // Two decimals hide small differences: 1.001 and 1.0 both print as 1.00.
        text += juce::String(note.start, 2).toStdString() + "/" + juce::String(note.length, 2).toStdString() + "@" +
                std::to_string(note.pitch) + (note.IsSelected() ? "*" : "");
    }
    return text;
}

// A mouse event at (x, y) with the modifiers; the press position is given
// apart so that drags are real.
inline juce::MouseEvent RollEvent(juce::Component& component, float x, float y, juce::ModifierKeys mods,
                                  juce::Point<float> down = {}, int clicks = 1)
{
    return MouseAtFrom(component, x, y, mods, down, clicks);
}

// A roll with parameters "Running", "Position", "Data" (12292 bytes), "Length"
// (32 items), "Scale" (18 items) and "Mode" (4 items), in a builder whose
// GUI holds the message popup; 10 pixels per step and per row.
class RollBench {
public:
    // These are the positions in mParameters, so they must follow the order in which the
    // constructor fills it.
    static constexpr int kRunning = 0, kPosition = 1, kData = 2, kLength = 3, kScale = 4, kMode = 5;

    RollBench()
    {
        FakeParameter data{"Data"};
        data.dataSize = 12292;
        data.data.assign(12292, 0);
        FakeParameter length{"Length"};
        // The items start at "1", so an index is one less than its length: index 15 is "16".
        for (int i = 1; i <= 64; ++i)
            length.items.push_back(std::to_string(i));
        FakeParameter scale{"Scale"};
        for (int i = 0; i < 18; ++i)
            scale.items.push_back(std::to_string(i));
        FakeParameter mode{"Mode"};
        mode.items = {"0", "1", "2", "3"};
        bench.mParameters = {FakeParameter{"Running"}, FakeParameter{"Position"}, data, length, scale, mode};
    }
    ~RollBench()
    {
        // The map holds plain pointers, and the members below are destroyed before the bench, so
        // the entries have to go first.
        for (const char* name : {"roll", "lane", "range"})
            bench.Shared().mComponents.erase(name);
    }

    // Builds the GUI (the popup and any further XML) and then the roll "roll"
    // from its element's attributes; the standard roles unless roles is given.
    Roll& MakeRoll(const std::string& attributes = "rows-count='16' min-midi-note='60' track-max-length='32'",
                   const std::string& roles = kAllRoles, const std::string& gui = kMessagePopupXml)
    {
        if (!bench.Build(gui))
            throw std::runtime_error(bench.Error());
        xml = std::make_unique<MutableXml>("<freepianoroll " + attributes + ">" + roles + "</freepianoroll>");
        roll = Roll::Create(xml->Root(), "roll", bench.Shared());
        // The map only refers to the roll; the member keeps ownership. The entry is made before
        // InitAfterAllGUILoaded gets the same shared data.
        bench.Shared().mComponents["roll"] = roll.get();
        // The lower bound keeps the roll at least 10 pixels wide when its track maximum is 0.
        const int rows = roll->GetRows(), steps = std::max(1, roll->GetTrackMax());
        roll->setBounds(0, 0, steps * 10, rows * 10);
        roll->InitAfterAllGUILoaded(bench.Shared());
        return *roll;
    }

    // A cast to a reference throws std::bad_cast if the role has another kind of controller.
    FakeController& Controller(int role) { return dynamic_cast<FakeController&>(roll->GetParameterControllerAt(role)); }

    // A change of the notes from the host (a preset, undo).
    void LoadNotes(const std::vector<TestNote>& notes, uint32_t count = UINT32_MAX)
    {
        Controller(kData).SetDataFromHost(EncodeBlob(notes, count));
        roll->UpdateViewFromModel(kData);
    }
    void SetIndex(int role, int index)
    {
        Controller(role).SetIndexFromHost(index);
        roll->UpdateViewFromModel(role);
    }
    // The last blob the roll wrote.
    const std::vector<char>& LastWrite()
    {
        // back() on an empty list is undefined, so a missing write becomes an exception. The
        // newest write counts, whichever parameter it was for.
        if (bench.Calls().data.empty())
            throw std::runtime_error("nothing written");
        return bench.Calls().data.back().second;
    }
    std::size_t Writes() const { return const_cast<ButtonBench&>(bench).Calls().data.size(); }

    // Grid positions: time in steps, row from the bottom (fractional).
    static juce::Point<float> At(Roll& r, float time, float row)
    {
        // Pixel y grows downwards, so the row is taken from the height: with 16 rows, time 2.5 and
        // row 0.5 give (25, 155).
        return {time * 10.0f, static_cast<float>(r.GetRows()) * 10.0f - row * 10.0f};
    }
    void Press(float time, float row, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // DragTo and Release send this point as the press position, so a Press has to come first.
        mDown = At(*roll, time, row);
        roll->mouseDown(RollEvent(*roll, mDown.x, mDown.y, mods, mDown));
    }
    void DragTo(float time, float row, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto p = At(*roll, time, row);
        roll->mouseDrag(RollEvent(*roll, p.x, p.y, mods, mDown));
    }
    void Release(float time, float row, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto p = At(*roll, time, row);
        roll->mouseUp(RollEvent(*roll, p.x, p.y, mods, mDown));
    }
    void Gesture(float fromTime, float fromRow, float toTime, float toRow,
                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        Press(fromTime, fromRow, mods);
        DragTo(toTime, toRow, mods);
        Release(toTime, toRow, mods);
    }
    void DoubleClick(float time, float row)
    {
        // The first click runs in full, with its own effect on the notes, and the double click
        // arrives while the second press is still held.
        Press(time, row);
        Release(time, row);
        Press(time, row);
        const auto p = At(*roll, time, row);
        roll->mouseDoubleClick(RollEvent(*roll, p.x, p.y, juce::ModifierKeys::leftButtonModifier, p, 2));
        Release(time, row);
    }
    bool Key(int code, int modifiers = 0) { return roll->keyPressed(juce::KeyPress(code, modifiers, 0)); }

    static inline const std::string kAllRoles =
        "<multiple_params title='IsRunning' param='Running'/><multiple_params title='CurentPosition' param='Position'/>"
        "<multiple_params title='Data' param='Data'/><multiple_params title='TrackLength' param='Length'/>"
        "<multiple_params title='Scale' param='Scale'/><multiple_params title='ScaleMode' param='Mode'/>";

    // Declaration order matters: on destruction the roll goes first, then the XML it was created
    // from, then the bench with the parameters and shared data.
    ButtonBench bench;
    std::unique_ptr<MutableXml> xml;
    std::unique_ptr<Roll> roll;

private:
    juce::Point<float> mDown;
};

} // namespace OrvexTest
