#pragma once

#include "memory/HugePageArray.h"
#include "memory/HugePageResident.h"
#include "threads/CSingleton.h"
#include "PerfLoggerConf.h"
#include "PerfReportFormat.h"
#include "TimeStampCounter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace Ondrel {

class PerfLogger;

// A fixed list of named measures fed from the real-time path and reported by
// the process's one PerfLogger. Measures go into one of two statistics
// buffers, the one the logger's current-buffer index names; the report thread
// reads the other. Recording takes no lock and allocates nothing.
class PerfLoggerChannel : public HugePageResident {
public:
    // One measure. A reference duration above 0 makes it a fraction measure
    // (duration / reference, e.g. the share of an audio block's time).
    struct Measure {
        std::string name;
        int64_t startTick = 0;   // time-stamp counter at the start, 0 when not running
        int64_t accumulated = 0; // ns from earlier parts of the same measure
        std::atomic<int64_t> reference{0};
    };

    // Registers with the logger (created with the first channel); blocks about
    // 10 ms to calibrate the time-stamp counter. unit: 0 ns, 1 µs, 2 ms.
    PerfLoggerChannel(const std::vector<std::string>& names, int unit);
    ~PerfLoggerChannel();
    PerfLoggerChannel(const PerfLoggerChannel&) = delete;
    PerfLoggerChannel& operator=(const PerfLoggerChannel&) = delete;

    // Records one value in ns; real-time safe. Ends the measure (start tick
    // and accumulated time back to 0) even when the logger is off.
    void AddMeasure(unsigned index, int64_t value);

    // Timing on the real-time path.
    void Start(unsigned index);
    void Accumulate(unsigned index, int64_t nanoseconds);
    // Records the running time plus the accumulated time, or the accumulated
    // time alone when not running; nothing when neither.
    void Finish(unsigned index);
    // A change of kind (duration <-> fraction) first resets the measure's
    // statistics in the current buffer.
    void SetReferenceDuration(unsigned index, int64_t nanoseconds);

    size_t MeasureCount() const { return mMeasureCount; }
    const Measure& GetMeasure(unsigned index) const { return mMeasures[index]; }
    // What recording a value of measure index reads and writes with the logger off (the channel's
    // words and the measure), for a caller that asks the cache for them ahead.
    std::array<const void*, 3> MeasureLines(unsigned index) const { return {this, &mEnabled, &mMeasures[index]}; }
    double MicrosecondsPerTick() const { return mMicrosecondsPerTick; }
    bool Enabled() const { return mEnabled; }
    // -1 when the channel has no histogram.
    int HistogramMeasure() const { return mHasHistogram ? mHistogramMeasure : -1; }
    const PerfLoggerConf::Histogram& HistogramSettings() const { return mHistogram; }

    // The report thread's side, under the logger's lock.
    size_t LongestName() const;
    void ResetBuffer(uint32_t buffer);
    // Returns once no measure is being recorded into the buffer (called after
    // the swap, before the buffer is read).
    void WaitForWriters(uint32_t buffer) const;
    // Prints the buffer's measure lines and histogram; true when it printed
    // its histogram (histogram channel) or a measure line (other channels).
    bool PrintBuffer(std::ostream& out, uint32_t buffer, size_t nameWidth, bool colour);

private:
    struct Statistics {
        std::atomic<bool> fraction{false};
        std::atomic<int64_t> minimumNs{0};
        std::atomic<int64_t> maximumNs{0};
        std::atomic<int64_t> totalNs{0};
        std::atomic<double> minimumFraction{0.0};
        std::atomic<double> maximumFraction{0.0};
        std::atomic<double> totalFraction{0.0};
        std::atomic<uint32_t> first{0};  // durations: count; fractions: above the reference
        std::atomic<uint32_t> second{0}; // fractions: count
        void Reset(bool asFraction);
    };
    using Bins = std::array<std::atomic<uint32_t>, PerfReport::kBinCount>;

    // The buffer now current, announced as written to until LeaveBuffer.
    uint32_t EnterBuffer();
    void LeaveBuffer(uint32_t buffer);
    void Record(unsigned index, uint32_t buffer, int64_t value);
    void CountInBin(uint32_t buffer, int bin);
    void Calibrate();
    void TakeHistogramSettings(const PerfLoggerConf::Histogram& settings);

    // First member: the logger outlives everything below.
    CRefCountedSingleton<PerfLogger>::Ref mReference;
    PerfLogger* mLogger;
    int32_t mUnit;
    const std::atomic<uint32_t>* mBufferIndex;
    size_t mMeasureCount;
    std::unique_ptr<Statistics[]> mStatistics[2];
    HugePageArray<Measure> mMeasures;
    std::mutex mMutex;
    double mMicrosecondsPerTick = 1.0;
    bool mEnabled = false;
    Bins mBins[2] = {};
    std::atomic<uint32_t> mWriters[2] = {}; // measures being recorded into each buffer
    int32_t mHistogramMeasure = -1;
    bool mHasHistogram = false;
    PerfLoggerConf::Histogram mHistogram;
};

} // namespace Ondrel
