/*
 * Keeps the polyphony choice within the voices left once each note takes several in unison. Create
 * builds the object with empty lists and fills them from the node; from then on
 * UpdateViewFromModel takes each parameter change, updates the cached state and calls Constrain
 * when the limit has to be applied. Constrain and the end of unison both write through
 * WritePolyphony. The four parameters are told apart by their position in the id list, and both
 * voice lists must be non-empty before an update has any effect.
 */
#include "UnisonPolyConstrainer.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Preset/manager/IPresetManager.h"
#include "Utils/XMLTextAttributes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {
namespace {

using DeclarativeUI::ParamId;

constexpr const char* kSource = "juceondrellib/src/actions/UnisonPolyConstrainer";
// Positions in mParamIds, so the ids must arrive in this order.
constexpr size_t kPolyMode = 0;
constexpr size_t kUnison = 1;
constexpr size_t kPolyphony = 2;
constexpr size_t kUnisonSwitch = 3;

[[noreturn]] void Refuse(const std::string& message)
{
    throw CException("[UnisonPolyConstrainer] " + message, kSource, 0);
}

// A leading decimal number (spaces and a sign allowed before it, anything after it); none when there is none.
bool ReadLeadingInt(const std::string& text, int32_t& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(start, &end, 10);
    // strtol leaves end at start when it finds no number; the INT range test matters where long is
    // wider than 32 bits. "4 voices" gives 4, "voices 4" is refused.
    if (end == start || errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

size_t Clamped(int index, size_t size)
{
    // Needs a size of at least 1, since clamp with an upper bound of -1 is undefined;
    // UpdateViewFromModel returns early on empty lists.
    return static_cast<size_t>(std::clamp(index, 0, static_cast<int>(size) - 1));
}

} // namespace

// Skips leading spaces in each part and stops at the first character that is no digit. "4, 2,,8"
// is read as 4, 2, 0, 8 and returned as 0, 2, 4, 8; an empty text gives a single 0.
std::vector<int32_t> UnisonPolyConstrainer::ReadPolyVoices(const std::string& text)
{
    std::vector<int32_t> voices;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t position = 0;
        while (position < part.size() && part[position] == ' ')
            ++position;
        int64_t value = 0;
        // Saturates at INT32_MAX on every digit, so the 64-bit product cannot overflow however
        // long the number is.
        for (; position < part.size() && std::isdigit(static_cast<unsigned char>(part[position])) != 0; ++position)
            value = std::min<int64_t>(value * 10 + (part[position] - '0'), INT32_MAX);
        voices.push_back(static_cast<int32_t>(value));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Constrain relies on ascending order: it takes the largest from the back and searches
    // neighbouring pairs.
    std::sort(voices.begin(), voices.end());
    return voices;
}

UnisonPolyConstrainer* UnisonPolyConstrainer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const DeclarativeUI::ParametersAttributes::SParameterAttribute parameters =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<ParamId> ids = parameters.paramIds;
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    if (ids.size() < 4)
        Refuse("needs 4 parameters.");
    // Held by unique_ptr until the last check, so a refusal frees it; release then hands ownership
    // to the caller.
    auto constrainer = std::make_unique<UnisonPolyConstrainer>(name, shared.mGenerator, ids, false,
                                                               std::vector<int32_t>{}, std::vector<int32_t>{});
    DeclarativeUI::IParameterController& unison = constrainer->GetParameterController(ids[kUnison]);
    if (!unison.IsDiscrete())
        Refuse("Unison voices parameter must be discrete.");
    const std::vector<std::string> items = unison.GetItemList();
    // The item index of the unison parameter later picks from mUnisonVoicesList, so names and
    // values must pair up one to one.
    if (static_cast<int>(items.size()) != unison.GetItemCount())
        Refuse("Unison voices list must have as many elements as unison voices parameters discrete values.");
    for (const std::string& item : items) {
        int32_t voices = 0;
        if (!ReadLeadingInt(item, voices))
            Refuse("Error converting unison voices parameter list to number, ensure strings can be cast to "
                   "integers.");
        // Each note takes at least one voice: the allowed polyphony is divided by it.
        if (voices < 1)
            Refuse("unison voice counts must be at least 1.");
        constrainer->mUnisonVoicesList.push_back(voices);
    }
    constrainer->mInvertPolyMode =
        XMLUtils::GetBoolAttribute("invert-poly-mode", node, nullptr, false, shared.mNumericConstants);
    const std::string polyVoices = XMLUtils::GetStringAttribute("poly-voices", node, nullptr, "");
    constrainer->mPolyVoicesList = node->first_attribute("poly-voices") != nullptr
                                       ? ReadPolyVoices(polyVoices)
                                       : std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 16, 32};
    // The polyphony item index picks from the list, so each item needs an entry there.
    if (constrainer->GetParameterController(ids[kPolyphony]).GetItemCount() >
        static_cast<int>(constrainer->mPolyVoicesList.size()))
        Refuse("the polyphony parameter has more items than poly-voices.");
    return constrainer.release();
}

UnisonPolyConstrainer::UnisonPolyConstrainer(const std::string& constrainerName,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const std::vector<ParamId>& ids, bool invertPolyMode,
                                             std::vector<int32_t> polyVoices, std::vector<int32_t> unisonVoices)
    : IViewControlled(generator, ids, nullptr),
      mGenerator(generator),
      mInvertPolyMode(invertPolyMode),
      mParamIds(ids),
      mPolyVoicesList(std::move(polyVoices)),
      mUnisonVoicesList(std::move(unisonVoices)),
      mDisableItemSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int, int)>>())
{
    name = constrainerName;
    RegisterSignal("DisableItem", DeclarativeUI::e_void_int_int, mDisableItemSignal.get());
}

UnisonPolyConstrainer::~UnisonPolyConstrainer() = default;

bool UnisonPolyConstrainer::IsPresetLoading() const
{
    // Without a generator or a preset manager no preset counts as loading.
    IPresetManager* manager = mGenerator != nullptr ? mGenerator->GetPresetManager() : nullptr;
    return manager != nullptr && manager->IsPresetLoading();
}

void UnisonPolyConstrainer::WritePolyphony(size_t index)
{
    const size_t count = mPolyVoicesList.size();
    // Spreads the list evenly over 0 to 1: index 3 of 10 entries gives 3 / 9, about 0.333. A
    // single entry gives 0 and avoids dividing by zero.
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    SetParamIdValue(mParamIds[kPolyphony], false, value);
}

void UnisonPolyConstrainer::UpdateViewFromModel(ParamId id)
{
    if (mPolyVoicesList.empty() || mUnisonVoicesList.empty())
        return;
    bool refresh = false;
    if (id == mParamIds[kPolyMode]) {
        const float value = GetParameterController(id).GetValue();
        mPolyMode = mInvertPolyMode ? value < 0.5f : value > 0.0f;
    } else if (id == mParamIds[kPolyphony]) {
        const int index = GetParameterController(id).GetItemIndex();
        // A reported polyphony change counts as the user's choice, so both values move together;
        // Constrain may lower the current one afterwards.
        mCurrentPolyVoices = mSelectedPolyVoices = mPolyVoicesList[Clamped(index, mPolyVoicesList.size())];
        mNoPolyChoiceYet = false;
    } else if (id == mParamIds[kUnison] || id == mParamIds[kUnisonSwitch]) {
        const bool loading = IsPresetLoading();
        DeclarativeUI::IParameterController& controller = GetParameterController(id);
        if (id == mParamIds[kUnison]) {
            mUnisonVoices = mUnisonVoicesList[Clamped(controller.GetItemIndex(), mUnisonVoicesList.size())];
            // A change of the voice count also decides whether unison is active: one voice per
            // note means it is off.
            mUnisonActive = mUnisonVoices != 1;
        } else {
            mUnisonActive = controller.GetValue() > 0.5f;
        }
        // Stays false while a preset loads, so the test at the end skips Constrain and the loaded
        // polyphony is not lowered midway.
        refresh = !loading;
        if (!mUnisonActive && !loading && !mNoPolyChoiceYet && mCurrentPolyVoices != mSelectedPolyVoices) {
            // Unison ended: the user's own choice comes back.
            mCurrentPolyVoices = mSelectedPolyVoices;
            const size_t last = mPolyVoicesList.size() - 1;
            // The search leaves out the last entry: a value not found before it yields last, so
            // the index is valid in every case.
            const auto found = std::find(mPolyVoicesList.begin(), mPolyVoicesList.begin() + static_cast<long>(last),
                                         mSelectedPolyVoices);
            WritePolyphony(static_cast<size_t>(found - mPolyVoicesList.begin()));
        }
    }
    // Poly mode and polyphony changes leave refresh false, so they reach Constrain only in poly
    // mode and outside preset loading; unison changes reach it in either mode.
    if (IsPresetLoading() ? refresh : refresh || mPolyMode)
        Constrain();
}

void UnisonPolyConstrainer::Constrain()
{
    const size_t count = mPolyVoicesList.size();
    // The largest list entry is the voice budget, divided in whole numbers: with 1 to 8, 16 and 32
    // and three voices per note, 32 / 3 is 10, so 8 at position 7 is the highest choice left.
    const int32_t maxPoly = mPolyVoicesList.back() / mUnisonVoices;
    // Stays at the last entry when the quotient equals the largest, as with one voice per note,
    // since no pair in the loop then matches.
    size_t position = count - 1;
    int32_t allowed = maxPoly;
    if (maxPoly < mPolyVoicesList.front()) {
        // More voices per note than the largest polyphony: the smallest is what remains.
        position = 0;
        // With a list of 4 and 8 and three voices, 8 / 3 is 2, below 4, so 4 is kept.
        allowed = mPolyVoicesList.front();
    } else {
        for (size_t i = 0; i + 1 < count; ++i)
            if (mPolyVoicesList[i] <= maxPoly && maxPoly < mPolyVoicesList[i + 1]) {
                position = i;
                allowed = mPolyVoicesList[i];
                break;
            }
    }
    if (mUnisonActive && mCurrentPolyVoices > allowed) {
        // Saved before lowering, for the restore when unison ends. Another run with the same voice
        // count finds the current value no longer above allowed and leaves the saved one alone.
        mSelectedPolyVoices = mCurrentPolyVoices;
        mCurrentPolyVoices = allowed;
        WritePolyphony(position);
    }
    // Sends a state for every choice, not just the disabled ones, so entries disabled earlier are
    // enabled again.
    for (size_t j = 0; j < count; ++j)
        (*mDisableItemSignal)(static_cast<int>(j), mUnisonActive && j > position ? 1 : 0);
}

} // namespace Ondrel::JuceOndrelLib
