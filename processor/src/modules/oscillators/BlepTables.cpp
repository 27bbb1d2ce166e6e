/*
 * Points three table records at the step data compiled into the engine and works out their derived
 * sizes; Instance builds them on first use and ForSampleRate picks one.
 */
#include "modules/oscillators/BlepTables.h"

#include "modules/oscillators/BlepSteps.h"


namespace Ondrel::Processor {

void BlepTables::Build(int n, const float* entries, const float* columns)
{
    BlepTable& table = mTables[n];
    table.entries = entries;
    table.subSamples = BlepSteps::SubSamples(n);
    table.length = BlepSteps::Length(n);
    // Integer division: 34950 entries at 1024 per sample give a span of 34, and lateEdge becomes
    // 34 / 4 = 8.
    table.span = table.length / table.subSamples;
    table.edgeIndex = table.length / 2;
    table.lateEdge = table.span / 4;
    table.columnLength = BlepSteps::ColumnLength(n);
    table.columns = columns;
}

BlepTables::BlepTables()
{
    const float* entries = kBlepStepData;
    const float* columns = kBlepColumnData;
    for (int n = 0; n < BlepSteps::kCount; ++n) {
        Build(n, entries, columns);
        // Both pointers advance by a whole table, so the compiled data must keep this order.
        entries += mTables[n].length;
        columns += mTables[n].subSamples * mTables[n].columnLength;
    }
}

const BlepTables& BlepTables::Instance()
{
    static const BlepTables tables;
    return tables;
}

const BlepTable& BlepTables::ForSampleRate(double sampleRate) const
{
    if (sampleRate <= 44100.0)
        return mTables[0];
    if (sampleRate <= 48000.0)
        return mTables[1];
    return mTables[2];
}

} // namespace Ondrel::Processor
