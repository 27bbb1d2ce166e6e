// The preset browser's filter lists: 200 names filled and laid out as a grid
// and as a flow of chips, one item refreshed, a grid of 100 items painted
// into an image, and the type widget with 15 types of 6 subtypes built and
// laid out.
#include "opengl/XvfbSupport.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SimpleFilledComponent.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/filters/SmartFilledTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;
using Names = std::vector<std::string>;

// Numbers from 0: NamesOf(200, "Bank") gives "Bank 0" to "Bank 199". A count of 0 gives an empty
// list.
Names NamesOf(int count, const std::string& prefix)
{
    Names names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + " " + std::to_string(i));
    return names;
}

// The look shared by the benchmarks. A positive elemByRow lays the items out as a grid with that
// many to a row; 0 lets them flow as chips.
OJ::SimpleFilledComponent::SFilledComponentData Look(int elemByRow)
{
    OJ::SimpleFilledComponent::SFilledComponentData d;
    d.mItemH = 24;
    d.mElemByRow = elemByRow;
    d.mPadding = 6;
    d.mItemBgColour = juce::Colour(0xff303030u);
    d.mItemActiveColour = juce::Colour(0xff2060c0u);
    d.mTextColourActive = juce::Colours::white;
    return d;
}

// Starts JUCE itself, so callers may use it as their first step. The height of 24 is only a
// starting value of one item; the list's real height is read after it has been filled.
std::unique_ptr<OJ::SimpleFilledComponent> MakeList(int elemByRow, int width)
{
    OrvexTest::StartJuceOnce();
    auto list = std::make_unique<OJ::SimpleFilledComponent>("bench", Look(elemByRow));
    list->setBounds(0, 0, width, 24);
    list->SetTextColour(juce::Colour(0xffe0e0e0u));
    // Comes last, once bounds and colours are set.
    list->MarkInitialised();
    return list;
}

// Two sets of names in turn, so that every fill changes every item.
void FillAndLayOut(benchmark::State& state, int elemByRow)
{
    auto list = MakeList(elemByRow, 800);
    // Both sets are built ahead of the loop, so making the strings is not timed. The parity of
    // turn picks the set: "Bank 7" becomes "Designer 7" and then "Bank 7" again.
    const Names sets[] = {NamesOf(200, "Bank"), NamesOf(200, "Designer")};
    size_t turn = 0;
    for (auto _ : state) {
        list->SetItemNames(sets[turn++ % 2], false, true);
        // Called on its own after the fill, so one iteration covers both the new names and their
        // placement.
        list->Reorganize();
        benchmark::DoNotOptimize(list->getHeight());
    }
}

void BM_FilterList_SetItemNames200Grid(benchmark::State& state)
{
    // Six to a row puts 200 items in 34 rows, the last holding two.
    FillAndLayOut(state, 6);
}
BENCHMARK(BM_FilterList_SetItemNames200Grid)->Unit(benchmark::kMillisecond);

void BM_FilterList_SetItemNames200Flow(benchmark::State& state)
{
    FillAndLayOut(state, 0);
}
BENCHMARK(BM_FilterList_SetItemNames200Flow)->Unit(benchmark::kMillisecond);

void BM_FilterList_UpdateItem(benchmark::State& state)
{
    auto list = MakeList(6, 800);
    // Item 50 is used below without a null check, so the fill must give more than 50 items.
    list->SetItemNames(NamesOf(200, "Bank"), false, true);
    bool selected = false;
    for (auto _ : state) {
        // The selection flips each time, so the item really changes.
        list->GetItem(50)->SetToggleState(selected = !selected);
        list->UpdateItem(50);
    }
}
BENCHMARK(BM_FilterList_UpdateItem)->Unit(benchmark::kMicrosecond);

void BM_FilterList_PaintGrid100(benchmark::State& state)
{
    auto list = MakeList(5, 600);
    list->SetItemNames(NamesOf(100, "Type"), false, true);
    // Two selected items make the paint cover the active colours as well as the normal ones.
    list->SelectItems({"Type 3", "Type 40"}, false);
    // Created after the fill because the list's height depends on its items: 100 at five to a row
    // make 20 rows.
    juce::Image image(juce::Image::ARGB, list->getWidth(), list->getHeight(), true);
    for (auto _ : state) {
        juce::Graphics g(image);
        list->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
    state.counters["height"] = list->getHeight();
}
BENCHMARK(BM_FilterList_PaintGrid100)->Unit(benchmark::kMillisecond);

void BM_TypeWidget_Build15TypesOf6Subtypes(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // One type to a row, with the item height raised from 24 to 120 to leave room for the subtypes
    // inside.
    auto d = Look(1);
    d.mItemH = 120;
    d.mElementResize = true;
    d.mElementBounds = "0,0,880,100";
    d.mDisplayTitleOutOfElement = true;
    d.mTitleBounds = "10,5,200,20";
    const Names types = NamesOf(15, "Type");
    for (auto _ : state) {
        // The widget is constructed and destroyed in the iteration, so its teardown is timed too.
        OJ::SmartFilledTypes widget("types", d);
        widget.setBounds(0, 0, 900, 120);
        widget.MarkInitialised();
        // The types have to exist before their subtype lists can be looked up, since the loop
        // below dereferences both without a check.
        widget.SetItemNames(types, false, true);
        for (size_t i = 0; i < types.size(); ++i)
            widget.FindSubtypeList(*widget.GetItem(i))->SetItemNames(NamesOf(6, types[i] + " sub"), false, true);
        // Runs once, after all 90 subtypes are in, so the layout sees the final content.
        widget.LayoutChildren();
        benchmark::DoNotOptimize(widget.getHeight());
    }
}
BENCHMARK(BM_TypeWidget_Build15TypesOf6Subtypes)->Unit(benchmark::kMillisecond);

} // namespace
