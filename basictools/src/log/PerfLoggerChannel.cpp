/*
 * Collects time measures on a real-time thread and hands them to the report thread without locking
 * the writer. Start, Accumulate and Finish build one value, which AddMeasure records in the buffer
 * the logger currently names. A writer count per buffer lets the report wait until the retired
 * buffer is quiet before PrintBuffer reads it. Each measure works in one of two modes: plain
 * durations, or fractions of a reference duration once one is set.
 */
#include "PerfLoggerChannel.h"

#include "PerfLogger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace Ondrel {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// One writer per statistics record (the real-time thread); relaxed atomics
// keep the report thread's reads well defined at the cost of plain moves.
template <typename T>
void StoreMin(std::atomic<T>& target, T value)
{
    if (value < target.load(kRelaxed))
        target.store(value, kRelaxed);
}
template <typename T>
void StoreMax(std::atomic<T>& target, T value)
{
    if (value > target.load(kRelaxed))
        target.store(value, kRelaxed);
}
template <typename T>
void Add(std::atomic<T>& target, T value)
{
    // A separate load and store, not fetch_add: with a second writer on the same record an
    // addition could be lost.
    target.store(target.load(kRelaxed) + value, kRelaxed);
}

// Relies on Reset for the starting values: the minimum begins at the type's largest value, so the
// first measure replaces it.
template <typename T>
void Follow(std::atomic<T>& minimum, std::atomic<T>& maximum, std::atomic<T>& total, T value)
{
    StoreMin(minimum, value);
    StoreMax(maximum, value);
    Add(total, value);
}

// Microseconds per time-stamp-counter tick over a 10 ms sleep; fallback when the counter did not move.
double MeasureMicrosecondsPerTick(double fallback)
{
    const auto wallBefore = std::chrono::steady_clock::now();
    const int64_t ticksBefore = TimeStampCounter::Now();
    std::this_thread::sleep_for(std::chrono::microseconds(10000));
    const int64_t ticks = TimeStampCounter::Now() - ticksBefore;
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    const double microseconds = std::chrono::duration<double, std::micro>(wall).count();
    // A counter that advances 30000000 ticks in 10000 microseconds gives about 0.00033
    // microseconds per tick.
    return ticks > 0 ? microseconds / static_cast<double>(ticks) : fallback;
}

} // namespace

void PerfLoggerChannel::Statistics::Reset(bool asFraction)
{
    fraction.store(asFraction, kRelaxed);
    minimumNs.store(std::numeric_limits<int64_t>::max(), kRelaxed);
    maximumNs.store(0, kRelaxed);
    totalNs.store(0, kRelaxed);
    minimumFraction.store(std::numeric_limits<double>::max(), kRelaxed);
    maximumFraction.store(0.0, kRelaxed);
    totalFraction.store(0.0, kRelaxed);
    // The meaning depends on the mode. For durations, first is the number of measures; for
    // fractions, first counts those above the reference and second counts them all.
    first.store(0, kRelaxed);
    second.store(0, kRelaxed);
}

// mBufferIndex points into the logger, so it is valid only as long as mLogger keeps its reference.
PerfLoggerChannel::PerfLoggerChannel(const std::vector<std::string>& names, int unit)
    : mLogger(PerfLogger::GetInstance())
    , mUnit(std::clamp(unit, static_cast<int>(PerfReport::kNanoseconds), static_cast<int>(PerfReport::kMilliseconds)))
    , mBufferIndex(&mLogger->CurrentBuffer())
    , mMeasureCount(names.size())
    , mMeasures(MakeHugePageArray<Measure>(names.size()))
{
    const std::string& histogramName = mLogger->histogramMeasure;
    if (!histogramName.empty()) {
        // With duplicate names the first one gets the histogram; a name that this channel does not
        // have leaves it without one.
        const auto found = std::find(names.begin(), names.end(), histogramName);
        if (found != names.end()) {
            mHistogramMeasure = static_cast<int32_t>(found - names.begin());
            mHasHistogram = true;
        }
    }
    for (size_t i = 0; i < mMeasureCount; ++i)
        mMeasures[i].name = names[i];
    for (auto& statistics : mStatistics) {
        statistics.reset(new Statistics[mMeasureCount]);
        for (size_t i = 0; i < mMeasureCount; ++i)
            statistics[i].Reset(false);
    }
    mEnabled = mLogger->enabled;
    Calibrate();
    // The histogram settings are complete before the report thread can see the channel.
    if (mHasHistogram)
        TakeHistogramSettings(mLogger->histogram);
    // Must come last: from here on the report thread may reset and print this channel.
    mLogger->Register(this);
}

// Done before any member is destroyed; it waits for a report in progress, which may still be
// reading the statistics.
PerfLoggerChannel::~PerfLoggerChannel()
{
    mLogger->Unregister(this);
}

void PerfLoggerChannel::Calibrate()
{
    // The counter's rate is the machine's: measured once per process (the first channel waits 10 ms),
    // every later channel, such as each further instance's, takes it at once.
    static const double microsecondsPerTick = MeasureMicrosecondsPerTick(mMicrosecondsPerTick);
    mMicrosecondsPerTick = microsecondsPerTick;
}

// Puts the bounds in order and makes them differ, since Record divides by their distance. Fraction
// bounds of 0.5 and 0.5 become 0.5 and 1.5.
void PerfLoggerChannel::TakeHistogramSettings(const PerfLoggerConf::Histogram& settings)
{
    mHistogram = settings;
    if (mHistogram.minimumFraction > mHistogram.maximumFraction)
        std::swap(mHistogram.minimumFraction, mHistogram.maximumFraction);
    if (mHistogram.minimumFraction == mHistogram.maximumFraction)
        mHistogram.maximumFraction = mHistogram.minimumFraction + 1.0f;
    if (mHistogram.maximumDuration < mHistogram.minimumDuration)
        std::swap(mHistogram.minimumDuration, mHistogram.maximumDuration);
    // Equal bounds would divide by zero when a value is put in its bar.
    if (mHistogram.maximumDuration == mHistogram.minimumDuration &&
        mHistogram.maximumDuration < std::numeric_limits<int64_t>::max())
        ++mHistogram.maximumDuration;
    else if (mHistogram.maximumDuration == mHistogram.minimumDuration)
        --mHistogram.minimumDuration;
    // Only the buffer in use needs clearing here; the other one is cleared by ResetBuffer before
    // it comes into use.
    for (auto& bin : mBins[mBufferIndex->load()])
        bin.store(0, kRelaxed);
}

void PerfLoggerChannel::AddMeasure(unsigned index, int64_t value)
{
    if (index >= mMeasureCount)
        return;
    if (mEnabled) {
        const uint32_t buffer = EnterBuffer();
        Record(index, buffer, value);
        LeaveBuffer(buffer);
    }
    // Cleared even when recording is disabled, so that the next measure does not start with the
    // time of this one.
    Measure& measure = mMeasures[index];
    measure.startTick = 0;
    measure.accumulated = 0;
}

// Each call needs a matching LeaveBuffer with the returned index; without it, WaitForWriters would
// never return for that buffer.
uint32_t PerfLoggerChannel::EnterBuffer()
{
    // The writer is announced before the index is read again (both sequentially
    // consistent, as the report's swap and its read of the count): either the
    // report sees this writer and waits, or this writer sees the new index and
    // moves there. A preempted writer can never land in a buffer being read.
    uint32_t buffer = mBufferIndex->load();
    for (;;) {
        mWriters[buffer].fetch_add(1);
        const uint32_t current = mBufferIndex->load();
        if (current == buffer)
            return buffer;
        // Suppose 0 was read and the report then swapped to 1: the second read gives 1, the count
        // on 0 is taken back, and the next round announces the writer on 1.
        LeaveBuffer(buffer);
        buffer = current;
    }
}

// The release order makes the relaxed writes of the record visible to the report thread once it
// reads a count of zero.
void PerfLoggerChannel::LeaveBuffer(uint32_t buffer)
{
    mWriters[buffer].fetch_sub(1, std::memory_order_release);
}

// Call it only after the swap. While the buffer is still current, new writers keep arriving and
// the count need not settle at zero.
void PerfLoggerChannel::WaitForWriters(uint32_t buffer) const
{
    while (mWriters[buffer].load() != 0)
        std::this_thread::yield();
}

void PerfLoggerChannel::CountInBin(uint32_t buffer, int bin)
{
    Add(mBins[buffer][static_cast<size_t>(bin)], 1u);
}

// The caller must be between EnterBuffer and LeaveBuffer for this buffer. A positive reference
// selects the fraction figures, anything else the duration figures, and the histogram bounds
// follow the same choice.
void PerfLoggerChannel::Record(unsigned index, uint32_t buffer, int64_t value)
{
    Statistics& statistics = mStatistics[buffer][index];
    const int64_t reference = mMeasures[index].reference.load(kRelaxed);
    const bool inHistogram = mHasHistogram && static_cast<int32_t>(index) == mHistogramMeasure;
    const int bars = mHistogram.bars;

    if (reference <= 0) {
        Follow(statistics.minimumNs, statistics.maximumNs, statistics.totalNs, value);
        Add(statistics.first, 1u);
        if (inHistogram) {
            const int64_t lower = mHistogram.minimumDuration;
            const int64_t upper = mHistogram.maximumDuration;
            // The upper bound is exclusive. With bounds 1000 and 2000 and 10 bars, 1250 falls in
            // bar 250 * 10 / 1000 = 2, and 2000 goes to the bin above. The 128-bit arithmetic
            // keeps the differences and the product from overflowing when the bounds are far
            // apart.
            const int bin = value < lower    ? PerfReport::kBelowBin
                            : value >= upper ? PerfReport::kAboveBin
                                             : static_cast<int>((static_cast<__int128>(value) - lower) * bars /
                                                                (static_cast<__int128>(upper) - lower));
            CountInBin(buffer, bin);
        }
        return;
    }

    // A value equal to the reference is not counted as above it.
    if (value > reference)
        Add(statistics.first, 1u);
    const double fraction = static_cast<double>(value) / static_cast<double>(reference);
    Follow(statistics.minimumFraction, statistics.maximumFraction, statistics.totalFraction, fraction);
    Add(statistics.second, 1u);
    if (inHistogram) {
        const double lower = mHistogram.minimumFraction;
        const double upper = mHistogram.maximumFraction;
        // Holds for fractions under the minimum. With bounds 0.0 and 2.0 and 20 bars, a value of
        // 1500 against a reference of 1000 is 1.5 and falls in bar 15.
        int bin = PerfReport::kBelowBin;
        if (fraction >= upper)
            bin = PerfReport::kAboveBin;
        else if (fraction >= lower)
            // Rounding must not carry a value just below the maximum out of the bars.
            bin = std::min(bars - 1, static_cast<int>((fraction - lower) * bars / (upper - lower)));
        CountInBin(buffer, bin);
    }
}

void PerfLoggerChannel::Start(unsigned index)
{
    if (index < mMeasureCount)
        mMeasures[index].startTick = TimeStampCounter::Now();
}

// Adds time measured elsewhere to the pending value. It needs no Start: Finish records the
// accumulated time alone when the clock was not started.
void PerfLoggerChannel::Accumulate(unsigned index, int64_t nanoseconds)
{
    if (index < mMeasureCount)
        mMeasures[index].accumulated += nanoseconds;
}

// Records nothing when the measure was neither started nor given accumulated time, so an unmatched
// call leaves the statistics as they were.
void PerfLoggerChannel::Finish(unsigned index)
{
    if (index >= mMeasureCount)
        return;
    const Measure& measure = mMeasures[index];
    if (measure.startTick != 0) {
        const double ticks = static_cast<double>(TimeStampCounter::Now() - measure.startTick);
        // Ticks times microseconds per tick times 1000 gives nanoseconds: 3000 ticks at 0.0005 are
        // 1500 ns. AddMeasure then clears the start tick and the accumulated time.
        AddMeasure(index, static_cast<int64_t>(ticks * 1000.0 * mMicrosecondsPerTick) + measure.accumulated);
    } else if (measure.accumulated != 0) {
        AddMeasure(index, measure.accumulated);
    }
}

void PerfLoggerChannel::SetReferenceDuration(unsigned index, int64_t nanoseconds)
{
    if (index >= mMeasureCount)
        return;
    Measure& measure = mMeasures[index];
    const bool fraction = nanoseconds > 0;
    // Only a change between duration and fraction mode drops the figures gathered so far, because
    // the two kinds cannot share a line. Going from one positive reference to another keeps them.
    if (fraction != (measure.reference.load(kRelaxed) > 0)) {
        const uint32_t buffer = EnterBuffer();
        // The other buffer needs no reset here, since ResetBuffer gives it the mode of the
        // reference before the next swap.
        mStatistics[buffer][index].Reset(fraction);
        LeaveBuffer(buffer);
    }
    measure.reference.store(nanoseconds, kRelaxed);
}

// Takes no lock: the names are written in the constructor, before the channel is registered, and
// only read afterwards.
size_t PerfLoggerChannel::LongestName() const
{
    size_t longest = 0;
    for (size_t i = 0; i < mMeasureCount; ++i)
        longest = std::max(longest, mMeasures[i].name.size());
    return longest;
}

// Meant for the buffer out of use; PerfLogger::Report calls it just before the swap.
void PerfLoggerChannel::ResetBuffer(uint32_t buffer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (size_t i = 0; i < mMeasureCount; ++i)
        mStatistics[buffer][i].Reset(mMeasures[i].reference.load(kRelaxed) > 0);
    for (auto& bin : mBins[buffer])
        bin.store(0, kRelaxed);
}

bool PerfLoggerChannel::PrintBuffer(std::ostream& out, uint32_t buffer, size_t nameWidth, bool colour)
{
    std::lock_guard<std::mutex> lock(mMutex);
    bool printedLine = false;
    for (size_t i = 0; i < mMeasureCount; ++i) {
        const Statistics& statistics = mStatistics[buffer][i];
        // The mode is read from the buffer's own record, not from the reference, which may have
        // changed since these figures were gathered.
        if (statistics.fraction.load(kRelaxed)) {
            const PerfReport::FractionFigures figures{statistics.totalFraction.load(kRelaxed),
                                                      statistics.minimumFraction.load(kRelaxed),
                                                      statistics.maximumFraction.load(kRelaxed),
                                                      statistics.first.load(kRelaxed), statistics.second.load(kRelaxed)};
            // Without a measure the minimum still holds its starting value, the largest double, so
            // the line is left out.
            if (figures.count == 0)
                continue;
            PerfReport::PrintFractionLine(out, mMeasures[i].name, nameWidth, figures, colour);
        } else {
            const PerfReport::DurationFigures figures{statistics.totalNs.load(kRelaxed),
                                                      statistics.minimumNs.load(kRelaxed),
                                                      statistics.maximumNs.load(kRelaxed),
                                                      statistics.first.load(kRelaxed)};
            if (figures.count == 0)
                continue;
            PerfReport::PrintDurationLine(out, mMeasures[i].name, nameWidth, figures, mUnit);
        }
        printedLine = true;
    }
    if (!mHasHistogram)
        return printedLine;

    PerfReport::Bins bins{};
    // Copies the counts into a plain array, which the test for an empty histogram and the printing
    // then share.
    for (size_t i = 0; i < bins.size(); ++i)
        bins[i] = mBins[buffer][i].load(kRelaxed);
    if (*std::max_element(bins.begin(), bins.end()) == 0)
        return false;
    // Tells the printer which pair of bounds the bars stand for, fractions or durations.
    const bool fraction = mStatistics[buffer][static_cast<size_t>(mHistogramMeasure)].fraction.load(kRelaxed);
    PerfReport::PrintHistogram(out, mMeasures[mHistogramMeasure].name, mHistogram, fraction, mUnit, bins);
    return true;
}

} // namespace Ondrel
