#pragma once

#include "Performance/DumpOptions.h"
#include "Performance/FrameStatistics.h"
#include "Performance/PerformanceInfo.h"
#include "Performance/ProcessStatistics.h"
#include "Performance/RecordStatistics.h"

#include <cstddef>
#include <string>

namespace Ondrel::JuceOndrelLib::Performance {

// The performance recorder of one plug-in instance. The audio thread calls
// only IsRecordingProcess and PushProcessStatistics, the render thread only
// RecordFrameStatistics; both are lock-free. Everything else is thread-safe.
class IPerformanceManager {
public:
    virtual ~IPerformanceManager() = default;

    virtual void SetStatisticsEnabled(bool enabled) = 0;
    // Whether audio records are wanted (the recorder thread runs).
    virtual bool IsRecordingProcess() const = 0;
    // False (record dropped) when the queue is full.
    virtual bool PushProcessStatistics(const ProcessStatistics& record) = 0;
    // Up to capacity addresses of what the two calls above read, for a caller that asks the cache for
    // them ahead of a block; returns their number. Message side.
    virtual std::size_t GetProcessStatisticsLines(const void** lines, std::size_t capacity) const = 0;
    virtual RecordStatistics GetAudioStatistics() const = 0;
    virtual std::size_t GetAudioHistoryCapacity() const = 0;
    // Copies the newest min(maxCount, size) records, oldest first; returns
    // the number the history holds.
    virtual std::size_t CopyAudioHistory(ProcessStatistics* out, std::size_t maxCount) const = 0;
    virtual bool IsThreadRunning() const = 0;
    // Keeps one OpenGL frame's statistics; false when the queue is full.
    virtual bool RecordFrameStatistics(const FrameStatistics& frame) = 0;
    virtual RecordStatistics GetRenderStatistics() const = 0;
    // Copies every record of the render history (out has room for
    // kRenderHistoryCapacity), oldest first; returns their number.
    virtual std::size_t CopyRenderHistory(FrameStatistics* out) const = 0;
    virtual void AddMeasurement(const std::string& name, const std::string& unit, float value) = 0;
    // False for an unknown name; otherwise fills unit (two bytes, not
    // terminated) and value and answers whether the count is not 0.
    virtual bool GetNamedDataPointValue(const char* name, char* unit, float* value) const = 0;
    virtual void ClearNamedDataPoints() = 0;
    virtual bool QueryInfo(PerformanceInfo& info) const = 0;
    // Whether a recording is active (any thread, lock-free).
    virtual bool IsRecording() const = 0;
    virtual void StartRecording(const char* name) = 0;
    virtual void StopRecording() = 0;
    // Writes the report to path, or to the log when path is empty. Answers false when a path was
    // given and nothing could be written there, so the caller does not announce a report that is
    // not on disk.
    virtual bool DumpToFile(const char* path, DumpOptions options) = 0;
    // One pass of the recorder thread: queued records into histories and recordings. Answers
    // whether any record was queued.
    virtual bool ProcessPendingRecords() = 0;
    virtual void UpdateStatistics() = 0;

    static constexpr std::size_t kQueueCapacity = 4096;
    static constexpr std::size_t kRenderHistoryCapacity = 100;
};

} // namespace Ondrel::JuceOndrelLib::Performance
