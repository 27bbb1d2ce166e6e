// orvexrender: renders a short demo through the engine library into a WAV file.
#include "CommandLine.h"
#include "EngineSession.h"
#include "LevelMeter.h"
#include "Melody.h"
#include "WavWriter.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Ondrel::Tools;

namespace {

// One rendering and its levels, kept together so that replacing a silent take replaces both.
struct Take {
    WavWriter writer;
    LevelMeter meter;
};

// Starts with an empty writer and meter, so nothing from an earlier rendering is carried over.
Take Render(EngineSession& session, const Melody& melody, bool referenceTone, WavWriter::Format format)
{
    Take take{WavWriter(EngineSession::kSampleRate, format), LevelMeter()};
    session.Play(melody, referenceTone, take.writer, take.meter);
    return take;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    // Skips the program name; an empty result means the arguments were refused, with the reason in
    // error.
    const auto options = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "orvexrender: %s\n%s", error.c_str(), CommandLine::Usage());
        // Status 2 marks a usage error; 1 is for an engine that does not open or a file that
        // cannot be written.
        return 2;
    }
    const WavWriter::Format format = options->floatSamples ? WavWriter::Format::Float32 : WavWriter::Format::Pcm16;
    const Melody melody = Melody::Demo(EngineSession::kSampleRate);

    auto session = EngineSession::Open(options->enginePath, error);
    if (!session) {
        std::fprintf(stderr, "orvexrender: %s\n", error.c_str());
        return 1;
    }
    std::printf("engine: %s %s %s\n", session->Factory().VendorName(), session->Factory().ProductName(),
                session->Factory().VersionText());
    Take take = Render(*session, melody, false, format);
    const char* content = "melody";
    // Compares with exactly zero, so one finite nonzero sample, however quiet, keeps the melody
    // take.
    if (take.meter.Peak() == 0.0f) {
        // An engine without sounding voices yet: demonstrate its output with
        // the 440 Hz reference tone under the same melody, in a fresh processor.
        session = EngineSession::Open(options->enginePath, error);
        if (!session) {
            std::fprintf(stderr, "orvexrender: %s\n", error.c_str());
            return 1;
        }
        // The assignment drops the silent frames and their levels, so neither reaches the file or
        // the report below.
        take = Render(*session, melody, true, format);
        content = "melody is silent in this engine; 440 Hz reference tone";
    }
    if (!take.writer.Save(options->outputPath)) {
        std::fprintf(stderr, "orvexrender: cannot write %s\n", options->outputPath.c_str());
        return 1;
    }
    // Counts frames, not samples: at a rate of 44100, 88200 frames last 2 s although 176400
    // samples are stored.
    const double seconds = static_cast<double>(take.writer.Frames()) / EngineSession::kSampleRate;
    std::printf("wrote %s: %.2f s stereo at %d Hz, %s (%s)\n", options->outputPath.c_str(), seconds,
                EngineSession::kSampleRate, options->floatSamples ? "32-bit float" : "16-bit", content);
    // Full scale 1.0 reads as 0 dBFS; a silent take prints negative infinity.
    std::printf("peak %.4f (%.1f dBFS), RMS %.4f (%.1f dBFS)\n", take.meter.Peak(),
                LevelMeter::ToDecibels(take.meter.Peak()), take.meter.Rms(), LevelMeter::ToDecibels(take.meter.Rms()));
    return 0;
}
