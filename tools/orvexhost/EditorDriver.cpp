/*
 * Turns command lines from a descriptor into calls on the plug-in, its editor and the audio
 * thread, and writes the replies to another. OnReadable cuts the bytes into lines and queues them,
 * RunWaitingLines takes them in order, and Execute does the work or throws the text of the error.
 * MIDI commands and "close" leave a mark (mAwaitedMessage, mClosing) that holds back the queue
 * until Run sees the work done, replies and starts the queue again; the others are answered at
 * once. All of this happens on the message thread, so the state has no lock.
 */
#include "EditorDriver.h"

#include "EditorSession.h"
#include "OfflineRenderer.h"
#include "RealtimeAudioThread.h"
#include "VST3/editor/EditorProbe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace {

// The probe's answer for one component: its lines, children and rows included.
constexpr Steinberg::int32 kLargestDescription = 1 << 16;

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// What follows the command's first word, without the blanks around it.
std::string Rest(const std::string& line)
{
    // Blanks inside the rest are kept, since names may contain them: "get  Main Volume " gives
    // "Main Volume". A command without an argument gives an empty string.
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t gap = line.find(' ', start);
    if (gap == std::string::npos)
        return {};
    const std::size_t first = line.find_first_not_of(' ', gap);
    const std::size_t last = line.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// Takes the word only if all of it is a number within the range. std::stoi stops at the first
// character that does not fit, so "12x" leaves used at 2 against a size of 3 and is refused; a
// word without digits or beyond int makes it throw, which ends in the same error.
int Number(const std::string& word, int lowest, int highest, const char* what)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != word.size() || value < lowest || value > highest)
        throw std::runtime_error(std::string(what) + " is a number from " + std::to_string(lowest) + " to " +
                                 std::to_string(highest) + ", got \"" + word + "\"");
    return value;
}

} // namespace

EditorDriver::EditorDriver(juce::AudioPluginInstance& plugin, EditorSession& editor, RealtimeAudioThread& audio,
                           int commandFd, int replyFd)
    : mPlugin(plugin), mEditor(editor), mGestures(plugin), mDirty(plugin), mAudio(audio), mCommandFd(commandFd), mReplyFd(replyFd)
{
    ::fcntl(mCommandFd, F_SETFL, ::fcntl(mCommandFd, F_GETFL) | O_NONBLOCK);
    // The descriptor was made non-blocking first: OnReadable reads until nothing is left, and a
    // blocking read would then stall the message loop.
    juce::LinuxEventLoop::registerFdCallback(mCommandFd, [this](int) { OnReadable(); });
}

EditorDriver::~EditorDriver()
{
    // The callback captured this, so it must not stay registered beyond the object.
    juce::LinuxEventLoop::unregisterFdCallback(mCommandFd);
}

void EditorDriver::AnnounceReady()
{
    const juce::Rectangle<int> size = mEditor.EditorBounds();
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx", mEditor.PluginWindowId());
    Reply({}, std::string("ready window ") + window + " size " + std::to_string(size.getWidth()) + "x" +
                  std::to_string(size.getHeight()));
}

void EditorDriver::Run(const std::function<bool()>& stop)
{
    // The wait is bounded by the script: it ends with "quit", its end or a signal.
    constexpr double kLongestSession = 24.0 * 3600.0;
    EditorSession::RunUntil(
        [&] {
            // The audio thread only advances its count; the reply is sent from here. Message 7 is
            // done once the count is 7 or more. The mark is cleared before RunWaitingLines, which
            // does nothing while it is set.
            if (mAwaitedMessage != 0 && mAudio.PlayedCount() >= mAwaitedMessage) {
                mAwaitedMessage = 0;
                Reply({}, "ok");
                RunWaitingLines();
            }
            // mClosing stays set during Close, which dispatches messages itself: a command read
            // meanwhile is queued but not run. The "ok" follows Close, so the script reads it when
            // the window is gone.
            if (mClosing) {
                mEditor.Close();
                mClosing = false;
                Reply({}, "ok");
                RunWaitingLines();
            }
            return mFinished || stop();
        },
        kLongestSession);
}

void EditorDriver::OnReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(mCommandFd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break; // nothing more for now
        if (count == 0) {
            // The script is gone: nobody reads the replies any more.
            juce::LinuxEventLoop::unregisterFdCallback(mCommandFd);
            mFinished = true;
            return;
        }
        // A read can end in the middle of a line, so mPartial carries the beginning over to the
        // next call: "ge" and then "t Name" plus a newline make one command.
        for (ssize_t index = 0; index < count; ++index) {
            const char c = buffer[index];
            if (c != '\n') {
                // The first 4096 bytes are kept; one more marks the line as too long, and its
                // remaining bytes are dropped up to the newline.
                if (mPartial.size() < kLongestLine)
                    mPartial += c;
                else
                    mDiscardingLongLine = true;
                continue;
            }
            // A line too long is answered as an error in its turn; blank lines are no commands.
            if (mDiscardingLongLine)
                mWaitingLines.emplace_back(std::nullopt);
            else if (mPartial.find_first_not_of(" \r\t") != std::string::npos)
                mWaitingLines.emplace_back(mPartial);
            mPartial.clear();
            mDiscardingLongLine = false;
        }
    }
    RunWaitingLines();
}

void EditorDriver::RunWaitingLines()
{
    // One command at a time: a command whose reply is still due stops the loop, and Run calls
    // again after answering it.
    while (mAwaitedMessage == 0 && !mClosing && !mFinished && !mWaitingLines.empty()) {
        // Copied, because pop_front destroys the element.
        const std::optional<std::string> line = mWaitingLines.front();
        mWaitingLines.pop_front();
        if (!line) {
            Reply({}, "error: a command line is at most " + std::to_string(kLongestLine) + " bytes long");
            continue;
        }
        // A failed command costs only its own reply; the loop goes on with the next line.
        try {
            const std::vector<std::string> lines = Execute(*line);
            // No "ok" here if Execute left a mark, as Run answers later, or after "quit", which
            // has already answered.
            if (mAwaitedMessage == 0 && !mClosing && !mFinished)
                Reply(lines, "ok");
        } catch (const std::exception& error) {
            Reply({}, std::string("error: ") + error.what());
        }
    }
}

std::vector<std::string> EditorDriver::Execute(const std::string& line)
{
    const std::vector<std::string> words = Words(line);
    const std::string command = words.empty() ? std::string() : words.front();
    if (command == "get") {
        const std::string name = Rest(line);
        // Checked before the value is read, so an unknown name becomes an error and not a number.
        if (OfflineRenderer::FindParameter(mPlugin, name) == nullptr)
            throw std::runtime_error("the plug-in has no parameter named \"" + name + "\"");
        char value[32];
        std::snprintf(value, sizeof value, "value %.6f", OfflineRenderer::ReadControllerValue(mPlugin, name));
        return {value};
    }
    if (command == "gestures") {
        const std::string name = Rest(line);
        const juce::AudioProcessorParameter* parameter = OfflineRenderer::FindParameter(mPlugin, name);
        if (parameter == nullptr)
            throw std::runtime_error("the plug-in has no parameter named \"" + name + "\"");
        const GestureLog::Counts counts = mGestures.For(*parameter);
        return {"gestures begun " + std::to_string(counts.begun) + " ended " + std::to_string(counts.ended) +
                " in-gesture " + std::to_string(counts.editsInGesture) + " outside " +
                std::to_string(counts.editsOutside)};
    }
    if (command == "dirty")
        return {"dirty " + std::to_string(mDirty.Marks()) + " off " + std::to_string(mDirty.MarksOffMessageThread())};
    if (command == "state")
        return {"value " + SavedValue(Rest(line))};
    if (command == "cc" || command == "note")
        return QueueMidi(words);
    if (command == "component")
        return DescribeComponent(Rest(line));
    if (command == "size") {
        const juce::Rectangle<int> size = mEditor.EditorBounds();
        return {"size " + std::to_string(size.getWidth()) + "x" + std::to_string(size.getHeight())};
    }
    if (command == "snapshot" || command == "screenshot") {
        // The whole rest of the line is the path, blanks included; WritePng resolves a relative
        // one against the working directory. Without an open window the image is null, WritePng
        // refuses it, and the script gets the same error as for a file that cannot be written.
        const std::string path = Rest(line);
        const juce::Image image = command == "snapshot" ? mEditor.Snapshot() : mEditor.ScreenShot();
        if (path.empty() || !EditorSession::WritePng(image, path))
            throw std::runtime_error("cannot write the " + command + " \"" + path + "\"");
        return {command + " " + std::to_string(image.getWidth()) + "x" + std::to_string(image.getHeight())};
    }
    if (command == "close") {
        // Between two turns of the loop, not inside the descriptor callback that read the command:
        // JUCE 7 runs the callbacks it gathered for a turn after this one, the one of the run loop
        // that goes with the window among them.
        mClosing = true;
        return {};
    }
    // Replies by itself, because mFinished keeps RunWaitingLines from doing so.
    if (command == "quit") {
        Reply({}, "ok");
        mFinished = true;
        return {};
    }
    throw std::runtime_error("unknown command \"" + command +
                             "\" (get, state, gestures, cc, note, component, size, snapshot, screenshot, close, quit)");
}

std::string EditorDriver::SavedValue(const std::string& name) const
{
    // The state is a text archive that writes each value after its name and the name's length.
    const juce::MemoryBlock state = OfflineRenderer::GetComponentState(mPlugin);
    const std::string text(static_cast<const char*>(state.getData()), state.getSize());
    // The length and the blanks keep a name from matching the tail of a longer one: " 6 Volume "
    // is not found in " 11 Main Volume ". The first match counts.
    const std::string entry = " " + std::to_string(name.size()) + " " + name + " ";
    const std::size_t found = name.empty() ? std::string::npos : text.find(entry);
    if (found == std::string::npos)
        throw std::runtime_error("the plug-in's state holds no value named \"" + name + "\"");
    const std::size_t start = found + entry.size();
    // The value runs to the next blank, or to the end of the text if none follows.
    return text.substr(start, text.find(' ', start) - start);
}

std::vector<std::string> EditorDriver::QueueMidi(const std::vector<std::string>& words)
{
    juce::MidiMessage message;
    if (words.front() == "cc") {
        if (words.size() != 4)
            throw std::runtime_error("cc channel controller value");
        // VST 3's numbering, as --cc takes it: 128 channel pressure, 129 pitch bend (127 is its top, 16383).
        const int channel = Number(words[1], 1, 16, "the channel");
        const int controller = Number(words[2], 0, 129, "the controller");
        // For pitch bend the value is scaled to 14 bits: 64 becomes 8192, the centre. 127 * 128
        // would give only 16256, hence the special case for the top.
        const int value = Number(words[3], 0, 127, "the value");
        if (controller == 128)
            message = juce::MidiMessage::channelPressureChange(channel, value);
        else if (controller == 129)
            message = juce::MidiMessage::pitchWheel(channel, value == 127 ? 16383 : value * 128);
        else
            message = juce::MidiMessage::controllerEvent(channel, controller, value);
    } else {
        if (words.size() != 5 || (words[1] != "on" && words[1] != "off"))
            throw std::runtime_error("note on|off channel note velocity");
        const int channel = Number(words[2], 1, 16, "the channel");
        const int note = Number(words[3], 0, 127, "the note");
        // The type selects JUCE's overload with velocities from 0 to 127; the one for float
        // expects 0 to 1.
        const auto velocity = static_cast<juce::uint8>(Number(words[4], 0, 127, "the velocity"));
        message = words[1] == "on" ? juce::MidiMessage::noteOn(channel, note, velocity)
                                   : juce::MidiMessage::noteOff(channel, note, velocity);
    }
    // Queue gives the message's number, which Run compares with PlayedCount. 0 stands for a full
    // queue, so it can also mean "none" in mAwaitedMessage.
    const std::uint64_t number = mAudio.Queue(message);
    if (number == 0)
        throw std::runtime_error("the audio thread's queue is full");
    mAwaitedMessage = number;
    // Nothing to send yet: the "ok" comes from Run once the message has been played.
    return {};
}

std::vector<std::string> EditorDriver::DescribeComponent(const std::string& name) const
{
    const Steinberg::FUnknownPtr<Ondrel::WrapperLib::IEditorProbe> probe(OfflineRenderer::EditController(mPlugin));
    if (!probe)
        throw std::runtime_error("the plug-in offers no editor probe");
    std::vector<char> text(static_cast<std::size_t>(kLargestDescription));
    const Steinberg::tresult result = probe->describeComponent(name.c_str(), text.data(), kLargestDescription);
    // kResultFalse is told apart from other failures, so that a script can distinguish a closed
    // editor from a wrong name.
    if (result == Steinberg::kResultFalse)
        throw std::runtime_error("no editor is open");
    if (result != Steinberg::kResultOk)
        throw std::runtime_error("no component named \"" + name + "\"");
    std::vector<std::string> lines;
    std::istringstream stream(text.data());
    // Each line of the probe's text becomes a data line of the reply, ahead of the "ok".
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

void EditorDriver::Reply(const std::vector<std::string>& lines, const std::string& last)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    text += last + "\n";
    // write may take only part of the text, so the loop continues behind the bytes already written
    // and repeats a call that a signal interrupted.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = ::write(mReplyFd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return; // the script is gone
        written += static_cast<std::size_t>(count);
    }
}

namespace Ondrel::WrapperLib {
// The probe's id, as the plug-in defines it.
DEF_CLASS_IID(IEditorProbe)
} // namespace Ondrel::WrapperLib
