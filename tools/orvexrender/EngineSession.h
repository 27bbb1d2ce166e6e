#pragma once

#include "IProcessorFactory.h"
#include "LevelMeter.h"
#include "Melody.h"
#include "WavWriter.h"

#include <memory>
#include <string>

namespace Ondrel::Tools {

// The engine library loaded by path, its factory and one processor, driven
// the way the plug-in drives it: fixed blocks, MIDI events before each block.
class EngineSession {
public:
    static constexpr int32_t kSampleRate = 44100;
    static constexpr uint32_t kReferenceToneParameter = 176;
    // CHOIX_TRIGG_ENVELOPPES: the keyboard, not the sample and hold, triggers the envelopes.
    static constexpr uint32_t kKeyboardTriggerParameter = 126;

    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Null with a message in `error` when the library or its processor is unusable.
    static std::unique_ptr<EngineSession> Open(const std::string& libraryPath, std::string& error);

    const Processor::IProcessorFactory& Factory() const { return *mFactory; }
    // Plays the melody (optionally over the 440 Hz reference tone) into the
    // writer and the meter.
    void Play(const Melody& melody, bool referenceTone, WavWriter& writer, LevelMeter& meter);

private:
    EngineSession() = default;
    void Close();

    void* mLibrary = nullptr;
    Processor::IProcessorFactory* mFactory = nullptr;
    Processor::IProcessor_V9* mProcessor = nullptr;
};

} // namespace Ondrel::Tools
