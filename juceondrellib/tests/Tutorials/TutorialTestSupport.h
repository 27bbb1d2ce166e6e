/*
 * Gives the tutorial tests a signal engine, a receiver that writes down its calls, a temporary
 * folder and a filter for logged errors. The engine asks its pre-signal object to create a signal
 * when an unknown one is requested, and counts these requests. The receiver turns each call into
 * text such as "IntFloat([2],[0.25])", so tests can compare calls as plain strings.
 */
#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "LogLines.h"
#include "Tutorials/TutorialPreSignals.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace TutorialTesting {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::Tutorials::TutorialPreSignals;

// The engine's side: a registry that creates the pre-action signals on request.
class Engine : public Signals {
public:
    TutorialPreSignals preSignals{*this};
    int created = 0;

protected:
    bool RegisterSignalImpl(const std::string& name) override
    {
        // Counted before the attempt, so a request that fails to create a signal counts as well.
        ++created;
        return preSignals.CreateSignal(name);
    }
};

template <typename... Arguments>
std::string Join(const Arguments&... arguments)
{
    std::ostringstream text;
    // Empty for the first argument and a comma afterwards: 2 and 0.25 become "[2],[0.25]". With no
    // arguments the fold does nothing and the result is an empty string, hence the attribute for
    // the unused variable.
    [[maybe_unused]] std::string separator;
    ((text << separator << "[" << arguments << "]", separator = ","), ...);
    return text.str();
}

// A panel action whose slots record what they receive.
class Receiver : public ISmartComponentListener, public Slots {
public:
    Receiver()
    {
        Add<void()>("Void", e_void_void);
        Add<void(int)>("Int", e_void_int);
        Add<void(int, float)>("IntFloat", e_void_int_float);
        Add<void(int, int, int)>("ThreeInts", e_void_int_int_int);
        Add<void(const std::string&)>("Text", e_void_string);
        Add<void(const std::string&, const std::string&)>("TwoTexts", e_void_string_string);
        Add<void(const std::string&, double)>("TextDouble", e_void_string_double);
        Add<void(double, int)>("DoubleInt", e_void_double_int);
        // Registered directly and not through Add, since it has to throw. It therefore leaves no
        // entry in calls.
        RegisterSlot<void(int)>("Throws", e_void_int, [](int) { throw std::runtime_error("slot failed"); });
    }
    // The recorders capture this and write to calls, so connections have to end here, while the
    // members still exist.
    ~Receiver() override { EndSlotConnections(); }

    std::vector<std::string> calls;

private:
    template <typename Signature>
    void Add(const std::string& name, SignalType type)
    {
        // The null function pointer is never called. It only lets MakeRecorder deduce the argument
        // types from the signature.
        RegisterSlot<Signature>(name, type, MakeRecorder(name, static_cast<Signature*>(nullptr)));
    }
    template <typename... Arguments>
    std::function<void(Arguments...)> MakeRecorder(const std::string& name, void (*)(Arguments...))
    {
        return [this, name](Arguments... arguments) { calls.push_back(name + "(" + Join(arguments...) + ")"); };
    }
};

inline std::string Bare(const std::string& message)
{
    // Strips a prefix of the form "File.cpp:12 [Name] " and leaves the text after it. A message
    // without such a prefix comes back unchanged.
    static const std::regex prefix("^[^ ]+:[0-9]+ \\[[^\\]]*\\] ");
    return std::regex_replace(message, prefix, "", std::regex_constants::format_first_only);
}

// A folder of tutorial files written by the test, removed at the end.
class TutorialFolder {
public:
    TutorialFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-tutorials-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder. On failure the root
        // stays empty.
        if (mkdtemp(pattern.data()) != nullptr)
            mRoot = pattern;
    }
    ~TutorialFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    // A copy would delete the folder in its own destructor while the original still uses it.
    TutorialFolder(const TutorialFolder&) = delete;
    TutorialFolder& operator=(const TutorialFolder&) = delete;

    const std::string& Root() const { return mRoot; }
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path path = std::filesystem::path(mRoot) / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

private:
    std::string mRoot;
};

// The "gui" errors logged, without their location prefix.
inline std::vector<std::string> GuiErrors(const LogLines& log)
{
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.category == "gui" && line.level == "error")
            errors.push_back(Bare(line.message));
    return errors;
}

} // namespace TutorialTesting
