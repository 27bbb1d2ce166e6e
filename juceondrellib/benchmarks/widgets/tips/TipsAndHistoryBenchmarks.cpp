// Sound-design tips and the undo history list: the overlay's paint at
// 1800 × 1125 over 40 highlight containers of which 10 are holes, one
// container's update after "highlight-on" changed, and a refresh of the
// history list over 200 transactions.
#include "BuiltGui.h"
#include "UIBuilderTestSupport.h"
#include "UndoTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "Undo/IUndoSystemGetter.h"
#include "widgets/tips/HighlightContainer.h"
#include "widgets/tips/HighlightOverlay.h"
#include "widgets/panel/UndoSystemDisplayList.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;

// Packs the two bounds as consecutive native floats, low in bytes 0 to 3 and high in bytes 4 to 7,
// which is why the parameters built from it state a dataSize of 8.
std::vector<char> RegionBytes(float low, float high)
{
    std::vector<char> bytes(8);
    std::memcpy(bytes.data(), &low, 4);
    std::memcpy(bytes.data() + 4, &high, 4);
    return bytes;
}

// 40 containers in a grid over the panel; the first 10 have a region (holes).
struct TipsPanel {
    // Body() is static, so it can run in the initializer list before any member exists. The
    // parameter names given below have to match the param attributes that Body() writes.
    TipsPanel() : gui(Body(), 1800, 1125)
    {
        FakeParameter on{"On"};
        on.value = 1.0f;
        FakeParameter set{"Set"}, unset{"Unset"};
        set.data = RegionBytes(0.0f, 1.0f);
        unset.data = RegionBytes(-1.0f, -1.0f);
        set.dataSize = unset.dataSize = 8;
        gui.GetBuilder().mParameters = {on, FakeParameter{"Edit"}, FakeParameter{"Hover"}, set, unset};
        // The result is kept rather than acted on, since a constructor cannot skip a benchmark:
        // each user of the panel tests built first and reports gui.Error().
        built = gui.Build();
    }
    static std::string Body()
    {
        std::string body = "<highlight_overlay title='Highlight Overlay' x='0' y='0' w='1800' h='1125' "
                           "bg-color='A0000000'/>";
        for (int i = 0; i < 40; ++i) {
            const std::string name = "Knob" + std::to_string(i);
            // Eight columns and five rows at a pitch of 220. Container 9 lands in column 1, row 1,
            // at x 240, y 240; the last one, 39, ends at x 1740, y 1080, still inside the overlay.
            body += "<highlightcontainer title='" + name + " bg' x='" + std::to_string(20 + (i % 8) * 220) + "' y='" +
                    std::to_string(20 + (i / 8) * 220) +
                    "' w='180' h='180' highlight-method='border'><multiple_params title='highlight-on' param='On'/>"
                    "<multiple_params title='highlight-edit' param='Edit'/>"
                    "<multiple_params title='highlight-hover' param='Hover'/>"
                    "<multiple_params title='highlighted-region' param='" +
                    (i < 10 ? "Set" : "Unset") + "'/><label title='" + name +
                    "' x='20' y='20' w='140' h='140'/></highlightcontainer>";
        }
        return body;
    }
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui;
    bool built = false;
};

void BM_HighlightOverlay_Paint1800x1125With10HolesOf40(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TipsPanel panel;
    auto* overlay = panel.gui.Get<HighlightOverlay>("Highlight Overlay");
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // what keeps a null overlay from being used below.
    if (!panel.built || overlay == nullptr) {
        state.SkipWithError(panel.gui.Error().c_str());
        return;
    }
    // Created outside the loop so that its allocation is not timed; each pass paints over the
    // result of the one before.
    juce::Image image(juce::Image::ARGB, 1800, 1125, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        overlay->PaintContent(g);
        // This pixel lies in container 20 (column 4, row 2, starting at x 900, y 460), which is
        // not one of the holes.
        benchmark::DoNotOptimize(image.getPixelAt(900, 600));
    }
    // Counted after the timed loop. The counters show whether the setup gave the intended 10 holes
    // of 40; a different number is reported, not treated as an error.
    int holes = 0;
    for (HighlightContainer* container : overlay->GetContainers())
        holes += container->IsHighlighted() ? 1 : 0;
    state.counters["containers"] = static_cast<double>(overlay->GetContainers().size());
    state.counters["holes"] = holes;
}
BENCHMARK(BM_HighlightOverlay_Paint1800x1125With10HolesOf40)->Unit(benchmark::kMicrosecond);

void BM_HighlightContainer_UpdateAfterHighlightOnChanged(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TipsPanel panel;
    auto* container = panel.gui.Get<HighlightContainer>("Knob0 bg");
    if (!panel.built || container == nullptr) {
        state.SkipWithError(panel.gui.Error().c_str());
        return;
    }
    // The id and the controller are looked up once, outside the timing. The cast is to a
    // reference, so a controller of another type throws std::bad_cast instead of giving null.
    const auto on = container->mParamIds[HighlightContainer::kOn];
    auto& controller = dynamic_cast<FakeController&>(container->GetParameterController(on));
    float value = 1.0f;
    for (auto _ : state) {
        // The parameter starts at 1, so the first pass sets 0 and each later one flips it: no pass
        // repeats the value before it.
        value = 1.0f - value;
        controller.SetValueFromHost(value);
        container->UpdateViewFromModel(on);
        benchmark::DoNotOptimize(container->IsHighlighted());
    }
}
BENCHMARK(BM_HighlightContainer_UpdateAfterHighlightOnChanged)->Unit(benchmark::kMicrosecond);

// A history of named steps, as the list reads it.
class NamedHistory : public OrvexTest::NullUndoSystem, public IUndoSystemGetter {
public:
    explicit NamedHistory(int steps)
    {
        for (int i = 0; i < steps; ++i)
            mNames.push_back("Change of parameter number " + std::to_string(i));
    }
    int32_t GetCurrentIndex() const override { return static_cast<int32_t>(mNames.size()) / 2; }
    int32_t GetTransactionCount() const override { return static_cast<int32_t>(mNames.size()); }
    std::string GetTransactionName(uint32_t index) const override
    {
        // Index 0 is the state before any step, so the names are shifted by one: index 1 reads
        // mNames[0]. The index must not exceed mNames.size().
        return index == 0 ? "Initial State" : mNames[index - 1];
    }
    // The object is its own undo system (GetUndoSystem returns it), so listeners registered
    // through either interface end up in the same AddListener.
    void AddUndoSystemListener(Listener* listener) override { AddListener(listener); }
    void RemoveUndoSystemListener(Listener* listener) override { RemoveListener(listener); }
    IUndoSystem& GetUndoSystem() override { return *this; }

private:
    std::vector<std::string> mNames;
};

void BM_UndoSystemDisplayList_Refresh200Transactions(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Declared before the list and therefore destroyed after it, so the pointer handed to the list
    // stays valid for the list's whole life.
    NamedHistory history(200);
    SResultListInfos style;
    style.fontName = "DejaVu Sans";
    style.fontSize = 12.0f;
    style.rowHeight = 20.0f;
    UndoSystemDisplayList list("History", &history, style);
    // At a row height of 20, a height of 100 has room for five rows, far fewer than the 200
    // transactions.
    list.setSize(300, 100);
    for (auto _ : state) {
        list.Refresh();
        benchmark::DoNotOptimize(list.GetRowCount());
    }
    state.counters["rows"] = list.GetRowCount();
}
BENCHMARK(BM_UndoSystemDisplayList_Refresh200Transactions)->Unit(benchmark::kMicrosecond);

} // namespace
