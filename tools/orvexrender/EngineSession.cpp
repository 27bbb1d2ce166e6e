/*
 * Loads an engine library, creates its processor and renders a melody through it block by block.
 * Open returns a session only when the library, factory and processor are all in place, and Play
 * depends on that. Play hands each finished block to the writer and the meter. Closing undoes the
 * loading in reverse.
 */
#include "EngineSession.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace Ondrel::Tools {

using namespace Ondrel::Processor;

EngineSession::~EngineSession()
{
    Close();
}

// The library goes last, because the code that destroys the processor and the factory lives in it.
// The pointers are reset, so a second call does nothing.
void EngineSession::Close()
{
    if (mProcessor != nullptr) {
        mProcessor->Terminate();
        delete static_cast<IProcessor*>(mProcessor);
        mProcessor = nullptr;
    }
    delete mFactory;
    mFactory = nullptr;
    if (mLibrary != nullptr) {
        dlclose(mLibrary);
        mLibrary = nullptr;
    }
}

std::unique_ptr<EngineSession> EngineSession::Open(const std::string& libraryPath, std::string& error)
{
    // Owned from the start, so each early return below runs the destructor, which releases
    // whatever has been loaded so far.
    std::unique_ptr<EngineSession> session(new EngineSession());
    session->mLibrary = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (session->mLibrary == nullptr) {
        error = std::string("cannot load the engine: ") + dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(session->mLibrary, kProcessorFactorySymbol));
    if (entry == nullptr) {
        error = "the engine library has no " + std::string(kProcessorFactorySymbol);
        return nullptr;
    }
    session->mFactory = entry();
    if (session->mFactory == nullptr || session->mFactory->GetInterfaceVersion() < kProcessorInterfaceVersion) {
        error = "the engine's factory is missing or too old";
        return nullptr;
    }
    IProcessor* processor = session->mFactory->CreateProcessor();
    if (processor == nullptr || processor->GetInterfaceVersion() < kProcessorInterfaceVersion) {
        // The session doesn't own the processor yet, so it is deleted here; deleting null is
        // harmless.
        delete processor;
        error = "the engine could not create a processor of interface version 9";
        return nullptr;
    }
    // The downcast relies on the version check just above.
    session->mProcessor = static_cast<IProcessor_V9*>(processor);
    float rate = static_cast<float>(kSampleRate);
    if (!session->mProcessor->Initialize(nullptr) || !session->mProcessor->SetSampleRate(&rate)) {
        error = "the engine refused its set-up";
        return nullptr;
    }
    // Initialize only writes the default patch into the state; loading the
    // state applies it. Then the keyboard triggers the envelopes.
    session->mProcessor->SetState(nullptr, 0);
    session->mProcessor->SetParameterValue(kKeyboardTriggerParameter, 1.0f);
    return session;
}

void EngineSession::Play(const Melody& melody, bool referenceTone, WavWriter& writer, LevelMeter& meter)
{
    // At least 1, so that the frame loop moves forward even if the engine reports a block size of
    // 0.
    const int32_t block = std::max(mProcessor->GetBlockSize(), 1);
    std::vector<float> left(static_cast<size_t>(block));
    std::vector<float> right(static_cast<size_t>(block));
    float* outputs[2] = {left.data(), right.data()};
    OndrelProcessData data;
    data.mOutputs = outputs;
    data.mFrameCount = block;
    data.mTransport.mTempo = 120.0f;

    bool toneSent = false;
    auto next = melody.Events().begin();
    for (int64_t frame = 0; frame < melody.LengthInFrames(); frame += block) {
        mProcessor->BeginBlock();
        if (!toneSent) {
            // Sent once, in the first block, and sent as 0 when the tone is not wanted.
            mProcessor->SetParameterValue(kReferenceToneParameter, referenceTone ? 1.0f : 0.0f);
            toneSent = true;
        }
        mProcessor->EndParameterChanges();
        // The iterator carries on from block to block, so the events must be sorted by frame.
        for (; next != melody.Events().end() && next->frame < frame + block; ++next) {
            ProcessorMidiEvent event;
            // Velocity 0 is sent as a note-off (0x80), anything above as a note-on (0x90).
            event.mMessage = ProcessorMidiEvent::Pack(next->velocity > 0 ? 0x90 : 0x80, next->note, next->velocity);
            // Relative to the block: an event at frame 1000 with blocks of 512 goes into the
            // second block at offset 488.
            event.mSampleOffset = static_cast<int32_t>(std::max<int64_t>(next->frame - frame, 0));
            mProcessor->ProcessMidiEvent(&event);
        }
        mProcessor->Process_V8(&data);
        OutputParameterChange* changes = nullptr;
        int32_t changeCount = 0;
        mProcessor->GetOutputParameterChanges(&changes, &changeCount);

        // The engine renders full blocks, but the last one is cut to the melody's length: of 1000
        // frames in blocks of 512, the second block contributes 488.
        const auto frames = static_cast<size_t>(std::min<int64_t>(block, melody.LengthInFrames() - frame));
        writer.Append(left.data(), right.data(), frames);
        meter.Add(left.data(), frames);
        meter.Add(right.data(), frames);
    }
}

} // namespace Ondrel::Tools
