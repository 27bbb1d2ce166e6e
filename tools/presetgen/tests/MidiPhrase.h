/*
 * Gathers notes and controller moves as timed messages and turns them into the bytes of a
 * one-track MIDI file. The Add methods convert seconds to ticks and append to one shared list, in
 * whatever order the caller likes. FileBytes sorts a copy of that list, so a phrase can be
 * extended and written again. The status bytes have a zero low half, which puts everything on the
 * first channel.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// A few notes and controller moves written as a standard MIDI file (format 0,
// 120 beats a minute, 480 ticks a beat), for the test host's --midi.
class MidiPhrase {
public:
    // Key and velocity are stored as given, so the caller keeps them within 0..127.
    void AddNote(int key, double startSeconds, double lengthSeconds, int velocity = 100)
    {
        mEvents.emplace_back(Ticks(startSeconds), 0x90, key, velocity);
        mEvents.emplace_back(Ticks(startSeconds + lengthSeconds), 0x80, key, 0);
    }

    // A control change (0..127).
    void AddController(int controller, int value, double seconds)
    {
        mEvents.emplace_back(Ticks(seconds), 0xB0, controller & 0x7F, std::clamp(value, 0, 127));
    }

    // The pitch wheel, 0 (full down) to 16383 (full up), 8192 at rest.
    void AddPitchBend(int value, double seconds)
    {
        value = std::clamp(value, 0, 16383);
        // Low seven bits first, then the high seven: 8192 becomes 0 and 64.
        mEvents.emplace_back(Ticks(seconds), 0xE0, value & 0x7F, value >> 7);
    }

    // Channel pressure (aftertouch), 0..127.
    void AddPressure(int value, double seconds)
    {
        mEvents.emplace_back(Ticks(seconds), 0xD0, std::clamp(value, 0, 127), kNoSecondByte);
    }

    std::string FileBytes() const
    {
        auto events = mEvents;
        // On equal ticks the lower status goes first, so a note off (0x80) precedes a note on
        // (0x90) and a repeated key is not cut off at once.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
        });
        std::string track;
        uint32_t now = 0;
        for (const auto& [tick, status, first, second] : events) {
            AppendVariableLength(track, tick - now);
            now = tick;
            track += static_cast<char>(status);
            track += static_cast<char>(first);
            if (second != kNoSecondByte)
                track += static_cast<char>(second);
        }
        // The explicit length keeps the zero bytes, which would otherwise end the string.
        track += std::string("\x00\xFF\x2F\x00", 4); // end of track
        std::string file = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01", 12);
        file += static_cast<char>(kTicksPerBeat >> 8);
        file += static_cast<char>(kTicksPerBeat & 0xFF);
        file += "MTrk";
        AppendBigEndian(file, static_cast<uint32_t>(track.size()));
        return file + track;
    }

private:
    using Event = std::tuple<uint32_t, int, int, int>; // tick, status, data bytes
    static constexpr int kNoSecondByte = -1;           // channel pressure has one data byte
    static constexpr uint32_t kTicksPerBeat = 480;
    static constexpr double kTicksPerSecond = 2.0 * kTicksPerBeat; // 120 beats a minute

    // Rounds to the nearest tick: 0.5 s gives 480.
    static uint32_t Ticks(double seconds) { return static_cast<uint32_t>(seconds * kTicksPerSecond + 0.5); }

    static void AppendVariableLength(std::string& bytes, uint32_t value)
    {
        char groups[5];
        int count = 0;
        do {
            groups[count++] = static_cast<char>(value & 0x7F);
            value >>= 7;
        } while (value != 0 && count < 5);
        // Highest group first, with the top bit set on all but the last: 480 is written as 0x83
        // 0x60.
        while (count-- > 0)
            bytes += static_cast<char>(groups[count] | (count > 0 ? 0x80 : 0));
    }
    static void AppendBigEndian(std::string& bytes, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    }

    std::vector<Event> mEvents;
};
