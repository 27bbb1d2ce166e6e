/*
 * Assembles a JSON performance report by appending text to one growing string, with no document
 * tree in between. The constructor writes the opening up to the data point array, the Add methods
 * append points in call order, and Finish closes the brackets the constructor left open. Calls
 * must therefore keep that order, because nothing already written is revisited. Names, units and
 * the date pass through Escaped, while numbers go in unquoted.
 */
#include "Performance/PerformanceReport.h"

#include <ctime>
#include <sstream>

namespace Ondrel::JuceOndrelLib::Performance {
namespace {
constexpr const char* kProductName = "Orvex V3";

// Default stream formatting keeps six significant digits: 0.1234567 becomes 0.123457 and 1234567
// becomes 1.23457e+06.
std::string FloatText(float value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}
} // namespace

PerformanceReport::PerformanceReport(std::string_view testName, std::string_view date)
{
    mText = "{\n  \"testSuites\": [\n    {\n      \"name\": \"";
    mText += Escaped(kProductName);
    mText += "\",\n      \"date\": \"";
    mText += Escaped(date);
    mText += "\",\n      \"tests\": [\n        {\n          \"name\": \"";
    mText += Escaped(testName);
    mText += "\",\n          \"dataPoints\": [\n";
}

void PerformanceReport::BeginDataPoint(std::string_view name, std::string_view unit)
{
    // The comma goes before every point but the first, since JSON allows none after the last
    // element and a point cannot know whether another follows.
    if (!mFirstDataPoint)
        mText += ",";
    mFirstDataPoint = false;
    mText += "            {\n              \"name\": \"";
    mText += Escaped(name);
    mText += "\",\n              \"unit\": \"";
    mText += Escaped(unit);
    mText += "\",\n              \"values\":[";
}

void PerformanceReport::EndDataPoint()
{
    mText += "]\n            }\n";
}

void PerformanceReport::AddDataPoint(std::string_view name, std::string_view unit, float value)
{
    BeginDataPoint(name, unit);
    mText += FloatText(value);
    EndDataPoint();
}

// Private and used only in this file, so the template can be defined here instead of in the
// header. A count of zero gives an empty values array and never reads records.
template <typename Record, typename Field>
void PerformanceReport::AddSeries(std::string_view name, std::string_view unit, const Record* records,
                                  std::size_t count, Field field)
{
    BeginDataPoint(name, unit);
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            mText += ",";
        mText += FloatText(field(records[i]));
    }
    EndDataPoint();
}

void PerformanceReport::AddAudio(const ProcessStatistics* records, std::size_t count)
{
    // This return also protects the frame counts below: with no records sameCount stays true, and
    // records[0] would be read.
    if (count == 0)
        return;
    AddSeries("AudioProcessing:total time", "ms", records, count,
              [](const ProcessStatistics& r) { return r.mProcessMilliseconds; });
    bool sameCount = true;
    for (std::size_t i = 1; i < count && sameCount; ++i)
        sameCount = records[i].mFrameCount == records[0].mFrameCount;
    BeginDataPoint("AudioProcessing:NumSamples", "count");
    // Equal block sizes collapse into one value: 512, 512, 512 is written as [512], but 512, 512,
    // 256 keeps all three so that they line up with the other series.
    const std::size_t written = sameCount ? 1 : count;
    for (std::size_t i = 0; i < written; ++i) {
        if (i != 0)
            mText += ",";
        mText += std::to_string(records[i].mFrameCount);
    }
    EndDataPoint();
    AddSeries("AudioProcessing:MainSlot", "us/sample", records, count,
              [](const ProcessStatistics& r) { return r.mLaneMicrosecondsPerFrame[0]; });
    AddSeries("AudioProcessing:SlotA", "us/sample", records, count,
              [](const ProcessStatistics& r) { return r.mLaneMicrosecondsPerFrame[1]; });
    AddSeries("AudioProcessing:SlotB", "us/sample", records, count,
              [](const ProcessStatistics& r) { return r.mLaneMicrosecondsPerFrame[2]; });
}

void PerformanceReport::AddRender(const FrameStatistics* records, std::size_t count)
{
    AddSeries("RenderFrame", "ms", records, count, [](const FrameStatistics& r) { return r.frame; });
    AddSeries("RenderFrame::MessageManagerLock", "ms", records, count,
              [](const FrameStatistics& r) { return r.messageManagerLock; });
    AddSeries("RenderFrame::Repaint", "ms", records, count, [](const FrameStatistics& r) { return r.repaint; });
    AddSeries("RenderFrame::RenderOpenGL", "ms", records, count,
              [](const FrameStatistics& r) { return r.renderOpenGL; });
    AddSeries("RenderFrame::SwapBuffers", "ms", records, count,
              [](const FrameStatistics& r) { return r.swapBuffers; });
    AddSeries("GPU", "ms", records, count, [](const FrameStatistics& r) { return r.gpu; });
}

std::string PerformanceReport::Finish()
{
    mText += "          ]\n        }\n      ]\n    }\n  ]\n}\n";
    // Moves the text out instead of copying it, so the report cannot be added to or finished
    // again.
    return std::move(mText);
}

std::string PerformanceReport::Escaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character; unsigned, it is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20) {
            result += "\\u00";
            result += kHex[byte >> 4];
            result += kHex[byte & 0xF];
        } else {
            result += c;
        }
    }
    return result;
}

std::string PerformanceReport::FormatDate(std::time_t when)
{
    std::tm local{};
    // Fills the caller's own struct, unlike localtime, whose shared result another thread could
    // overwrite.
    localtime_r(&when, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace Ondrel::JuceOndrelLib::Performance
