// The actions that move parameters together: one change propagated by a
// "notified" linked view of 16 parameters, and a 4,096-byte blob split into
// 1,024 float blocks by the data dispatcher, over controllers of a plain table.
#include "BenchParameterController.h"

#include "Preset/manager/StubPresetManager.h"
#include "actions/dispatch/DataDispatcher.h"
#include "actions/tabbed/ViewLinked.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// A parameter in a shared table of values and bytes; a notified write tells its binding, as the plug-in does.
class LinkedTableController : public OrvexBench::BenchParameterController {
public:
    // Keeps references to the generator's tables, so the generator must outlive its controllers.
    LinkedTableController(std::vector<float>& values, std::vector<char>& bytes, int id, DUI::IViewControlled* binding)
        : mValues(values), mBytes(bytes), mId(id), mBinding(binding)
    {
    }
    float GetValue() const override { return mValues[static_cast<std::size_t>(mId)]; }
    void SetValue(bool notify, float value) override
    {
        // Stored before the binding is told, so a view that reads back during the call gets the
        // new value.
        mValues[static_cast<std::size_t>(mId)] = value;
        // A write without notify stops here; this is what keeps a change from being passed on
        // further.
        if (notify && mBinding != nullptr)
            mBinding->UpdateViewFromModel(static_cast<DUI::ParamId>(mId));
    }
    std::pair<const void*, int32_t> GetData() const override
    {
        // Points into the shared vector, so it holds only until that vector is resized. The same
        // bytes come back for every id; IsDataParam marks id 0 alone as the blob.
        return {mBytes.data(), static_cast<int32_t>(mBytes.size())};
    }
    bool IsDataParam() const override { return mId == 0; }

private:
    std::vector<float>& mValues;
    std::vector<char>& mBytes;
    int mId;
    DUI::IViewControlled* mBinding;
};

class LinkedTableGenerator : public DUI::IParameterControllerGenerator {
public:
    // The count must exceed the highest id used, as the controllers index the table without a
    // check.
    explicit LinkedTableGenerator(std::size_t count) : mValues(count, 0.0f) {}
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*,
                                                         DUI::IViewControlled* binding) override
    {
        // The generator keeps no pointer to the controller, so its release is up to the caller.
        return new LinkedTableController(mValues, mBytes, id, binding);
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}

    std::vector<float> mValues;
    std::vector<char> mBytes;
};

void BM_NotifiedLinkOf16PropagatesOneChange(benchmark::State& state)
{
    LinkedTableGenerator generator(16);
    Ondrel::StubPresetManager presets;
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < 16; ++i)
        ids.push_back(i);
    Ondrel::JuceOndrelLib::ViewLinked linked("bench", presets, &generator, ids,
                                             Ondrel::JuceOndrelLib::ViewLinked::kNotified);
    float value = 0.0f;
    for (auto _ : state) {
        // Climbs by 0.01 and falls back to 0.1 once past 0.5, so each round brings a value that
        // differs from the last and a link that skips equal values would still have to write.
        value = value > 0.5f ? 0.1f : value + 0.01f;
        // Written straight into the table, then announced by hand in the next line, so the round
        // starts at the view and not at a controller's write.
        generator.mValues[0] = value;
        linked.UpdateViewFromModel(0);
        benchmark::DoNotOptimize(generator.mValues.data());
    }
    // The value is passed on without arithmetic, so the last parameter must equal it exactly.
    if (generator.mValues[15] != value)
        state.SkipWithError("the change did not propagate");
}
BENCHMARK(BM_NotifiedLinkOf16PropagatesOneChange);

void BM_DataDispatcherSplits4096BytesInto1024Blocks(benchmark::State& state)
{
    constexpr int kBlocks = 1024;
    // One more than the blocks: id 0 is the blob and ids 1 to 1024 take its parts.
    LinkedTableGenerator generator(kBlocks + 1);
    // 1024 * 4 = 4096 bytes, sized before the dispatcher is made so that pointers to the data stay
    // good.
    generator.mBytes.resize(kBlocks * sizeof(float));
    Ondrel::JuceOndrelLib::DataDispatcher::Blocks blocks;
    // Each block pairs a target id with its size of 4 bytes, one float.
    for (unsigned int i = 1; i <= kBlocks; ++i)
        blocks.emplace_back(i, 4);
    // Values that change every round, so that every block writes.
    Ondrel::JuceOndrelLib::DataDispatcher dispatcher("bench", &generator, 0, true, blocks,
                                                     std::vector<unsigned char>(kBlocks, 1), {});
    float value = 0.0f;
    for (auto _ : state) {
        // Filling the blob is not part of the split, so the clock stands still meanwhile.
        state.PauseTiming();
        value = value > 0.5f ? 0.1f : value + 0.01f;
        // Copies the bytes of the float, as the table holds chars.
        for (int i = 0; i < kBlocks; ++i)
            std::memcpy(generator.mBytes.data() + i * sizeof(float), &value, sizeof value);
        state.ResumeTiming();
        dispatcher.UpdateViewFromModel(0);
        benchmark::DoNotOptimize(generator.mValues.data());
    }
    // The last block comes from the end of the blob, so its value shows that the split went all
    // the way.
    if (generator.mValues[kBlocks] != value)
        state.SkipWithError("the blob was not split");
}
BENCHMARK(BM_DataDispatcherSplits4096BytesInto1024Blocks);

} // namespace
