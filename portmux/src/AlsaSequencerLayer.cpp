#include "AlsaSequencerLayer.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace PortMux {

namespace {

constexpr size_t kEncoderSize = 256;

// One port of this client connected to the device; the encoder turns raw bytes into
// sequencer events (system-exclusive messages of any length included).
class AlsaDeviceOutput : public IDeviceOutput {
public:
    AlsaDeviceOutput(snd_seq_t* sequencer, std::mutex& mutex, int port, snd_midi_event_t* encoder)
        : mSequencer(sequencer), mMutex(mutex), mPort(port), mEncoder(encoder)
    {
    }
    ~AlsaDeviceOutput() override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        snd_midi_event_free(mEncoder);
        snd_seq_delete_simple_port(mSequencer, mPort);
    }
    AlsaDeviceOutput(const AlsaDeviceOutput&) = delete;
    AlsaDeviceOutput& operator=(const AlsaDeviceOutput&) = delete;

    bool Send(const unsigned char* bytes, size_t count) override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // A system-exclusive message longer than the encoder's buffer needs a larger one.
        if (count > mEncoderSize) {
            if (snd_midi_event_resize_buffer(mEncoder, count) < 0)
                return false;
            mEncoderSize = count;
        }
        snd_midi_event_reset_encode(mEncoder);
        size_t done = 0;
        while (done < count) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            const long used = snd_midi_event_encode(mEncoder, bytes + done, static_cast<long>(count - done), &event);
            if (used <= 0)
                return false;
            done += static_cast<size_t>(used);
            if (event.type == SND_SEQ_EVENT_NONE)
                continue;
            snd_seq_ev_set_source(&event, mPort);
            snd_seq_ev_set_subs(&event);
            snd_seq_ev_set_direct(&event);
            if (snd_seq_event_output_direct(mSequencer, &event) < 0)
                return false;
        }
        return true;
    }

private:
    snd_seq_t* mSequencer;
    std::mutex& mMutex;
    int mPort;
    snd_midi_event_t* mEncoder;
    size_t mEncoderSize = kEncoderSize;
};

} // namespace

AlsaSequencerLayer::~AlsaSequencerLayer()
{
    if (mSequencer != nullptr)
        snd_seq_close(mSequencer);
}

snd_seq_t* AlsaSequencerLayer::Sequencer()
{
    if (mSequencer == nullptr && !mOpenFailed) {
        if (snd_seq_open(&mSequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            mSequencer = nullptr;
            mOpenFailed = true;
        } else {
            snd_seq_set_client_name(mSequencer, "PortMux");
        }
    }
    return mSequencer;
}

std::vector<AlsaSequencerLayer::Address> AlsaSequencerLayer::ListAddresses()
{
    std::vector<Address> addresses;
    snd_seq_t* sequencer = Sequencer();
    if (sequencer == nullptr)
        return addresses;
    snd_seq_system_info_t* system = nullptr;
    snd_seq_system_info_alloca(&system);
    if (snd_seq_system_info(sequencer, system) != 0)
        return addresses;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_t* port = nullptr;
    snd_seq_port_info_alloca(&port);
    // The same walk as JUCE's: as many clients as the system reports, each client's ports in order.
    for (int clients = snd_seq_system_info_get_cur_clients(system); --clients >= 0;) {
        if (snd_seq_query_next_client(sequencer, client) != 0)
            continue;
        const int clientId = snd_seq_client_info_get_client(client);
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        for (int ports = snd_seq_client_info_get_num_ports(client); --ports >= 0;) {
            if (snd_seq_query_next_port(sequencer, port) == 0
                && (snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_SUBS_WRITE) != 0)
                addresses.push_back({clientId, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port)});
        }
    }
    return addresses;
}

std::vector<std::string> AlsaSequencerLayer::ListOutputDevices()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> names;
    for (const Address& address : ListAddresses())
        names.push_back(address.mName);
    return names;
}

std::unique_ptr<IDeviceOutput> AlsaSequencerLayer::OpenOutput(int deviceIndex)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::vector<Address> addresses = ListAddresses();
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= addresses.size())
        return nullptr;
    const Address& address = addresses[static_cast<size_t>(deviceIndex)];
    const int port = snd_seq_create_simple_port(mSequencer, address.mName.c_str(),
                                                SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0)
        return nullptr;
    snd_midi_event_t* encoder = nullptr;
    if (snd_seq_connect_to(mSequencer, port, address.mClient, address.mPort) < 0
        || snd_midi_event_new(kEncoderSize, &encoder) < 0) {
        snd_seq_delete_simple_port(mSequencer, port);
        return nullptr;
    }
    snd_midi_event_no_status(encoder, 1);
    return std::make_unique<AlsaDeviceOutput>(mSequencer, mMutex, port, encoder);
}

} // namespace PortMux
