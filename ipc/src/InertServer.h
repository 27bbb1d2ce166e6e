#pragma once

#include "IMessageServer.h"

namespace Ondrel::IPC {

// A transport that does nothing: it stands for one this system does not have (the mach-service
// transport exists on macOS only) and for unknown transport numbers.
class InertServer final : public IMessageServer {
public:
    using IMessageServer::IMessageServer;

    void RunServer(const MessageHandler&) override {}
    bool IsRunning() const override { return false; }
    void Stop() override {}
    void SendMessage(std::weak_ptr<Session>, std::string) override {}
    bool HasPendingMessages() const override { return false; }
    bool IsListening() const override { return false; }
    std::uint32_t GetConnectedClientCount() const override { return 0; }
    void PostMessage(std::string, std::string) override {}
};

} // namespace Ondrel::IPC
