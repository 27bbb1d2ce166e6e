#pragma once

#include "Performance/IPerformanceManager.h"
#include "memory/HugePageResident.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::Performance {

// The recorder of one plug-in instance: lock-free queues filled by the audio
// and render threads, emptied every millisecond by PerformanceManagersThread
// into short live histories and, between StartRecording and StopRecording,
// into recordings of bounded reserved size; named data points keep the last
// value per name. Reports are written by DumpToFile.
class PerformanceManagerImpl : public IPerformanceManager, public HugePageResident {
public:
    struct Measurement {
        std::string name;
        std::string unit;
        float value = 0.0f;
    };

    // Room reserved by each recording at its first use; a longer recording
    // reallocates and warns on every pass.
    static constexpr std::size_t kRecordingReserve = std::size_t{1} << 20;
    // Named data points kept; further names are dropped with one warning.
    static constexpr std::size_t kMaxNamedDataPoints = 4096;

    // kManualPasses leaves the passes to the caller (tests, benchmarks).
    enum class Passes { kRecorderThread, kManualPasses };

    explicit PerformanceManagerImpl(Passes passes = Passes::kRecorderThread);
    ~PerformanceManagerImpl() override;
    PerformanceManagerImpl(const PerformanceManagerImpl&) = delete;
    PerformanceManagerImpl& operator=(const PerformanceManagerImpl&) = delete;

    void SetStatisticsEnabled(bool enabled) override;
    bool IsRecordingProcess() const override;
    bool PushProcessStatistics(const ProcessStatistics& record) override;
    std::size_t GetProcessStatisticsLines(const void** lines, std::size_t capacity) const override;
    RecordStatistics GetAudioStatistics() const override;
    std::size_t GetAudioHistoryCapacity() const override;
    std::size_t CopyAudioHistory(ProcessStatistics* out, std::size_t maxCount) const override;
    bool IsThreadRunning() const override;
    bool RecordFrameStatistics(const FrameStatistics& frame) override;
    RecordStatistics GetRenderStatistics() const override;
    std::size_t CopyRenderHistory(FrameStatistics* out) const override;
    void AddMeasurement(const std::string& name, const std::string& unit, float value) override;
    bool GetNamedDataPointValue(const char* name, char* unit, float* value) const override;
    void ClearNamedDataPoints() override;
    bool QueryInfo(PerformanceInfo& info) const override;
    bool IsRecording() const override;
    void StartRecording(const char* name) override;
    void StopRecording() override;
    bool DumpToFile(const char* path, DumpOptions options) override;
    bool ProcessPendingRecords() override;
    void UpdateStatistics() override;

    // The named data points in the order of their first addition.
    std::vector<Measurement> Measurements() const;
    // The report's date source; the local clock unless replaced (tests).
    void SetClock(std::function<std::time_t()> clock);

    // Destroys the recorder (its owners release it instead of deleting it).
    void Release();

    // Taken when the module's static data is initialised.
    static std::chrono::steady_clock::time_point ModuleLoadTime();

private:
    struct State;
    // One pass over the queues (the recorder thread's, or a reader's of a registered recorder).
    static bool TakeQueuedRecords(State& state);
    static void ComputeStatistics(State& state);
    // A registered recorder's readers move what waits first: the thread rests while nothing is recorded.
    void TakeWaitingRecords() const;
    std::string BuildReport(DumpOptions options) const;
    bool WriteReport(const std::string& path, const std::string& document) const;

    std::unique_ptr<State> mState;
    bool mRegistered = false;
};

} // namespace Ondrel::JuceOndrelLib::Performance
