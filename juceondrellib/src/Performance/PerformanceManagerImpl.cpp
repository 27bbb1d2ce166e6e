/*
 * Collects audio block and OpenGL frame records from two lock-free queues and turns them into
 * histories, recordings, statistics and a report. The audio and render threads only push; a pass,
 * run by the recorder thread or by a reader that wants current data, empties both queues under the
 * mutex. Each record goes into a bounded history and, while a recording has a name, also into that
 * recording. Statistics are computed from the histories, whereas a report prefers the recordings.
 * The mutex is recursive because public methods hold it while calling helpers that lock it again.
 */
#include "Performance/PerformanceManagerImpl.h"

#include "log/CLog.h"
#include "memory/HugePageAllocator.h"
#include "Performance/PerformanceManagersThread.h"
#include "Performance/PerformanceReport.h"
#include "Performance/RecursiveMutex.h"
#include "Performance/StartTime.h"
#include "Preset/archive/AtomicFileWriter.h"

#include <boost/circular_buffer.hpp>
#include <boost/lockfree/spsc_queue.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib::Performance {
namespace {
constexpr const char* kCategory = "performance";
// Holds only until the first drained audio record with a frame count; TakeQueuedRecords then sizes
// the history to one second of blocks.
constexpr std::size_t kInitialAudioHistory = 100;

// The latest value added under one name. The unit has no terminator when both bytes are used, so
// it is read through UnitText or copied as two bytes.
struct NamedDataPoint {
    char unit[2] = {};
    uint16_t count = 0;
    float value = 0.0f;
};

CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// Takes the length from the bytes themselves: 'm', 's' gives two characters, 's' followed by a
// zero gives one, and two zeros give an empty text.
std::string UnitText(const char (&unit)[2])
{
    return std::string(unit, unit[1] != '\0' ? 2 : (unit[0] != '\0' ? 1 : 0));
}

// A report goes below the working folder: no absolute path, no "..".
bool IsAllowedReportPath(const std::string& path)
{
    const std::filesystem::path candidate(path);
    // On Windows is_absolute() alone is not enough: "C:report.txt" has a root name and
    // "\report.txt" a root directory, yet neither counts as absolute.
    if (candidate.is_absolute() || candidate.has_root_name() || candidate.has_root_directory())
        return false;
    // Compares whole path elements, so "a/../b" is refused while a file called "a..b" passes.
    return std::none_of(candidate.begin(), candidate.end(), [](const auto& part) { return part == ".."; });
}

// Reads a record as N packed floats, which the assertion on its size guards, and handles the first
// fieldCount of them. The history must not be empty, or the starting limits would be stored as
// minimum and maximum; ComputeStatistics checks that.
template <typename Record, std::size_t N>
void AccumulateStatistics(const boost::circular_buffer<Record>& history, int fieldCount, RecordStatistics& statistics)
{
    static_assert(sizeof(Record) == N * sizeof(float));
    for (int field = 0; field < fieldCount; ++field) {
        float minimum = std::numeric_limits<float>::max();
        float maximum = std::numeric_limits<float>::lowest();
        float mean = 0.0f;
        float k = 0.0f;
        for (const Record& record : history) {
            float value = 0.0f;
            std::memcpy(&value, reinterpret_cast<const char*>(&record) + field * sizeof(float), sizeof value);
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
            k += 1.0f;
            // Running mean: the values 2, 4 and 9 give 2, then (2 * 1 + 4) / 2 = 3, then (3 * 2 +
            // 9) / 3 = 5.
            mean = (mean * (k - 1.0f) + value) / k;
        }
        statistics.min[field] = minimum;
        statistics.max[field] = maximum;
        statistics.mean[field] = mean;
    }
}
} // namespace

// The audio thread writes a record into it every block: its ring lies on the huge-page arena with
// the rest of what a block reads.
using AudioQueue =
    boost::lockfree::spsc_queue<ProcessStatistics, boost::lockfree::allocator<HugePageAllocator<ProcessStatistics>>>;

// Everything the recorder shares between threads. The atomics and the producer ends of the two
// queues are used without the mutex; the other members are read and written under it. A recording
// is active exactly while currentName is not empty, and lastName keeps the name of a stopped one
// for the report.
struct PerformanceManagerImpl::State : HugePageResident {
    mutable RecursiveMutex mutex;
    bool statisticsEnabled = false;
    // Mirrors "a recording is active" for the producers, which take no lock.
    std::atomic<bool> recordingActive{false};
    std::atomic<bool> audioMeasureEnabled{true};
    std::string currentName;
    std::string lastName;
    AudioQueue audioQueue{kQueueCapacity};
    boost::circular_buffer<ProcessStatistics> audioHistory{kInitialAudioHistory};
    RecordStatistics audioStatistics;
    std::vector<ProcessStatistics> audioRecording;
    boost::lockfree::spsc_queue<FrameStatistics> renderQueue{kQueueCapacity};
    boost::circular_buffer<FrameStatistics> renderHistory{kRenderHistoryCapacity};
    RecordStatistics renderStatistics;
    std::vector<FrameStatistics> renderRecording;
    std::atomic<bool> firstPaintPending{true};
    std::unordered_map<std::string, NamedDataPoint> namedDataPoints;
    // First-addition order of the names, for the report and Measurements.
    std::vector<std::string> namedOrder;
    bool namedLimitWarned = false;
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
};

namespace {
// Moves the queued records into the recording (while one is active) and the history.
template <typename Queue, typename Record>
std::size_t Drain(Queue& queue, bool recording, std::vector<Record>& recorded, boost::circular_buffer<Record>& history)
{
    std::size_t taken = 0;
    if (recording) {
        // Reserved on the first pass of a recording, so that growing does not copy the records
        // again and again. Clearing a vector keeps its capacity, so later recordings reuse the
        // room.
        if (recorded.capacity() < PerformanceManagerImpl::kRecordingReserve)
            recorded.reserve(PerformanceManagerImpl::kRecordingReserve);
        const std::size_t before = recorded.size();
        Record record;
        while (queue.pop(record))
            recorded.push_back(record);
        taken = recorded.size() - before;
        // Only the records of this pass go on to the history, which drops its oldest entry for
        // each new one once it is full.
        for (std::size_t i = before; i < recorded.size(); ++i)
            history.push_back(recorded[i]);
        if (recorded.size() >= PerformanceManagerImpl::kRecordingReserve)
            Log().LogArgs(kCategory, CLog::kWarning,
                          "Reserve size was reached for recording. Recording is too long and will cause a "
                          "reallocation.");
    } else {
        Record record;
        while (queue.pop(record)) {
            history.push_back(record);
            ++taken;
        }
    }
    return taken;
}

// The report takes a pointer and a count, so the ring, which may wrap around, is copied into one
// contiguous block, oldest record first.
template <typename Record>
std::vector<Record> Linear(boost::circular_buffer<Record>& history)
{
    history.linearize();
    return std::vector<Record>(history.begin(), history.end());
}
} // namespace

// The state is built before Register is called, because the recorder thread may run a pass on this
// object from then on. Without registration, passes happen only when the owner calls
// ProcessPendingRecords and UpdateStatistics.
PerformanceManagerImpl::PerformanceManagerImpl(Passes passes)
    : mState(std::make_unique<State>()), mRegistered(passes == Passes::kRecorderThread)
{
    mState->namedDataPoints.max_load_factor(1.0f);
    if (mRegistered)
        PerformanceManagersThread::Instance().Register(this);
}

PerformanceManagerImpl::~PerformanceManagerImpl()
{
    // Has to come before the members are destroyed, since the recorder thread's passes work on
    // mState.
    if (mRegistered)
        PerformanceManagersThread::Instance().Unregister(this);
}

void PerformanceManagerImpl::SetStatisticsEnabled(bool enabled)
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    mState->statisticsEnabled = enabled;
}

// Called for audio blocks, so it takes no lock here; records are wanted only while there is a
// thread to drain them.
bool PerformanceManagerImpl::IsRecordingProcess() const
{
    return mState->audioMeasureEnabled.load(std::memory_order_relaxed) && IsThreadRunning();
}

namespace {
// While no recording is active the recorder thread is woken only once a queue is half full; the
// readers take what waits. A recording wants every record moved at once.
template <typename Queue>
bool WantsPass(const Queue& queue, bool recording)
{
    // With a capacity of 4096, the 2048th waiting record leaves 2048 free slots and asks for a
    // pass; 2047 waiting records do not. The free space is asked for on the producer's side, as
    // the queue requires.
    return recording || queue.write_available() <= IPerformanceManager::kQueueCapacity / 2;
}
} // namespace

bool PerformanceManagerImpl::PushProcessStatistics(const ProcessStatistics& record)
{
    // The check below also runs when the push failed: a full queue has no free slot, so the thread
    // is asked to make room for the next record.
    const bool queued = mState->audioQueue.push(record);
    if (WantsPass(mState->audioQueue, mState->recordingActive.load(std::memory_order_relaxed)))
        PerformanceManagersThread::Instance().RecordQueued();
    return queued;
}

// When capacity is smaller than the list, the first entries win: a capacity of 3 yields this
// object and the two flags, without the queue.
std::size_t PerformanceManagerImpl::GetProcessStatisticsLines(const void** lines, std::size_t capacity) const
{
    // The recorder, its flags, the audio queue's indices (each on a line of its own).
    const auto* queue = reinterpret_cast<const char*>(&mState->audioQueue);
    const void* all[] = {this, &mState->audioMeasureEnabled, &mState->recordingActive, queue,
                         queue + 64, queue + 128, queue + sizeof(mState->audioQueue) - 1};
    std::size_t count = 0;
    for (const void* line : all)
        if (count < capacity)
            lines[count++] = line;
    return count;
}

// Runs a pass on the reader's thread, because records may otherwise wait until a queue is half
// full. Callers already hold the mutex. An unregistered recorder is left alone, so its owner
// decides when records move.
void PerformanceManagerImpl::TakeWaitingRecords() const
{
    if (!mRegistered)
        return;
    TakeQueuedRecords(*mState);
    ComputeStatistics(*mState);
}

RecordStatistics PerformanceManagerImpl::GetAudioStatistics() const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    TakeWaitingRecords();
    return mState->audioStatistics;
}

// Does not drain the queue first, so a changed block size shows here only after the next pass.
std::size_t PerformanceManagerImpl::GetAudioHistoryCapacity() const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    return mState->audioHistory.capacity();
}

// The result is the size of the history, not the number copied: with 300 records and a maxCount of
// 100, the records 200 to 299 are written to out and 300 is returned.
std::size_t PerformanceManagerImpl::CopyAudioHistory(ProcessStatistics* out, std::size_t maxCount) const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    TakeWaitingRecords();
    const auto& history = mState->audioHistory;
    const std::size_t copied = std::min(maxCount, history.size());
    std::copy(history.end() - static_cast<std::ptrdiff_t>(copied), history.end(), out);
    return history.size();
}

bool PerformanceManagerImpl::IsThreadRunning() const
{
    return PerformanceManagersThread::Instance().IsRunning();
}

bool PerformanceManagerImpl::RecordFrameStatistics(const FrameStatistics& frame)
{
    // Once per recorder: the lock and the log line are accepted on the render thread this one time.
    if (frame.gpu != 0.0f && mState->firstPaintPending.exchange(false)) {
        const double seconds = SecondsSinceStart();
        AddMeasurement("First onscreen paint", "s", static_cast<float>(seconds));
        Log().LogArgs("timing", CLog::kNotice, "First onscreen paint : ", seconds, " s");
    }
    const bool queued = mState->renderQueue.push(frame);
    if (WantsPass(mState->renderQueue, mState->recordingActive.load(std::memory_order_relaxed)))
        PerformanceManagersThread::Instance().RecordQueued();
    return queued;
}

RecordStatistics PerformanceManagerImpl::GetRenderStatistics() const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    TakeWaitingRecords();
    return mState->renderStatistics;
}

std::size_t PerformanceManagerImpl::CopyRenderHistory(FrameStatistics* out) const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    TakeWaitingRecords();
    std::copy(mState->renderHistory.begin(), mState->renderHistory.end(), out);
    return mState->renderHistory.size();
}

// Keeps the newest value of a name, not an average. At the limit, known names are still updated
// and only new ones are dropped, with a single warning until ClearNamedDataPoints. A unit longer
// than two characters is cut.
void PerformanceManagerImpl::AddMeasurement(const std::string& name, const std::string& unit, float value)
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    auto found = mState->namedDataPoints.find(name);
    if (found == mState->namedDataPoints.end()) {
        if (mState->namedDataPoints.size() >= kMaxNamedDataPoints) {
            if (!std::exchange(mState->namedLimitWarned, true))
                Log().LogArgs(kCategory, CLog::kWarning, "Too many named data points; dropping ", name);
            return;
        }
        found = mState->namedDataPoints.emplace(name, NamedDataPoint{}).first;
        mState->namedOrder.push_back(name);
    }
    NamedDataPoint& point = found->second;
    point.unit[0] = unit.size() > 0 ? unit[0] : '\0';
    point.unit[1] = unit.size() > 1 ? unit[1] : '\0';
    // Stops at 65535: wrapping around to 0 would make GetNamedDataPointValue answer false for a
    // name that has a value.
    if (point.count != std::numeric_limits<uint16_t>::max())
        ++point.count;
    point.value = value;
}

// Either output pointer may be null when the caller does not want that part. For an unknown name
// neither is written.
bool PerformanceManagerImpl::GetNamedDataPointValue(const char* name, char* unit, float* value) const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    const auto found = mState->namedDataPoints.find(name != nullptr ? name : "");
    if (found == mState->namedDataPoints.end())
        return false;
    if (unit != nullptr)
        std::memcpy(unit, found->second.unit, 2);
    if (value != nullptr)
        *value = found->second.value;
    return found->second.count != 0;
}

void PerformanceManagerImpl::ClearNamedDataPoints()
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    // The map and the order list are emptied together, because BuildReport and Measurements look
    // up every listed name with at(), which throws for a missing one.
    mState->namedDataPoints.clear();
    mState->namedOrder.clear();
    mState->namedLimitWarned = false;
}

bool PerformanceManagerImpl::QueryInfo(PerformanceInfo& info) const
{
    info = PerformanceInfo{};
    return false;
}

bool PerformanceManagerImpl::IsRecording() const
{
    return mState->recordingActive.load();
}

// A null or empty name starts nothing, but still discards the earlier recordings and the last
// name.
void PerformanceManagerImpl::StartRecording(const char* name)
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    if (!mState->currentName.empty())
        Log().LogArgs(kCategory, CLog::kWarning,
                      "Starting a new recording while another was active. Discarding previous with name:",
                      mState->currentName);
    // What came before the start goes to the histories only.
    TakeWaitingRecords();
    // Cleared after the pass above: if another recording was still active, that pass added the
    // waiting records to it, and they are discarded with it.
    mState->audioRecording.clear();
    mState->renderRecording.clear();
    mState->lastName.clear();
    mState->currentName = name != nullptr ? name : "";
    // The producers read this flag only to decide on waking the thread; whether a record is
    // recorded depends on currentName, read under the mutex.
    mState->recordingActive.store(!mState->currentName.empty());
    if (mState->recordingActive.load())
        PerformanceManagersThread::Instance().RecordQueued();
}

// The recorded data stays after the stop, so that DumpToFile can report it, until the next start
// or a dump with clearAfterDump.
void PerformanceManagerImpl::StopRecording()
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    if (mState->currentName.empty())
        Log().LogArgs(kCategory, CLog::kWarning, "Stopped recording, but no recording was started.");
    // What came before the stop belongs to the recording.
    TakeWaitingRecords();
    mState->lastName = mState->currentName;
    // Must follow the pass above, which treats a recording as active only while currentName is
    // set.
    mState->currentName.clear();
    mState->recordingActive.store(false);
}

bool PerformanceManagerImpl::ProcessPendingRecords()
{
    return TakeQueuedRecords(*mState);
}

// Each queue allows one consumer at a time. The recorder thread and the readers both get here, and
// the mutex is what keeps them from popping together.
bool PerformanceManagerImpl::TakeQueuedRecords(State& state)
{
    std::lock_guard<RecursiveMutex> lock(state.mutex);
    const bool recording = !state.currentName.empty();
    const std::size_t audioTaken = Drain(state.audioQueue, recording, state.audioRecording, state.audioHistory);
    if (audioTaken > 0) {
        const ProcessStatistics& newest = state.audioHistory.back();
        // A frame count of zero would divide by zero below, so the capacity then stays as it is.
        if (newest.mFrameCount != 0) {
            // The audio history covers about one second: 48000 samples per second in blocks of 512
            // give 93 records.
            const std::size_t blocksPerSecond =
                static_cast<unsigned>(newest.mSampleRate) / static_cast<unsigned>(newest.mFrameCount);
            // A zero capacity would keep nothing; one block per second is the least kept.
            const std::size_t capacity = std::max<std::size_t>(blocksPerSecond, 1);
            if (capacity != state.audioHistory.capacity())
                state.audioHistory.rset_capacity(capacity);
        }
    }
    // Both queues are drained whatever the first one gave; the sum is compared with zero, so
    // records in either queue give true.
    return Drain(state.renderQueue, recording, state.renderRecording, state.renderHistory) + audioTaken > 0;
}

void PerformanceManagerImpl::UpdateStatistics()
{
    ComputeStatistics(*mState);
}

// When statistics are disabled or a history is empty, the earlier results stay in place. Only the
// first five of the seven audio fields are evaluated, but all seven of a frame.
void PerformanceManagerImpl::ComputeStatistics(State& state)
{
    std::lock_guard<RecursiveMutex> lock(state.mutex);
    if (!state.statisticsEnabled)
        return;
    if (!state.audioHistory.empty())
        AccumulateStatistics<ProcessStatistics, 7>(state.audioHistory, 5, state.audioStatistics);
    if (!state.renderHistory.empty())
        AccumulateStatistics<FrameStatistics, 7>(state.renderHistory, 7, state.renderStatistics);
}

// Expects the caller to hold the mutex, since it reads the names, the recordings and the histories
// without locking.
std::string PerformanceManagerImpl::BuildReport(DumpOptions options) const
{
    State& state = *mState;
    PerformanceReport report(state.lastName.empty() ? "Unnamed" : state.lastName,
                             PerformanceReport::FormatDate(state.clock()));
    if (options.namedDataPoints)
        for (const std::string& name : state.namedOrder) {
            const NamedDataPoint& point = state.namedDataPoints.at(name);
            report.AddDataPoint(name, UnitText(point.unit), point.value);
        }
    std::vector<ProcessStatistics> audio;
    std::vector<FrameStatistics> render;
    const std::vector<ProcessStatistics>* audioSource = &audio;
    const std::vector<FrameStatistics>* renderSource = &render;
    // Recordings and histories are not mixed in one report: as soon as either recording has
    // records, both sources avoid the histories, and the side without records is reported empty.
    if (!options.liveOnly && !state.audioRecording.empty()) {
        audioSource = &state.audioRecording;
        renderSource = &state.renderRecording;
    } else if (!options.liveOnly && !state.renderRecording.empty()) {
        renderSource = &state.renderRecording;
    } else {
        audio = Linear(state.audioHistory);
        render = Linear(state.renderHistory);
    }
    if (options.audio)
        report.AddAudio(audioSource->data(), audioSource->size());
    if (options.render)
        report.AddRender(renderSource->data(), renderSource->size());
    return report.Finish();
}

// A refused path, a file that does not open and an exception all end in the same error line and
// false. True is returned only once Commit has come back without throwing.
bool PerformanceManagerImpl::WriteReport(const std::string& path, const std::string& document) const
{
    try {
        if (IsAllowedReportPath(path)) {
            AtomicFileWriter writer(path);
            if (writer.Open()) {
                writer.Write(document);
                writer.Commit();
                return true;
            }
        }
    } catch (const std::exception&) {
        // Reported below like a file that cannot be opened.
    }
    Log().LogArgs(kCategory, CLog::kError, "Failed to open file for write:", path);
    return false;
}

// Holds the mutex through building and writing, so passes and readers wait for the file, while the
// producers can go on pushing. Without a path the result is true, even if the log level suppresses
// the text.
bool PerformanceManagerImpl::DumpToFile(const char* path, DumpOptions options)
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    TakeWaitingRecords();
    const std::string document = BuildReport(options);
    const std::string target = path != nullptr ? path : "";
    bool written = true;
    if (!target.empty())
        written = WriteReport(target, document);
    else if (Log().IsEnabled(kCategory, CLog::kNotice))
        Log().LogArgs(kCategory, CLog::kNotice, "Stats dump:\n", document);
    // Happens whether or not the report was written. A recording that is still active keeps its
    // name and goes on from empty.
    if (options.clearAfterDump) {
        mState->audioRecording.clear();
        mState->renderRecording.clear();
        mState->lastName.clear();
    }
    return written;
}

// Returns copies in the order in which the names were first added, so the result stays valid after
// the lock is released.
std::vector<PerformanceManagerImpl::Measurement> PerformanceManagerImpl::Measurements() const
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    std::vector<Measurement> result;
    result.reserve(mState->namedOrder.size());
    for (const std::string& name : mState->namedOrder) {
        const NamedDataPoint& point = mState->namedDataPoints.at(name);
        result.push_back({name, UnitText(point.unit), point.value});
    }
    return result;
}

// Replaces the source of the report's date. BuildReport calls it while the mutex is held, and
// calling an empty function would throw there.
void PerformanceManagerImpl::SetClock(std::function<std::time_t()> clock)
{
    std::lock_guard<RecursiveMutex> lock(mState->mutex);
    mState->clock = std::move(clock);
}

// The object must have been created with new, and must not be used after this call.
void PerformanceManagerImpl::Release()
{
    delete this;
}

std::chrono::steady_clock::time_point PerformanceManagerImpl::ModuleLoadTime()
{
    return StartTime();
}

} // namespace Ondrel::JuceOndrelLib::Performance
