#pragma once

#include "IDeviceLayer.h"

#include <mutex>

struct _snd_seq;

namespace PortMux {

// The MIDI output devices of the ALSA sequencer: every port of another client that takes
// subscriptions for writing, clients and ports in the sequencer's order, as JUCE lists
// them. One sequencer client per layer, opened on first use; without a sequencer (no
// /dev/snd/seq) the list is empty.
class AlsaSequencerLayer : public IDeviceLayer {
public:
    AlsaSequencerLayer() = default;
    ~AlsaSequencerLayer() override;
    AlsaSequencerLayer(const AlsaSequencerLayer&) = delete;
    AlsaSequencerLayer& operator=(const AlsaSequencerLayer&) = delete;

    std::vector<std::string> ListOutputDevices() override;
    std::unique_ptr<IDeviceOutput> OpenOutput(int deviceIndex) override;

private:
    struct Address {
        int mClient;
        int mPort;
        std::string mName;
    };
    std::vector<Address> ListAddresses();
    // The client, opened on first use; null without a sequencer.
    _snd_seq* Sequencer();

    std::mutex mMutex;
    _snd_seq* mSequencer = nullptr;
    bool mOpenFailed = false;
};

} // namespace PortMux
