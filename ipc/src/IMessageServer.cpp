/*
 * Defines the key and prefix strings that message framing and transports share, and the plain
 * defaults of a server: a fixed name, a thread name that is ignored unless overridden, and the
 * session given to injected messages.
 */
#include "IMessageServer.h"

#include <limits>
#include <utility>

namespace Ondrel::IPC {

const std::string kMachServicePrefix = "com.Ondrel.";
const std::string kSocketNamePrefix = "Ondrel.";
const std::string kSourceKey = "source";
const std::string kMessageKey = "message";
const std::string kReplyKey = "reply";
const std::string kNotificationKey = "notif";

IMessageServer::IMessageServer(std::string name)
    : mName(std::move(name))
{
}

void IMessageServer::SetThreadName(std::string) {}

IMessageServer::DummySession::DummySession(std::string source)
    : mSource(std::move(source))
{
}

bool IMessageServer::DummySession::Reply(const std::string&) { return false; }

bool IMessageServer::DummySession::IsRemote() const { return false; }

std::string IMessageServer::DummySession::GetSource() const { return mSource; }

// All dummy sessions share this id, so only the source name can tell two injected senders apart.
std::uint64_t IMessageServer::DummySession::GetId() const { return std::numeric_limits<std::uint64_t>::max(); }

} // namespace Ondrel::IPC
