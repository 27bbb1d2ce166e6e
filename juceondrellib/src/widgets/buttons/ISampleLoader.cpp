/*
 * Takes a file path from a slot, optionally measures the file, and hands it to the derived class's
 * LoadSample. LoadSampleChecked opens the file, compares its length with the two bounds read from
 * XML, and either loads it or passes a text to Refuse. The outcome of a load comes back through
 * OnSampleStatus as mStatusText. The button listens to the samples manager, so the pointer it
 * keeps follows the manager's deletion or replacement.
 */
#include "widgets/buttons/ISampleLoader.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "dialogs/MessagePopup.h"

#include <rapidxml/rapidxml.hpp>

#include <cctype>
#include <cstdio>
#include <exception>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr const char* kNoManager = "[SAMPLE LOADER] Unable to find samples manager";
// The most frames whose length in milliseconds (frames × 1000) fits in 64 bits.
constexpr uint64_t kMaxMeasurableFrames = 18446744073709551ULL;

ISamplesManager* RequiredManager(DeclarativeUI::SShared& shared)
{
    if (shared.mSamplesManager == nullptr)
        throw Ondrel::CException(kNoManager, __FILE__, __LINE__);
    return shared.mSamplesManager;
}
} // namespace

ISampleLoader::ISampleLoader(const std::string& name, DeclarativeUI::SShared& shared)
    : Button(name), mSamplesManager(RequiredManager(shared))
{
    mSamplesManager->mListeners.insert(this);
}

ISampleLoader::~ISampleLoader()
{
    // A manager that died first has already cleared the pointer through SamplesManagerDeleted;
    // otherwise the button must leave its list, or the list would keep a dangling pointer.
    if (mSamplesManager != nullptr)
        mSamplesManager->mListeners.erase(this);
    mMessagePopup = nullptr;
    mSamplesManager = nullptr;
}

uint64_t ISampleLoader::ReadMilliseconds(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    uint64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const auto digit = static_cast<uint64_t>(text[at] - '0');
        // Testing before multiplying keeps the sum from wrapping. With 1844674407370955161 read so
        // far, a further 5 still fits and gives the 64-bit maximum, while a 6 lowers the limit to
        // 1844674407370955160 and returns kNoMaximum.
        if (value > (kNoMaximum - digit) / 10)
            return kNoMaximum; // beyond 64 bits: no bound at all
        value = value * 10 + digit;
    }
    return value;
}

std::string ISampleLoader::SecondsText(uint64_t milliseconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(static_cast<float>(milliseconds) * 0.001f));
    std::string text = buffer;
    // The dot ends this loop, so zeros of the whole part survive: 10000 ms is written "10.000000",
    // becomes "10." and then "10".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

void ISampleLoader::ReadLoaderAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    if (const rapidxml::xml_attribute<char>* show = XMLUtils::GetAttribute("show-message-popup", node, style))
        mShowMessagePopup = XMLUtils::ReadBoolAttribute(show, getName().toStdString(), shared);
    // A marker that tells an absent attribute, which leaves the default bound alone, from one that
    // is present without digits, which reads as 0.
    const std::string none = "\x01";
    if (const std::string text = XMLUtils::GetStringAttribute("max-duration", node, style, none); text != none)
        mMaxDurationMs = ReadMilliseconds(text);
    if (const std::string text = XMLUtils::GetStringAttribute("min-duration", node, style, none); text != none)
        mMinDurationMs = ReadMilliseconds(text);
}

void ISampleLoader::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    Button::InitAfterAllGUILoaded(shared);
    // The popup is another component of the interface, so its lookup waits for the whole GUI;
    // until then Refuse writes to the log.
    if (mShowMessagePopup)
        mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup");
}

void ISampleLoader::Refuse(const std::string& text)
{
    if (mMessagePopup == nullptr) {
        CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kError, "[SAMPLE LOADER] ", text);
        return;
    }
    mMessagePopup->SetPopupType(IMessagePopup::Error);
    mMessagePopup->SetMessage(text);
    mMessagePopup->Open();
}

bool ISampleLoader::LoadSampleChecked(const std::string& path)
{
    const std::string openError = "An error happened while opening the sample. ";
    const SF_INFO& info = mSoundFile.GetInfo();
    try {
        // Opening comes first in the chain, and the two tests on info keep a negative count out of
        // the unsigned cast and a zero rate out of the division below.
        if (!mSoundFile.Open(path.c_str(), SFM_READ) || !mSoundFile.IsOpen() || info.frames <= 0 ||
            info.samplerate <= 0) {
            Refuse(openError + mSoundFile.GetLastError());
            return false;
        }
    } catch (const std::exception& error) {
        // A missing or incomplete libsndfile; this runs inside a signal from a JUCE callback.
        OLOG("audio_engine", CLog::kError, error.what());
        Refuse(openError + error.what());
        return false;
    }
    const auto frames = static_cast<uint64_t>(info.frames);
    const bool measurable = frames <= kMaxMeasurableFrames;
    // The division drops fractions: 66150 frames at 44100 Hz are 1500 ms, and so are 66151, which
    // a maximum of 1500 still accepts because both bounds are inclusive.
    const uint64_t lengthMs = measurable ? frames * 1000 / static_cast<uint64_t>(info.samplerate) : kNoMaximum;
    if (measurable && mMinDurationMs <= lengthMs && lengthMs <= mMaxDurationMs) {
        LoadSample(path);
        // OnSampleStatus empties or fills this text, so the load counts as done only if no error
        // status is standing when LoadSample returns.
        return mStatusText.empty();
    }
    if (!measurable || lengthMs > mMaxDurationMs)
        Refuse("Sample is longer than " + std::to_string(mMaxDurationMs / 1000) + " seconds ");
    else
        Refuse("Sample is shorter than " + SecondsText(mMinDurationMs) + " seconds ");
    return false;
}

void ISampleLoader::OnSampleStatus(unsigned code, const std::string& /*path*/)
{
    // The empty code is no error: the "FileDeleted" slot loads an empty path.
    if (code == kSampleSuccess || code == kSampleEmpty) {
        mStatusText.clear();
    } else {
        mStatusText = "Error";
        CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kError, "[SAMPLE LOADER] Error loading sample: ",
                                                 ErrorCodeToString(code));
    }
    repaint();
}

void ISampleLoader::SamplesManagerDeleted(ISamplesManager* manager)
{
    // Only the manager in use clears the pointer; news about another one changes nothing.
    if (manager == mSamplesManager)
        mSamplesManager = nullptr;
}

void ISampleLoader::SamplesManagerReplaced(ISamplesManager* /*old*/, ISamplesManager* replacement)
{
    SamplesManagerReplaced(replacement);
}

void ISampleLoader::SamplesManagerReplaced(ISamplesManager* manager)
{
    // The old list is left before the pointer moves on. With a null replacement the member is
    // already null when the exception leaves, so the destructor does not touch the former manager.
    if (mSamplesManager != nullptr && mSamplesManager != manager)
        mSamplesManager->mListeners.erase(this);
    mSamplesManager = manager;
    if (manager == nullptr)
        throw Ondrel::CException(kNoManager, __FILE__, __LINE__);
    manager->mListeners.insert(this);
}

bool ISampleLoader::RegisterSignalImpl(const std::string& name)
{
    if (name == "SampleLoaded")
        return DeclarativeUI::MakeOwnedSignal(mSampleLoaded, *this, name, DeclarativeUI::e_void_void);
    return Button::RegisterSignalImpl(name);
}

bool ISampleLoader::RegisterSlotImpl(const std::string& name)
{
    using TextSlot = std::function<void(const std::string&)>;
    if (name == "FileSelected") {
        // Loads without opening or measuring here; the duration bounds apply to
        // "FileSelectedChecked".
        RegisterSlot(name, DeclarativeUI::e_void_string, TextSlot([this](const std::string& path) { LoadSample(path); }));
        return true;
    }
    if (name == "FileSelectedChecked") {
        RegisterSlot(name, DeclarativeUI::e_void_string,
                     TextSlot([this](const std::string& path) { LoadSampleChecked(path); }));
        return true;
    }
    if (name == "FileDeleted") {
        RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this] { LoadSample({}); }));
        return true;
    }
    return Button::RegisterSlotImpl(name);
}

// Left to derived classes: neither LoadSampleChecked nor the slots here emit the signal
// themselves.
void ISampleLoader::EmitSampleLoaded()
{
    DeclarativeUI::EmitOwnedSignal(mSampleLoaded);
}

} // namespace Ondrel::JuceOndrelLib
