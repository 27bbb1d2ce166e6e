// A macro move on the message thread: one macro driving 16 destinations through
// eight-point envelopes, with every display parameter written.
#include "Mapping/ParamMappingMgr.h"

#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Ondrel::WrapperLib;

// Each destination adds 24 parameters: its mapping parameter, amount, base, total, minimum,
// maximum, last envelope point, eight X, eight Y and the destination itself. With the macro that
// makes 1 + 16 x 24 = 385.
constexpr int32_t kDestinations = 16;
// Must stay at 2 or more, since the X positions below are divided by kPoints - 1.
constexpr std::size_t kPoints = 8;

// Parameter values in a table of their own, so that only the manager's work is measured.
class TableMappingMgr : public ParamMappingMgr {
public:
    // The index into mValues is the parameter id, so count has to cover every id in use. Each
    // value starts at 0.5.
    explicit TableMappingMgr(std::size_t count) : mValues(count, ParamValue::FromFloat(0.5f)) {}
    std::vector<ParamValue> mValues;
    std::vector<int32_t> mStored;

protected:
    // A negative id turns into a huge number in the cast, so it fails the same bound check as one
    // past the end and gives -1.
    int32_t ReadStoredDestination(int32_t modelParamId) const override
    {
        return static_cast<std::size_t>(modelParamId) < mStored.size() ? mStored[modelParamId] : -1;
    }
    // Writes are dropped, so the stored destinations stay as the benchmark filled them for the
    // whole run.
    void WriteStoredDestination(int32_t, int32_t) override {}
    const ParamValue* ReadParamValue(uint32_t id) const override
    {
        // The pointer leads straight into mValues, which is not resized after construction. An
        // unknown id gives null.
        return id < mValues.size() ? &mValues[id] : nullptr;
    }
    void WriteParamValue(int32_t, int32_t id, const ParamValue& value) override
    {
        if (static_cast<std::size_t>(id) < mValues.size())
            mValues[static_cast<std::size_t>(id)] = value;
    }
};

void PropagateMacroValueToSixteenDestinations(benchmark::State& state)
{
    // An instrument of its own each run, beside the others: the process-wide table also holds the
    // descriptions that instruments read once per process, so it is never emptied here.
    static uint32_t nextInstrument = 2000; // ids apart from those of the other benchmarks
    // The library may call this function several times while it looks for an iteration count, and
    // each call takes the next number.
    const uint32_t instrument = nextInstrument++;
    auto& array = *CSingleton<InstrumentParamDescArray>::GetInstance();
    array.AddInstrument(instrument);
    ParameterDescriptors& descriptors = array.At(instrument);
    uint32_t next = 0;
    // Registers a parameter under the next free id and returns that id. Ids run from 0 without
    // gaps, so next ends up as the number of parameters and can size the value table.
    const auto add = [&](const std::string& name, uint64_t flags, uint64_t nbMapping) {
        ParameterDescriptor record;
        record.mName = name;
        record.mMappingFlags = flags;
        record.mNbMapping = nbMapping;
        descriptors.AddParameter(std::move(record), next);
        return static_cast<int32_t>(next++);
    };
    const int32_t macro = add("Macro1", MappingFlags::kMappable, kDestinations);
    MappingFamily family;
    family.mName = "Macro1_Mapped";
    family.mDestSlot = -2;
    MappedParameterModel model;
    std::vector<int32_t> stored;
    // Entry n of every vector in the model describes the same destination, so each pass must push
    // exactly one element to each of them.
    for (int32_t n = 0; n < kDestinations; ++n) {
        const std::string index = std::to_string(n);
        model.mModelParamIds.push_back(add("Macro1_Mapped" + index, MappingFlags::kIsMappingParam, 1));
        model.mSourceIds.push_back(macro);
        model.mAmountParamIds.push_back(add("Amount" + index, MappingFlags::kMappingAmount, 1));
        model.mBaseValueParamIds.push_back(add("Base" + index, MappingFlags::kMappingBaseValue, 1));
        model.mTotalValueParamIds.push_back(add("Total" + index, MappingFlags::kMappingTotalValue, 1));
        model.mMinValueParamIds.push_back(add("Min" + index, MappingFlags::kMappingMinimum, 1));
        model.mMaxValueParamIds.push_back(add("Max" + index, MappingFlags::kMappingMaximum, 1));
        EnvelopeParamIds envelope;
        envelope.mLastActivePointIndexParamId = add("EnvLast" + index, MappingFlags::kMappingAmountEnvelope, 1);
        for (std::size_t k = 0; k < kPoints; ++k) {
            envelope.mPointXParamIds[k] = add("X" + index + "_" + std::to_string(k), 0, 1);
            envelope.mPointYParamIds[k] = add("Y" + index + "_" + std::to_string(k), 0, 1);
        }
        envelope.mPointXCount = envelope.mPointYCount = kPoints;
        model.mEnvelopes.push_back(envelope);
        model.mDestinationIds.push_back(add("Dest" + index, 0, 1));
    }
    TableMappingMgr manager(next);
    // Ids that are not mapping parameters keep -1; the loop below gives each mapping parameter its
    // destination.
    manager.mStored.assign(next, -1);
    for (int32_t n = 0; n < kDestinations; ++n) {
        manager.mStored[static_cast<std::size_t>(model.mModelParamIds[n])] = model.mDestinationIds[n];
        manager.GetSlot(0).mListenedDestinationIds.insert(model.mDestinationIds[n]);
        const EnvelopeParamIds& envelope = model.mEnvelopes[static_cast<std::size_t>(n)];
        manager.mValues[static_cast<std::size_t>(envelope.mLastActivePointIndexParamId)] = ParamValue::FromFloat(0.99f);
        for (std::size_t k = 0; k < kPoints; ++k) {
            // X runs evenly from 0 to 1 and Y is its square: point 3 sits at 3/7 = 0.429 with a
            // height of 0.184.
            const float x = static_cast<float>(k) / static_cast<float>(kPoints - 1);
            manager.mValues[static_cast<std::size_t>(envelope.mPointXParamIds[k])] = ParamValue::FromFloat(x);
            manager.mValues[static_cast<std::size_t>(envelope.mPointYParamIds[k])] = ParamValue::FromFloat(x * x);
        }
    }
    MappingSlotData& slot = manager.GetSlot(0);
    slot.mInstrumentId = static_cast<int32_t>(instrument);
    // The entry takes the address of the local family, which therefore has to outlive the manager.
    // It does, being declared first and so destroyed later.
    slot.mMappables[macro] = {&family, "Macro1", "Macro1_Mapped0", static_cast<uint64_t>(kDestinations), 0};
    slot.mModels[family.mName] = model;
    float value = 0.0f;
    for (auto _ : state) {
        // The macro moves on every iteration, so no call gets the value of the call before it.
        value = value >= 1.0f ? 0.0f : value + 0.01f;
        manager.PropagateMacroValue(macro, value);
        benchmark::DoNotOptimize(manager.mValues.data());
    }
    state.counters["destinations"] = kDestinations;
}
BENCHMARK(PropagateMacroValueToSixteenDestinations)->Unit(benchmark::kMicrosecond);

} // namespace
