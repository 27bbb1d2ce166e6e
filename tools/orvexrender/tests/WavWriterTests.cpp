/*
 * Checks WAV bytes at fixed offsets, the meter's arithmetic and the ordering of the demo tune. The
 * bytes are read back by small little-endian readers separate from the writer's code, so a
 * byte-order mistake there cannot cancel itself out.
 */
#include "LevelMeter.h"
#include "Melody.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Ondrel::Tools;

namespace {
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The top byte is widened first because it would otherwise promote to int, where 0x80 << 24
    // does not fit.
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}
uint16_t Read16(const std::vector<uint8_t>& bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}
} // namespace

TEST(WavWriter, Pcm16HeaderAndClippedSamples)
{
    WavWriter writer(44100, WavWriter::Format::Pcm16);
    const float left[3] = {0.5f, -2.0f, NAN};
    const float right[3] = {-0.5f, 1.0f, 0.0f};
    writer.Append(left, right, 3);
    const std::vector<uint8_t> bytes = writer.Bytes();
    // 3 frames x 2 channels x 2 bytes make 12 bytes after the header.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(Read32(bytes, 4), 36u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Read16(bytes, 20), 1);      // PCM
    EXPECT_EQ(Read16(bytes, 22), 2);      // channels
    EXPECT_EQ(Read32(bytes, 24), 44100u); // rate
    EXPECT_EQ(Read32(bytes, 28), 44100u * 4);
    EXPECT_EQ(Read16(bytes, 32), 4);
    EXPECT_EQ(Read16(bytes, 34), 16);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(Read32(bytes, 40), 12u);
    // 0.5 x 32767 is 16383.5, which lround takes away from zero. Left and right alternate from
    // offset 44.
    EXPECT_EQ(static_cast<int16_t>(Read16(bytes, 44)), 16384);  // 0.5 (rounded)
    EXPECT_EQ(static_cast<int16_t>(Read16(bytes, 46)), -16384);
    EXPECT_EQ(static_cast<int16_t>(Read16(bytes, 48)), -32767); // clipped
    EXPECT_EQ(static_cast<int16_t>(Read16(bytes, 50)), 32767);
    EXPECT_EQ(static_cast<int16_t>(Read16(bytes, 52)), 0);      // not a number
}

TEST(WavWriter, Float32KeepsSamplesExactly)
{
    WavWriter writer(48000, WavWriter::Format::Float32);
    const float left[1] = {0.123f};
    const float right[1] = {-1.5f};
    writer.Append(left, right, 1);
    const std::vector<uint8_t> bytes = writer.Bytes();
    EXPECT_EQ(Read16(bytes, 20), 3);
    EXPECT_EQ(Read16(bytes, 34), 32);
    float value = 0.0f;
    // Offset 48 holds the right sample, after 4 bytes of left; -1.5 shows that floats are not
    // clipped.
    std::memcpy(&value, bytes.data() + 48, 4);
    EXPECT_EQ(value, -1.5f);
}

TEST(LevelMeter, PeakAndRms)
{
    LevelMeter meter;
    const float samples[4] = {0.5f, -0.5f, 0.5f, -1.0f};
    meter.Add(samples, 4);
    EXPECT_EQ(meter.Peak(), 1.0f);
    // The squares sum to 1.75; a quarter of that has a root of about 0.661.
    EXPECT_NEAR(meter.Rms(), std::sqrt((0.25 * 3 + 1.0) / 4.0), 1e-9);
    EXPECT_NEAR(LevelMeter::ToDecibels(0.5), -6.0206, 1e-3);
}

TEST(Melody, EventsAreInTimeOrderAndEveryNoteEnds)
{
    const Melody melody = Melody::Demo(44100.0);
    int balance = 0;
    int64_t previous = 0;
    for (const Melody::NoteEvent& event : melody.Events()) {
        EXPECT_GE(event.frame, previous);
        EXPECT_LT(event.frame, melody.LengthInFrames());
        previous = event.frame;
        // A note-on without its note-off would leave the balance above 0.
        balance += event.velocity > 0 ? 1 : -1;
    }
    EXPECT_EQ(balance, 0);
    // Eight steps of 0.35 s plus 1.8 s give about 4.6 s.
    EXPECT_GT(melody.LengthInFrames(), 3 * 44100);
}
