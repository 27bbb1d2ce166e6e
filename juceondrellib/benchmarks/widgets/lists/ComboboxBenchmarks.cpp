// The combo box: a model update with its text, the paint of a 200 x 24 box
// with its glyph, and building the menu of a 128-value parameter with a
// sub-menu of 16 items (the menu runner answers at once).
#include "opengl/XvfbSupport.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/lists/Combobox.h"
#include "Utils/PopupMenuRunner.h"

#include "BenchParameterController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::Combobox;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// A discrete parameter of n values.
class Controller : public OrvexBench::BenchParameterController {
public:
    // The count fixes the item list for the controller's lifetime. The texts run from "Value 0" to
    // "Value n-1", so the number in a text equals its index.
    explicit Controller(int count) : BenchParameterController("Voices")
    {
        for (int i = 0; i < count; ++i)
            mItems.push_back("Value " + std::to_string(i));
    }
    float GetValue() const override { return mValue; }
    std::vector<std::string> GetItemList() const override { return mItems; }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    int GetItemIndex() const override
    {
        const int n = GetItemCount();
        // Cuts the 0 to 1 value into n equal bands and takes the band's index. With 16 items 0.5
        // gives 8, while 1.0 gives 16 and is clamped to 15, the last item. There must be at least
        // one item, since std::clamp needs a low bound that is not above the high one.
        return std::clamp(static_cast<int>(mValue * static_cast<float>(n)), 0, n - 1);
    }
    void SetValue(bool, float value) override { mValue = value; }

    float mValue = 0.0f;

private:
    std::vector<std::string> mItems;
};

class Generator : public IParameterControllerGenerator {
public:
    explicit Generator(int count) : mCount(count) {}
    IParameterController* CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        // A new controller per call, so two boxes sharing one generator would still hold separate
        // values.
        return new Controller(mCount);
    }
    void RebindParameterController(IParameterController*, int) override {}

private:
    int mCount;
};

Controller& ControllerOf(Combobox& box)
{
    // The cast is unchecked. It holds because the boxes here are built with Generator, which
    // creates nothing but Controller; a box fed by another generator must not be passed in.
    return static_cast<Controller&>(box.GetParameterController(-1));
}

void BM_Combobox_UpdateViewFromModelWithText(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Generator generator(16);
    // The box receives a plain pointer to the generator, so the generator is declared first and is
    // destroyed after the box.
    Combobox box("c", &generator, {0});
    box.setBounds(0, 0, 200, 24);
    int step = 0;
    for (auto _ : state) {
        // Steps through the 16 items in order, so the text differs from one update to the next.
        // Step 7 gives 7/15, which times 16 is 7.47 and so item 7; step 15 gives 1.0, clamped to
        // item 15. The field is written directly, which leaves UpdateViewFromModel to fetch the
        // new value.
        ControllerOf(box).mValue = static_cast<float>(step++ % 16) / 15.0f;
        box.UpdateViewFromModel(-1);
        benchmark::DoNotOptimize(box.GetText().size());
    }
}
BENCHMARK(BM_Combobox_UpdateViewFromModelWithText)->Unit(benchmark::kMicrosecond);

void BM_Combobox_Paint200x24WithGlyph(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Generator generator(16);
    Combobox box("c", &generator, {0});
    box.setBounds(0, 0, 200, 24);
    box.mDropDownDisplayed = true;
    box.mDropDownGlyph = "v";
    box.mDropDownFont = juce::Font("DejaVu Sans", 12.0f, juce::Font::plain);
    box.SetBackgroundColour(juce::Colour(0xff202020));
    box.SetTextColour(juce::Colours::white);
    box.UpdateAfterChildrenLoading();
    juce::Image image(juce::Image::ARGB, 200, 24, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        // The true argument makes JUCE ignore the component's own alpha level. Children are
        // painted as well, unlike with a bare paint call.
        box.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}
BENCHMARK(BM_Combobox_Paint200x24WithGlyph)->Unit(benchmark::kMicrosecond);

void BM_Combobox_BuildMenu128With16InSubMenu(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Generator generator(128);
    Combobox box("c", &generator, {0});
    box.setBounds(0, 0, 200, 24);
    // Indices 0 to 111 stay in the main menu. The remaining 16 of the 128, 112 to 127, go to the
    // sub-menu added below, so the two ranges must be changed together.
    box.SetDisplayOrder([] {
        std::vector<int> order;
        for (int i = 0; i < 112; ++i)
            order.push_back(i);
        return order;
    }());
    box.AddSubMenu("More", "112-127");
    // Captured by reference in the shower's callback, so it has to be declared before the shower
    // and outlive it.
    int items = 0;
    Ondrel::JuceOndrelLib::PopupMenuRunner::ScopedShower shower(
        [&items](const juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                 Ondrel::JuceOndrelLib::PopupMenuRunner::Callback done) {
            items += menu.getNumItems();
            // Zero is JUCE's result for a menu closed without a choice, so the parameter is not
            // meant to change between iterations.
            done(0);
        });
    for (auto _ : state)
        box.ShowMenu();
    benchmark::DoNotOptimize(items);
}
BENCHMARK(BM_Combobox_BuildMenu128With16InSubMenu)->Unit(benchmark::kMicrosecond);

} // namespace
