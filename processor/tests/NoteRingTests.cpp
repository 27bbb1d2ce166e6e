/*
 * Tests the note queue by itself through Push and Pop, then inside the engine, where queued notes
 * take effect at the next Render. The sign of an entry's note carries its meaning: 60 starts a
 * note, -60 releases it and -1 releases all notes.
 */
#include "EngineTestSupport.h"
#include "NoteRing.h"

#include <gtest/gtest.h>

using namespace Ondrel::Processor;
using namespace Ondrel::Processor::Testing;

TEST(NoteRing, KeepsEntriesInOrder)
{
    NoteRing ring;
    ring.Push(60, 100);
    ring.Push(-60, 0);
    ring.Push(-1, 0);
    NoteRing::Entry entry;
    ASSERT_TRUE(ring.Pop(entry));
    EXPECT_EQ(entry.note, 60);
    EXPECT_EQ(entry.velocity, 100);
    ASSERT_TRUE(ring.Pop(entry));
    EXPECT_EQ(entry.note, -60);
    ASSERT_TRUE(ring.Pop(entry));
    EXPECT_EQ(entry.note, -1);
    EXPECT_FALSE(ring.Pop(entry));
}

TEST(NoteRing, WhenFullRefusesNoteOnsButKeepsReleases)
{
    NoteRing ring;
    int accepted = 0;
    // Twice the capacity is offered, all as positive notes, so the refusals begin where the
    // reserve for releases starts.
    for (int i = 0; i < 2 * NoteRing::kCapacity; ++i)
        accepted += ring.Push(21 + i % 100, 64) ? 1 : 0;
    EXPECT_EQ(accepted, NoteRing::kCapacity - NoteRing::kReleaseReserve);
    for (int i = 0; i < NoteRing::kReleaseReserve; ++i)
        EXPECT_TRUE(ring.Push(-(21 + i % 100), 0));
    EXPECT_EQ(ring.Pending(), NoteRing::kCapacity);
    // No room left at all: the newest entry becomes all-notes-off.
    EXPECT_TRUE(ring.Push(-60, 0));
    NoteRing::Entry entry;
    NoteRing::Entry last;
    while (ring.Pop(entry))
        last = entry;
    EXPECT_EQ(last.note, -1);
}

// The old 64-entry ring lost every queued note when 64 arrived between two
// blocks, so notes hung.
TEST(NoteRing, ManyNotesBetweenTwoBlocksLeaveNothingHanging)
{
    EngineHarness harness;
    // The voice count is sent and rendered first so that all 32 voices are available when the
    // notes arrive.
    harness.Event().mVoiceCount = 32;
    harness.Send(VoiceCount);
    harness.Render();
    // Notes 30 to 127 make 98 for 32 voices, so later notes must compete for voices already in
    // use.
    for (int64_t note = 30; note < 130 && note <= 127; ++note)
        harness.NoteOn(note);
    harness.Render();
    int sounding = 0;
    for (int64_t v = 0; v < kMaxVoices; ++v)
        sounding += harness.Engine().GetVoices().note[v] > 0 ? 1 : 0;
    EXPECT_EQ(sounding, 32);
    for (int64_t note = 30; note <= 127; ++note)
        harness.NoteOff(note);
    harness.Render();
    for (int64_t v = 0; v < kMaxVoices; ++v)
        EXPECT_LT(harness.Engine().GetVoices().note[v], 0) << "voice " << v;
    EXPECT_EQ(harness.Engine().GetKeyboard().heldCount, 0);
}
