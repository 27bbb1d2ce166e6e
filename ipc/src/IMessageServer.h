#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Ondrel::IPC {

// Names shared by the transports: the socket's path prefix and the keys of a message body.
extern const std::string kMachServicePrefix;
extern const std::string kSocketNamePrefix;
extern const std::string kSourceKey;
extern const std::string kMessageKey;
extern const std::string kReplyKey;
extern const std::string kNotificationKey;

// A server that other local processes send short text messages to. Each server runs one worker;
// every message reaches the handler on that worker with its session and whether a reply is due.
// Failures show as states (not listening, a closed session, a Reply that returns false).
class IMessageServer {
public:
    class Session {
    public:
        virtual ~Session() = default;
        // Answers the message being handled; false when no reply is due (at most one per message).
        virtual bool Reply(const std::string& text) = 0;
        virtual bool IsRemote() const = 0;
        virtual std::string GetSource() const = 0;
        virtual std::uint64_t GetId() const = 0;
    };

    // Stands for the sender of a message injected with PostMessage: it cannot be answered.
    class DummySession final : public Session {
    public:
        explicit DummySession(std::string source);
        bool Reply(const std::string& text) override;
        bool IsRemote() const override;
        std::string GetSource() const override;
        std::uint64_t GetId() const override;

    private:
        std::string mSource;
    };

    using MessageHandler = std::function<void(std::shared_ptr<Session>, const std::string&, bool)>;

    explicit IMessageServer(std::string name);
    virtual ~IMessageServer() = default;
    IMessageServer(const IMessageServer&) = delete;
    IMessageServer& operator=(const IMessageServer&) = delete;

    // Kept for the next run; ignored while running.
    virtual void SetThreadName(std::string name);
    // Starts the worker and returns once it runs; does nothing while running (the handler stays).
    virtual void RunServer(const MessageHandler& handler) = 0;
    virtual bool IsRunning() const = 0;
    // Stops the worker and waits for it; harmless when not running.
    virtual void Stop() = 0;
    // Queues a notification for one client; dropped later when the session has gone.
    virtual void SendMessage(std::weak_ptr<Session> session, std::string text) = 0;
    virtual bool HasPendingMessages() const = 0;
    virtual bool IsListening() const = 0;
    virtual std::uint32_t GetConnectedClientCount() const = 0;
    // Hands a message to the handler on the worker as if a client of that name had sent it.
    virtual void PostMessage(std::string source, std::string text) = 0;

    const std::string& GetName() const { return mName; }

private:
    const std::string mName;
};

} // namespace Ondrel::IPC
