// A long host block cut into chunks: each chunk's audio, events, parameter
// points and transport start at the chunk's first frame.
#include "VST3/host/HostBlockSplitter.h"

#include "HostProcessDataFakes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ondrel::WrapperLib;
using namespace Steinberg;

namespace {

// One row of the expected split. Offsets count from the chunk's start, not from the host block's.
struct ChunkCase {
    int32_t start;
    int32_t frames;
    std::vector<int32_t> eventOffsets;            // relative offsets the chunk shows
    // A queue without a point in the chunk is not shown at all, so the outer size is also the
    // expected queue count.
    std::vector<std::vector<int32_t>> queuePoints; // per shown queue, its relative offsets
};

// Collects the offsets in index order, so the comparison also checks the order of the events.
std::vector<int32_t> EventOffsets(Vst::IEventList& events)
{
    std::vector<int32_t> offsets;
    for (int32 index = 0; index < events.getEventCount(); ++index) {
        Vst::Event event{};
        EXPECT_EQ(events.getEvent(index, event), kResultOk);
        offsets.push_back(event.sampleOffset);
    }
    return offsets;
}

// Keeps only offsets: parameter ids and point values are read but not compared.
std::vector<std::vector<int32_t>> QueuePoints(Vst::IParameterChanges& changes)
{
    std::vector<std::vector<int32_t>> queues;
    for (int32 index = 0; index < changes.getParameterCount(); ++index) {
        Vst::IParamValueQueue* queue = changes.getParameterData(index);
        std::vector<int32_t> offsets;
        for (int32 point = 0; point < queue->getPointCount(); ++point) {
            int32 offset = 0;
            Vst::ParamValue value = 0.0;
            EXPECT_EQ(queue->getPoint(point, offset, value), kResultOk);
            offsets.push_back(offset);
        }
        queues.push_back(offsets);
    }
    return queues;
}

TEST(HostBlockSplitter, EachChunkShowsItsOwnEventsPointsAudioAndTransport)
{
    FakeHostBlock block(10000);
    // An event before the block goes to the first chunk, one past its end to the last.
    for (const int32_t offset : {-3, 0, 4095, 4096, 8191, 8192, 9999, 10005})
        block.events.AddNoteOn(0, 60, 1.0f, offset);
    // Queue 7 has one point in each chunk and queue 8 only one, at 4100, so just the middle chunk
    // shows both.
    block.changes.mQueues.emplace_back(7, std::vector<std::pair<int32, double>>{{0, 0.1}, {5000, 0.2}, {9000, 0.3}});
    block.changes.mQueues.emplace_back(8, std::vector<std::pair<int32, double>>{{4100, 0.5}});
    Vst::ProcessContext context{};
    // The two flags mark tempo and musical position as valid; the musical position expected per
    // chunk is worked out from both.
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid;
    context.sampleRate = 48000.0;
    context.tempo = 120.0;
    context.projectTimeSamples = 1000;
    context.projectTimeMusic = 2.0;
    block.data.processContext = &context;

    HostBlockSplitter splitter;
    // Room for four queues, more than the two used here, so none is dropped.
    splitter.Prepare(4);
    // The last chunk is the remainder, 10000 - 8192 = 1808 frames. Host offset 5000 shows as 5000
    // - 4096 = 904 in the second chunk, and 9000 as 808 in the third. Events outside the block are
    // clamped: -3 becomes 0, and 10005 becomes 1807, the last frame, beside 9999.
    const std::vector<ChunkCase> cases = {
        {0, 4096, {0, 0, 4095}, {{0}}},
        {4096, 4096, {0, 4095}, {{904}, {4}}},
        {8192, 1808, {0, 1807, 1807}, {{808}}},
    };
    for (const ChunkCase& expected : cases) {
        SCOPED_TRACE("chunk at " + std::to_string(expected.start));
        Vst::ProcessData& chunk = splitter.Chunk(block.data, expected.start, expected.frames);
        EXPECT_EQ(chunk.numSamples, expected.frames);
        ASSERT_EQ(chunk.numOutputs, 1);
        // The same addresses as the host's buffers, moved on by the start: the chunk writes
        // straight into them, with no copy.
        EXPECT_EQ(chunk.outputs[0].channelBuffers32[0], block.left.data() + expected.start);
        EXPECT_EQ(chunk.outputs[0].channelBuffers32[1], block.right.data() + expected.start);
        EXPECT_EQ(EventOffsets(*chunk.inputEvents), expected.eventOffsets);
        // Reading an event twice, or out of order, answers the same.
        if (chunk.inputEvents->getEventCount() > 1) {
            // Event 1 is read before event 0, after EventOffsets has already gone through the
            // whole list.
            Vst::Event second{};
            Vst::Event first{};
            chunk.inputEvents->getEvent(1, second);
            chunk.inputEvents->getEvent(0, first);
            EXPECT_EQ(first.sampleOffset, expected.eventOffsets[0]);
        }
        EXPECT_EQ(QueuePoints(*chunk.inputParameterChanges), expected.queuePoints);
        EXPECT_EQ(chunk.processContext->projectTimeSamples, 1000 + expected.start);
        // 120 beats a minute are 2 quarter notes a second, so the chunk at 4096 starts at 2.0 +
        // 4096 / 48000 * 2, about 2.171.
        EXPECT_DOUBLE_EQ(chunk.processContext->projectTimeMusic, 2.0 + expected.start / 48000.0 * 2.0);
    }
    // The host's own records are left as they were.
    EXPECT_EQ(block.data.numSamples, 10000);
    // Checked after the last chunk, so a start offset left behind in the host's pointers or
    // context would show.
    EXPECT_EQ(block.data.outputs[0].channelBuffers32[0], block.left.data());
    EXPECT_EQ(context.projectTimeSamples, 1000);
}

// The limit given to Prepare holds for parameter queues: of three queues with room for two, two
// are shown.
TEST(HostBlockSplitter, QueuesBeyondThePreparedRoomAreDroppedAndMissingListsStayMissing)
{
    FakeHostBlock block(5000);
    for (Vst::ParamID id = 0; id < 3; ++id)
        block.changes.mQueues.emplace_back(id, std::vector<std::pair<int32, double>>{{10, 0.5}});
    block.data.inputEvents = nullptr;
    HostBlockSplitter splitter;
    splitter.Prepare(2);
    Vst::ProcessData& chunk = splitter.Chunk(block.data, 0, 4096);
    EXPECT_EQ(chunk.inputParameterChanges->getParameterCount(), 2);
    // Index 2 is the first past the count and answers null, not the dropped queue.
    EXPECT_EQ(chunk.inputParameterChanges->getParameterData(2), nullptr);
    // A list the host did not pass stays null, so the receiver must check for it as with the
    // host's own data.
    EXPECT_EQ(chunk.inputEvents, nullptr);
    EXPECT_EQ(chunk.processContext, nullptr);
}

} // namespace
