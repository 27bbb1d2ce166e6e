// orvexconsole: one command line to the remote console of a running plug-in instance.
//   orvexconsole "<line>" [--complete N] [--no-reply] [--server NAME] [--timeout SECONDS]
// Prints the reply and exits 0; exits 2 when the console cannot be reached, 1 when no reply came
// in time, 3 on a usage error.
#include "SocketClient.h"
#include "SocketFolder.h"
#include "SocketServer.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kUnreachable = 2;
constexpr int kUsageError = 3;
const std::string kSource = "orvexconsole";

struct Arguments {
    std::string line;
    bool hasLine = false;
    std::string complete;
    bool expectsReply = true;
    std::string server = "Orvex V3.control";
    double timeoutSeconds = 60.0;
};

// The --timeout value: seconds, above 0 and at most a day (std::stod's own texts name no option).
double ParseSeconds(const std::string& text)
{
    constexpr double kLongestSeconds = 24.0 * 3600.0;
    std::size_t used = 0;
    double seconds = 0.0;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !(seconds > 0.0 && seconds <= kLongestSeconds))
        throw std::invalid_argument("--timeout needs a number of seconds above 0 and at most 86400, got \"" + text
                                    + "\"");
    return seconds;
}

Arguments Parse(int argc, char** argv)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--complete")
            arguments.complete = value();
        else if (argument == "--no-reply")
            arguments.expectsReply = false;
        else if (argument == "--server")
            arguments.server = value();
        else if (argument == "--timeout")
            arguments.timeoutSeconds = ParseSeconds(value());
        else if (!arguments.hasLine) {
            arguments.line = argument;
            arguments.hasLine = true;
        } else
            throw std::invalid_argument("one command line only, got also " + argument);
    }
    if (!arguments.hasLine)
        throw std::invalid_argument("no command line given");
    if (!arguments.complete.empty())
        arguments.line += " --complete " + arguments.complete;
    return arguments;
}

// The text of a reply body "source:<server>" LF "message:<text>".
std::string ReplyText(const std::string& body)
{
    const std::string key = "\nmessage:";
    const std::size_t at = body.find(key);
    return at == std::string::npos ? std::string() : body.substr(at + key.size());
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    try {
        arguments = Parse(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "orvexconsole: " << error.what() << "\n"
                  << "usage: orvexconsole \"<line>\" [--complete N] [--no-reply] [--server NAME] [--timeout SECONDS]\n";
        return kUsageError;
    }
    const Ondrel::IPC::SocketClient client(Ondrel::IPC::SocketServer::SocketPathFor(arguments.server));
    if (!client.IsConnected()
        || !client.Send(Ondrel::IPC::SocketClient::RequestBody(kSource, arguments.line, arguments.expectsReply))) {
        // Without a private socket folder no console can listen: say which folder is wrong and how.
        const std::string why = Ondrel::IPC::SocketFolder::Locate().empty() ? Ondrel::IPC::SocketFolder::Refusal()
                                                                            : std::string();
        std::cerr << "orvexconsole: cannot reach the console " << arguments.server
                  << (why.empty() ? std::string() : ": no private folder for its socket: " + why) << "\n";
        return kUnreachable;
    }
    if (!arguments.expectsReply)
        return 0;
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(arguments.timeoutSeconds * 1000.0));
    const auto body = client.ReadFrame(timeout);
    if (!body) {
        std::cerr << "orvexconsole: no reply from " << arguments.server << "\n";
        return 1;
    }
    const std::string text = ReplyText(*body);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (!text.empty() && text.back() != '\n')
        std::fputc('\n', stdout);
    return 0;
}
