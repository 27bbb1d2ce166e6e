// The text pipeline of the text boxes at keystroke size (a dec, a hex and a
// 64-character file name), and the code box's coloured fill of 5 KB of XML.
#include "opengl/XvfbSupport.h"

#include "widgets/controls/CodeBox.h"
#include "widgets/textboxes/TextBox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Ondrel::JuceOndrelLib::CodeBox;
using Ondrel::JuceOndrelLib::TextBox;

// Two texts applied in turn, so that every call changes the displayed text.
void RunFilter(benchmark::State& state, int dataType, const std::string& a, const std::string& b)
{
    OrvexTest::StartJuceOnce();
    TextBox::STextBoxAttribute attributes;
    attributes.dataType = dataType;
    attributes.editable = true;
    TextBox box("bench", attributes);
    box.setSize(200, 24);
    bool first = true;
    for (auto _ : state) {
        box.FilterInputText(first ? a : b);
        first = !first;
    }
    benchmark::DoNotOptimize(box.GetText());
}

void BM_FilterInputText_Dec(benchmark::State& state)
{
    RunFilter(state, TextBox::Dec, "0012345", "987654");
}
BENCHMARK(BM_FilterInputText_Dec);

void BM_FilterInputText_Hex(benchmark::State& state)
{
    RunFilter(state, TextBox::Hex, "0x1F2E", "ff00");
}
BENCHMARK(BM_FilterInputText_Hex);

void BM_FilterInputText_Filename64(benchmark::State& state)
{
    const std::string name = "my/preset:name*with?some<forbidden>characters|and_more_text_here_";
    RunFilter(state, TextBox::Filename, name.substr(0, 64), "b" + name.substr(1, 63));
}
BENCHMARK(BM_FilterInputText_Filename64);

void BM_SetHighlightedText_5KB(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    TextBox::STextBoxAttribute attributes;
    attributes.multiline = true;
    CodeBox box("bench", attributes);
    box.setSize(600, 400);
    std::string xml;
    while (xml.size() < 5000)
        xml += "<knob title=\"Cutoff " + std::to_string(xml.size()) + "\" x=\"10\" y=\"20\" w=\"40\" h=\"40\"/>\n";
    xml.resize(5000);
    for (auto _ : state) {
        box.SetHighlightedText(xml);
        benchmark::DoNotOptimize(box.GetText());
    }
}
BENCHMARK(BM_SetHighlightedText_5KB)->Unit(benchmark::kMillisecond);

} // namespace
