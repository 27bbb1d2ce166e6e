// Panel controls: the partial selector's refresh of all 12 items after a mute
// change (every item's status worked out, published and shown), and one drag
// step over 8 processing-order slots (the reorder, the flex relayout, the
// order and position parameters written).
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/builder/SShared.h"
#include "widgets/panel/DraggableSlot.h"
#include "widgets/panel/DraggableSlotContainer.h"
#include "widgets/panel/PartialSelector.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::DraggableSlot;
using Ondrel::JuceOndrelLib::DraggableSlotContainer;
using Ondrel::JuceOndrelLib::PartialSelector;

// A parameter that keeps what is written: discrete with count values, or a data block of size bytes.
class Stored : public OrvexBench::BenchParameterController {
public:
    Stored(int count, std::size_t size) : mCount(count), mData(size) {}
    float GetValue() const override { return mValue; }
    int GetItemCount() const override { return mCount; }
    int GetItemIndex() const override { return mIndex; }
    std::size_t GetDataSize() const override { return mData.size(); }
    bool IsDataParam() const override { return !mData.empty(); }
    std::pair<const void*, int32_t> GetData() const override
    {
        return {mData.data(), static_cast<int32_t>(mData.size())};
    }
    void SetData(const void* data, int32_t size, bool) override
    {
        mData.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    }
    void SetValue(bool, float value) override { mValue = value; }

    float mValue = 0.0f;
    int mIndex = 0;

private:
    int mCount;
    std::vector<char> mData;
};

// Parameter id -> (item count, data size).
class Generator : public DUI::IParameterControllerGenerator {
public:
    using Shape = std::function<std::pair<int, std::size_t>(int id)>;
    explicit Generator(Shape shape) : mShape(std::move(shape)) {}
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        const auto [count, size] = mShape(id);
        return new Stored(count, size);
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}

private:
    Shape mShape;
};

constexpr int kPartials = 12;
constexpr int kSlots = 8;

std::vector<DUI::ParamId> Ids(int count)
{
    std::vector<DUI::ParamId> ids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        ids[static_cast<std::size_t>(i)] = static_cast<DUI::ParamId>(i);
    return ids;
}

void BM_PartialSelector_RefreshAfterMute12(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The selector (13 values), then on, mute and solo per partial.
    Generator generator([](int id) { return std::pair<int, std::size_t>(id == 0 ? kPartials + 1 : 0, 0); });
    PartialSelector selector("ps", &generator, Ids(1 + 3 * kPartials), kPartials, false);
    selector.setBounds(0, 0, 480, 40);
    for (int k = 1; k <= kPartials; ++k) {
        auto item = std::make_unique<DUI::SmartComponent>("ps_Item_" + std::to_string(k));
        item->setBounds(40 * (k - 1), 0, 36, 36);
        selector.addAndMakeVisible(selector.AddSmartChild(std::move(item)));
    }
    selector.UpdateAfterChildrenLoading();
    selector.SetLooks({juce::Colour(0xff101010u), juce::Colour(0xff303030u), juce::Colour(0xff505050u),
                       juce::Colour(0xff707070u), {}, {}, {}, {}, {}});
    auto& mute = dynamic_cast<Stored&>(selector.GetParameterControllerAt(1 + kPartials + 3));
    const DUI::ParamId muteId = selector.GetEntries()[1 + kPartials + 3].paramId;
    for (auto _ : state) {
        mute.mValue = mute.mValue == 0.0f ? 1.0f : 0.0f;
        selector.UpdateViewFromModel(muteId);
    }
    benchmark::DoNotOptimize(selector.GetSmartChildren().back().child->Background().GetColour());
}
BENCHMARK(BM_PartialSelector_RefreshAfterMute12)->Unit(benchmark::kMicrosecond);

void BM_DraggableSlots_Reorder8(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // The order (8 bytes), then one position parameter of 8 values per slot.
    Generator generator(
        [](int id) { return id == 0 ? std::pair<int, std::size_t>(0, kSlots) : std::pair<int, std::size_t>(kSlots, 0); });
    DraggableSlotContainer chain("chain", kSlots, &generator, Ids(1 + kSlots));
    chain.setBounds(0, 0, 800, 60);
    chain.setVisible(true); // a hidden flex container skips its layout
    std::vector<DraggableSlot*> slots;
    for (int i = 0; i < kSlots; ++i) {
        auto slot = std::make_unique<DraggableSlot>("slot" + std::to_string(i), static_cast<uint8_t>(i),
                                                    std::vector<std::string>{}, nullptr);
        slot->setBounds(0, 0, 90, 60);
        slots.push_back(slot.get());
        chain.addAndMakeVisible(chain.AddSmartChild(std::move(slot)));
    }
    DUI::SShared shared;
    chain.UpdateAfterChildrenLoading();
    chain.InitAfterAllGUILoaded(shared);
    if (chain.GetFlexBox().items.size() != kSlots) {
        state.SkipWithError("the slots were not laid out");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        // The first slot over the last, then back: every place moves.
        if (forward)
            chain.MoveOver(*chain.GetSlots().front(), *chain.GetSlots().back());
        else
            chain.MoveOver(*chain.GetSlots().back(), *chain.GetSlots().front());
        forward = !forward;
    }
    benchmark::DoNotOptimize(chain.GetOrder().data());
}
BENCHMARK(BM_DraggableSlots_Reorder8)->Unit(benchmark::kMicrosecond);

} // namespace
