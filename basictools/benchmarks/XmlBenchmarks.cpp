#include "xml/xml_tools.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// About 1 MB of description-file-like XML: nested elements with attributes,
// some text with escapes and non-ASCII characters.
std::string MakeDescription()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.2.3\">\n";
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        text += "\t<component name=\"knob" + std::to_string(i) +
                "\" x=\"12\" y=\"40\" width=\"48\" mapping=\"Exp(3)\" min=\"0\" max=\"1\" label=\"Cutoff &amp; Q\">\n"
                "\t\t<layout kind=\"grid\" cols=\"4\"/>\n"
                "\t\t<tooltip>Fr\xC3\xA9quence de coupure &lt;Hz&gt;</tooltip>\n"
                "\t</component>\n";
    }
    text += "</rootnode>\n";
    return text;
}

void BM_ParseAndPrintFile(benchmark::State& state)
{
    const std::string text = MakeDescription();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("xml-bench-" + std::to_string(::getpid()) + ".xml")).string();
    std::ofstream(path, std::ios::binary) << text;

    for (auto _ : state) {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        xml_tools::ParseFile(path, document, buffer, false);
        benchmark::DoNotOptimize(xml_tools::PrintToString(document.get()));
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndPrintFile)->Unit(benchmark::kMillisecond);

void BM_PrintOnly(benchmark::State& state)
{
    const std::string text = MakeDescription();
    auto document = xml_tools::ParseString(text, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(xml_tools::PrintToString(&document->Document()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PrintOnly)->Unit(benchmark::kMillisecond);

} // namespace
