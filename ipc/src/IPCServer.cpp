/*
 * Puts one server object in front of a transport picked by number at construction. The object adds
 * no queue, thread or state of its own: the calls below go straight to the transport, which it
 * owns until destruction.
 */
#include "IPCServer.h"

#include "InertServer.h"
#include "SocketServer.h"

namespace Ondrel::IPC {

namespace {

std::unique_ptr<IMessageServer> MakeTransport(const std::string& name, int transport)
{
    if (transport == IPCServer::kSocketTransport)
        return std::make_unique<SocketServer>(name);
    return std::make_unique<InertServer>(name);
}

} // namespace

// The name is copied into the base, not moved, because MakeTransport still reads it afterwards.
IPCServer::IPCServer(std::string name, int transport)
    : IMessageServer(name)
    , mTransport(MakeTransport(name, transport))
{
}

// Stops the worker while the transport is still a complete object; the member itself is destroyed
// after this body.
IPCServer::~IPCServer() { mTransport->Stop(); }

void IPCServer::SetThreadName(std::string name) { mTransport->SetThreadName(std::move(name)); }

void IPCServer::RunServer(const MessageHandler& handler) { mTransport->RunServer(handler); }

bool IPCServer::IsRunning() const { return mTransport->IsRunning(); }

void IPCServer::Stop() { mTransport->Stop(); }

void IPCServer::SendMessage(std::weak_ptr<Session> session, std::string text)
{
    mTransport->SendMessage(std::move(session), std::move(text));
}

bool IPCServer::HasPendingMessages() const { return mTransport->HasPendingMessages(); }

bool IPCServer::IsListening() const { return mTransport->IsListening(); }

std::uint32_t IPCServer::GetConnectedClientCount() const { return mTransport->GetConnectedClientCount(); }

void IPCServer::PostMessage(std::string source, std::string text)
{
    mTransport->PostMessage(std::move(source), std::move(text));
}

} // namespace Ondrel::IPC
