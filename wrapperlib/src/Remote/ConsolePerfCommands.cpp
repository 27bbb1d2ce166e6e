/*
 * Runs the console's perf command: it looks up the recorder, picks the action from the first
 * argument and answers with text. Starting, stopping and dumping are separate commands, so
 * whatever has to last between them lives in the recorder, not here.
 */
#include "Remote/ConsolePerfCommands.h"

#include "Performance/IPerformanceManager.h"
#include "Remote/ConsoleCommandTable.h"

namespace Ondrel::WrapperLib {

ConsolePerfCommands::ConsolePerfCommands(RecorderLookup recorder) : mRecorder(std::move(recorder)) {}

void ConsolePerfCommands::Register(ConsoleCommandTable& table)
{
    table.Bind("perf", [this](const ConsoleTokens& tokens) { return Perf(tokens); });
}

std::string ConsolePerfCommands::Perf(const ConsoleTokens& tokens) const
{
    // Calling an empty std::function would throw, so a missing lookup is treated like a missing
    // recorder. The lookup runs at each command and its pointer is not kept.
    JuceOndrelLib::Performance::IPerformanceManager* recorder = mRecorder ? mRecorder() : nullptr;
    if (recorder == nullptr)
        return "Error: no access to perf manager.";
    if (tokens.Size() < 2)
        return "Error: incorrect number of arguements in command 'perf'";
    const std::string& action = tokens.Get(1);
    if (action == "start") {
        const std::string& name = tokens.Get(2);
        recorder->StartRecording(name.empty() ? kDefaultRecordingName : name.c_str());
        return "Started recording performance statistics.";
    }
    if (action == "stop") {
        recorder->StopRecording();
        return "Stopped recording performance statistics.";
    }
    if (action == "dump") {
        const std::string path = tokens.Get(2).empty() ? kDefaultDumpPath : tokens.Get(2);
        JuceOndrelLib::Performance::DumpOptions options;
        options.clearAfterDump = true;
        // Options apply in order. After "only_named_dps", a later "no_named_dps" turns
        // namedDataPoints off again but leaves audio and render off.
        for (std::size_t i = 2; i < tokens.Size(); ++i) {
            if (tokens.Get(i) == "no_named_dps") {
                options.namedDataPoints = false;
            } else if (tokens.Get(i) == "only_named_dps") {
                options.audio = false;
                options.render = false;
                options.namedDataPoints = true;
            }
        }
        if (!recorder->DumpToFile(path.c_str(), options))
            return "Error: could not write performance statistics to file '" + path + "'.";
        return "Dumped performance statistics to file '" + path + "'.";
    }
    if (action == "clean_named_dps") {
        recorder->ClearNamedDataPoints();
        return {};
    }
    if (action == "get_named_dp_value") {
        char unit[2] = {};
        float value = 0.0f;
        // The reply is the number alone, without the unit; a failed look-up answers "null" and no
        // error text.
        if (recorder->GetNamedDataPointValue(tokens.Get(2).c_str(), unit, &value))
            return std::to_string(value);
        return "null";
    }
    return "Error: unknown perf command '" + action + "'";
}

} // namespace Ondrel::WrapperLib
