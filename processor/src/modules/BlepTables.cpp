/*
 * Slices the compiled band-limited steps into three tables, each also held as columns that put
 * entries one whole sample apart next to each other. The constructor builds them all when Instance
 * is first called, and ForSampleRate then only picks one. The tables point into the compiled data
 * and into mColumns, which must outlive them.
 */
#include "BlepTables.h"

#include "BlepSteps.h"

#include <algorithm>

namespace Ondrel::Processor {

void BlepTables::Build(int n, const float* entries)
{
    BlepTable& table = mTables[n];
    table.entries = entries;
    table.subSamples = BlepSteps::SubSamples(n);
    table.length = BlepSteps::Length(n);
    table.span = table.length / table.subSamples;
    table.edgeIndex = table.length / 2;
    table.lateEdge = table.span / 4;
    table.columnLength = table.span + 1;
    mColumns[n] = std::make_unique<float[]>(static_cast<size_t>(table.subSamples * table.columnLength));
    for (int64_t f = 0; f < table.subSamples; ++f)
        for (int64_t k = 0; k < table.columnLength; ++k) {
            // Column f holds entries f, f + subSamples and so on. Its last one, k = span, reaches
            // length + f when the length is a whole number of samples, so it repeats the final
            // entry.
            const int64_t i = std::min(f + k * table.subSamples, table.length - 1);
            mColumns[n][static_cast<size_t>(f * table.columnLength + k)] = table.entries[i];
        }
    table.columns = mColumns[n].get();
}

BlepTables::BlepTables()
{
    const float* entries = kBlepStepData;
    for (int n = 0; n < BlepSteps::kCount; ++n) {
        Build(n, entries);
        entries += BlepSteps::Length(n);
    }
}

const BlepTables& BlepTables::Instance()
{
    static const BlepTables tables;
    return tables;
}

const BlepTable& BlepTables::ForSampleRate(double sampleRate) const
{
    // A rate between two limits takes the higher table: 44101 gives table 1, 96000 gives table 2.
    if (sampleRate <= 44100.0)
        return mTables[0];
    if (sampleRate <= 48000.0)
        return mTables[1];
    return mTables[2];
}

} // namespace Ondrel::Processor
