#pragma once

#include "IMessageServer.h"

#include <memory>

namespace Ondrel::IPC {

// The message server of a name on one transport: 1 is the Unix-domain socket; 0 (the macOS mach
// service) and any other number give a server that never runs.
class IPCServer final : public IMessageServer {
public:
    static constexpr int kMachServiceTransport = 0;
    static constexpr int kSocketTransport = 1;

    IPCServer(std::string name, int transport);
    ~IPCServer() override;

    void SetThreadName(std::string name) override;
    void RunServer(const MessageHandler& handler) override;
    bool IsRunning() const override;
    void Stop() override;
    void SendMessage(std::weak_ptr<Session> session, std::string text) override;
    bool HasPendingMessages() const override;
    bool IsListening() const override;
    std::uint32_t GetConnectedClientCount() const override;
    void PostMessage(std::string source, std::string text) override;

private:
    std::unique_ptr<IMessageServer> mTransport;
};

} // namespace Ondrel::IPC
