/*
 * Loads the audio files named by data parameters into numbered sample slots and tells registered
 * listeners when a slot changes. Create reads the XML into a declaration, from which the
 * constructor builds the slots; from then on parameter updates enter through UpdateViewFromModel,
 * which loads or clears the slot, tells its listeners and emits a signal. The swappable variant
 * overrides loading, clearing and reading so that only the selected slot holds audio, while the
 * others keep just their path. All slots share one sound file object, so files are read one after
 * another. Listeners and memory know each other, and whichever goes first detaches from the other.
 */
#include "MultiSampleMemory.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "dialogs/MessagePopup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {
constexpr const char* kSlotTitlePrefix = "sample-path-";

// The slot parameters in slot order: "sample-path-1", then "-2" after it, and so on.
std::vector<ParamId> SlotParamIds(const std::vector<ParamId>& ids, const std::vector<std::string>& titles)
{
    std::vector<ParamId> slots;
    // Each title is compared with the next number still wanted, in a single pass. Titles
    // sample-path-1, gain, sample-path-2 with ids 4, 5, 6 give 4, 6; a sample-path-2 that stands
    // before sample-path-1 is passed over. The loop ends at the shorter of the two lists.
    for (std::size_t index = 0; index < titles.size() && index < ids.size(); ++index)
        if (titles[index] == kSlotTitlePrefix + std::to_string(slots.size() + 1))
            slots.push_back(ids[index]);
    return slots;
}

std::string UnreadableFileText(const std::string& path)
{
    return "An error occurred when trying to load the sample " + path +
           ". The file may be missing or is not a valid audio file.";
}
} // namespace

// The memory's destructor sets mMemory to null, so a listener that outlives it does not call into
// a dead object. Removal goes by mListenSlot, which must therefore still be the slot the listener
// was added under.
MultiSampleMemory::Listener::~Listener()
{
    if (mMemory != nullptr)
        mMemory->RemoveListener(this, mListenSlot);
}

MultiSampleMemory::Declaration MultiSampleMemory::ReadDeclaration(const rapidxml::xml_node<char>* node,
                                                                  SShared& shared, const std::string& kind)
{
    Declaration declaration;
    XMLUtils::ThrowIfAttributeMissing(node->first_attribute("title"), __FILE__, __LINE__, "title", {});
    declaration.name = XMLUtils::GetAttributeString(shared, "title", node, nullptr, {});
    auto* element = const_cast<rapidxml::xml_node<char>*>(node);
    const auto parameters = ParametersAttributes::ReadParameterAttributes(element, declaration.name, shared, "param");
    declaration.ids = parameters.paramIds;
    declaration.titles = parameters.paramNames;
    declaration.memoryIndex =
        XMLUtils::GetRequiredAttribute<int>("memory-index", node, nullptr, shared.mNumericConstants, INT_MAX, {});
    declaration.maxDurationMs = XMLUtils::GetAttribute<std::size_t>(
        "max-duration", node, nullptr, shared.mNumericConstants, kDefaultMaxDurationMs, SIZE_MAX);
    // Slots are a subset of the declared parameters; the full list is kept as well, because the
    // binding covers all of them.
    declaration.slotIds = SlotParamIds(declaration.ids, declaration.titles);
    if (declaration.slotIds.empty())
        throw Ondrel::CException(kind + " must declare at least one sample with a multiple_params titled sample-path-N.",
                                 __FILE__, __LINE__);
    return declaration;
}

// The binding gets all declared ids but no owner component, so it offers none of its own named
// signals or slots. The mOwner set here is this class's own member, the root component, in which
// the error popup is looked up.
MultiSampleMemory::MultiSampleMemory(const Declaration& declaration, SShared& shared)
    : IViewControlled(shared.mGenerator, declaration.ids, nullptr),
      mName(declaration.name),
      mMemoryIndex(declaration.memoryIndex),
      mMaxDurationMs(declaration.maxDurationMs),
      mOwner(shared.mRootComponent)
{
    for (const ParamId id : declaration.slotIds) {
        // The first entry that has this id and a controller decides. An id without a controller
        // leaves the flag false and is refused like a parameter that is not data.
        bool isData = false;
        for (const Entry& entry : GetEntries())
            if (entry.paramId == id && entry.controller) {
                isData = entry.controller->IsDataParam();
                break;
            }
        if (!isData)
            throw Ondrel::CException("MultiSampleMemory : sample path parameters should all be data.", __FILE__,
                                     __LINE__);
        Slot slot;
        slot.data = MakeEmptySampleData();
        slot.paramId = id;
        mSlots.push_back(std::move(slot));
    }
    // Made at construction instead of on request, with this memory as the signal's owner.
    MakeOwnedSignal(mHasSampleInSlot, *this, "HasSampleInSlot", e_void_int_int);
}

MultiSampleMemory::~MultiSampleMemory()
{
    for (Slot& slot : mSlots)
        for (Listener* listener : slot.listeners) {
            // Called while mMemory is still set. A listener on all slots stands in every slot's
            // list, so it is called once per slot, with mMemory already null from the second call
            // on. The list is walked directly here, so a listener must not remove itself during
            // the call.
            listener->OnMemoryDestroyed();
            listener->mMemory = nullptr;
        }
    mSoundFile.Close();
}

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(const rapidxml::xml_node<char>* node, SShared& shared)
{
    const Declaration declaration = ReadDeclaration(node, shared, "MultiSampleMemory : multi_sample_memory");
    return std::unique_ptr<MultiSampleMemory>(new MultiSampleMemory(declaration, shared));
}

uint64_t MultiSampleMemory::ReadListenSlot(const rapidxml::xml_node<char>* node, SShared& shared)
{
    const rapidxml::xml_node<char>* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const rapidxml::xml_attribute<char>* attribute = XMLUtils::GetAttribute("listen-slot", node, style);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, "listen-slot", {});
    const std::string text = shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
    // Constants are replaced first, so a constant may itself stand for "all". The comparison is
    // case-sensitive.
    if (text == "all")
        return kAllSlots;
    // Fractions are cut towards zero: 2.7 is slot 2 and -0.5 is slot 0. The range test below is
    // written as a negation so that NaN, which fails every comparison, is caught too.
    const double value = std::trunc(ArithmeticExpression(text).Evaluate(shared.mNumericConstants));
    // Through a signed integer, so that -1 is every slot; values beyond 64 bits are no slot.
    if (!(std::fabs(value) < 9.2e18))
        return kAllSlots - 1;
    return static_cast<uint64_t>(static_cast<int64_t>(value));
}

uint64_t MultiSampleMemory::SlotOfParam(ParamId id) const
{
    for (uint64_t slot = 0; slot < mSlots.size(); ++slot)
        if (mSlots[slot].paramId == id)
            return slot;
    // The slot count serves as "not found", so callers must compare the result with it before
    // indexing.
    return mSlots.size();
}

// Brings one slot in line with its path parameter. Ids that belong to no slot are ignored, since
// the binding may also hold other parameters.
void MultiSampleMemory::UpdateViewFromModel(ParamId id)
{
    const uint64_t slot = SlotOfParam(id);
    if (slot >= mSlots.size())
        return;
    const std::string text = GetParameterController(id).GetValueAsString();
    bool changed = false;
    if (!text.empty()) {
        mSlots[slot].path = text; // also when unchanged: every update reloads
        changed = LoadSlot(slot, mSlots[slot].path);
    } else if (!mSlots[slot].path.empty()) {
        // Only the first empty text after a path clears the slot; further ones find the path
        // already empty and change nothing.
        mSlots[slot].path.clear();
        changed = ClearSlot(slot);
    }
    // False after a failed load, or when an override refused the slot, so listeners hear only of
    // data that was really replaced.
    if (changed)
        TellListeners(slot);
    // Sent on every update, changed or not. IsSlotEmpty is virtual, so a swappable memory reports
    // 0 for a slot that is not selected even if it has a path.
    EmitOwnedSignal(mHasSampleInSlot, static_cast<int>(slot), IsSlotEmpty(slot) ? 0 : 1);
}

void MultiSampleMemory::TellListeners(uint64_t slot)
{
    // A copy: a listener may unregister itself while it is told.
    const std::vector<Listener*> listeners = mSlots[slot].listeners;
    // The copy protects the list, not the listeners: none of them may destroy another that is
    // still to be told.
    for (Listener* listener : listeners)
        if (listener->mListenSlot == slot || listener->mListenSlot == kAllSlots)
            listener->OnSampleChanged(slot);
}

// The pointer leads to the slot's own data, which the next successful load or clear replaces, so
// sample addresses taken from it must not be kept beyond that. An unknown slot gives null.
const SampleData* MultiSampleMemory::GetSampleData(uint64_t slot) const
{
    return slot < mSlots.size() ? &mSlots[slot].data : nullptr;
}

bool MultiSampleMemory::IsSlotEmpty(uint64_t slot) const
{
    if (slot >= mSlots.size())
        return false;
    // Read through the virtual getter, so a slot whose data an override withholds counts as empty.
    // Zero channels is the mark that MakeEmptySampleData leaves.
    const SampleData* data = GetSampleData(slot);
    return data == nullptr || data->mChannelCount == 0;
}

std::string MultiSampleMemory::GetSamplePath(uint64_t slot) const
{
    return slot < mSlots.size() ? mSlots[slot].path : std::string();
}

bool MultiSampleMemory::LoadSlot(uint64_t slot, const std::string& path)
{
    if (slot >= mSlots.size())
        return false;
    std::string error;
    const bool loaded = LoadSampleFile(path, mSlots[slot].data, error);
    // A refusal can come without a text, as for files with more than two channels; then no popup
    // is opened.
    if (!loaded && !error.empty())
        ShowError(error);
    return loaded;
}

void MultiSampleMemory::ShowError(const std::string& text)
{
    // The popup is searched for at the first error and then kept. While none is found, each error
    // searches again and its text is dropped.
    if (mPopup == nullptr && mOwner != nullptr)
        mPopup = dynamic_cast<MessagePopup*>(mOwner->FindChild("MessagePopup", true));
    if (mPopup == nullptr)
        return;
    mPopup->SetPopupType(IMessagePopup::Error);
    mPopup->SetMessage(text);
    mPopup->Open();
}

bool MultiSampleMemory::LoadSampleFile(const std::string& path, SampleData& data, std::string& error)
{
    // Closes the shared file on every way out, including the early returns and exceptions, so the
    // next load starts with a closed file.
    struct CloseOnExit {
        SoundFile& file;
        ~CloseOnExit() { file.Close(); }
    } closeOnExit{mSoundFile};
    try {
        const SF_INFO& info = mSoundFile.GetInfo();
        // The conditions run from left to right, so frame count and rate are looked at only once
        // the file is open. The rate must be positive because the duration below is divided by it.
        if (!mSoundFile.Open(path.c_str(), SFM_READ) || !mSoundFile.IsOpen() || info.frames <= 0 ||
            info.samplerate <= 0) {
            error = UnreadableFileText(path);
            return false;
        }
        if (info.channels != 1 && info.channels != 2)
            return false; // refused without a message
        std::vector<float> first;
        std::vector<float> second;
        // Both parts must hold for a refusal: when the read reports failure but has delivered
        // frames, those frames are used.
        if (!mSoundFile.ReadAllFrames(first, second, mMaxDurationMs) && first.empty()) {
            // A header claiming more than any sample may hold, or a file whose frames cannot be read.
            error = UnreadableFileText(path);
            return false;
        }
        const auto frames = static_cast<uint64_t>(first.size());
        const float rate = static_cast<float>(info.samplerate);
        // The rate times 0.001 is the number of frames per millisecond. 22050 frames at 44100 Hz
        // give 22050 / 44.1 = 500 ms. The frames actually read count here, not those the header
        // claims.
        const float durationMs = static_cast<float>(frames) / (rate * 0.001f);
        if (durationMs < static_cast<float>(mMinDurationMs)) {
            error = path + " length is less than " + std::to_string(mMinDurationMs) + "ms.";
            return false;
        }
        // The target is assigned only after all checks have passed, so a failed load leaves the
        // slot's earlier samples as they were. The second channel stays empty for a mono file.
        data = SampleData{info.channels, rate, frames, std::move(first),
                          info.channels == 2 ? std::move(second) : std::vector<float>{}};
        return true;
    } catch (const std::exception& exception) {
        // Also a missing or incomplete libsndfile: this runs inside a parameter callback.
        OLOG("audio_engine", CLog::kError, exception.what());
        error = "The following error occurred when trying to load the sample " + path + ": " + exception.what();
    } catch (...) {
        error = "An unknown error occurred when trying to load the sample " + path +
                ". It is possible that you are trying to load a file too heavy for your system.";
    }
    return false;
}

bool MultiSampleMemory::ClearSlot(uint64_t slot)
{
    if (slot >= mSlots.size())
        return false;
    // Only the audio goes; the path stays, which lets a swappable memory load the slot again when
    // it is selected later.
    mSlots[slot].data = MakeEmptySampleData();
    return true;
}

SampleData MultiSampleMemory::MakeEmptySampleData() const
{
    // No channels and no frames mark the slot as empty, while the rate stays non-zero so that
    // dividing by it remains defined.
    return SampleData{0, 44100.0f, 0, {}, {}};
}

// Adding the same listener twice has no effect, and an unknown slot is ignored. The listener is
// not told about a sample that is already loaded, so it has to fetch that itself.
void MultiSampleMemory::AddListener(Listener* listener, uint64_t slot)
{
    const auto add = [listener](Slot& each) {
        if (std::find(each.listeners.begin(), each.listeners.end(), listener) == each.listeners.end())
            each.listeners.push_back(listener);
    };
    if (slot == kAllSlots)
        for (Slot& each : mSlots)
            add(each);
    else if (slot < mSlots.size())
        add(mSlots[slot]);
}

// The slot must cover the one used when adding: removal from a single slot leaves a listener on
// all slots in the other lists. Removing a listener that is not there does nothing.
void MultiSampleMemory::RemoveListener(Listener* listener, uint64_t slot)
{
    const auto remove = [listener](Slot& each) {
        each.listeners.erase(std::remove(each.listeners.begin(), each.listeners.end(), listener), each.listeners.end());
    };
    if (slot == kAllSlots)
        for (Slot& each : mSlots)
            remove(each);
    else if (slot < mSlots.size())
        remove(mSlots[slot]);
}

// --- swappable -------------------------------------------------------------------------------

SwappableSampleMemory::SwappableSampleMemory(const Declaration& declaration, SShared& shared, ParamId selectionId)
    : MultiSampleMemory(declaration, shared), mSelectionId(selectionId)
{
}

std::unique_ptr<MultiSampleMemory> SwappableSampleMemory::Create(const rapidxml::xml_node<char>* node,
                                                                 SShared& shared)
{
    const Declaration declaration = ReadDeclaration(node, shared, "SwappableSampleMemory : swappable_sample_memory");
    ParamId selection = kNoParamId;
    // The first parameter with this title is taken; later ones with the same title are ignored.
    for (std::size_t index = 0; index < declaration.titles.size() && index < declaration.ids.size(); ++index)
        if (declaration.titles[index] == "selected-slot") {
            selection = declaration.ids[index];
            break;
        }
    if (selection == kNoParamId)
        throw Ondrel::CException(
            "SwappableSampleMemory : swappable_sample_memory must declare a parameter titled selected-slot.",
            __FILE__, __LINE__);
    return std::unique_ptr<MultiSampleMemory>(new SwappableSampleMemory(declaration, shared, selection));
}

// Path parameters take the base class's way, where the overrides below limit loading to the
// selected slot. The selection parameter swaps the audio instead.
void SwappableSampleMemory::UpdateViewFromModel(ParamId id)
{
    if (id != mSelectionId) {
        MultiSampleMemory::UpdateViewFromModel(id);
        return;
    }
    // The value is used directly as a slot index counted from 0, with fractions cut: 2.9 selects
    // slot 2. NaN, infinities and values too large for the cast are mapped to an index that the
    // test below rejects.
    const float value = GetParameterController(id).GetValue();
    // Negative values wrap to huge indexes, which no memory has.
    const auto index = std::isfinite(value) && std::fabs(value) < 9.2e18f
                           ? static_cast<uint64_t>(static_cast<int64_t>(value))
                           : kAllSlots;
    // Selecting the current slot again does not reload its file, and an index beyond the slots
    // keeps the present selection.
    if (index >= GetSlotCount() || index == mSelectedSlot)
        return;
    // The order matters, because ClearSlot and LoadSlot act only on the selected slot: the old one
    // is cleared before the selection moves and the new one loaded after. Going from 0 to 2 frees
    // slot 0, then reads the path kept in slot 2.
    ClearSlot(mSelectedSlot);
    mSelectedSlot = index;
    if (LoadSlot(index, mSlots[index].path))
        TellListeners(index);
}

const SampleData* SwappableSampleMemory::GetSampleData(uint64_t slot) const
{
    // Null for every slot but the selected one, even when a path is set, so callers must test the
    // result.
    return slot == mSelectedSlot ? MultiSampleMemory::GetSampleData(slot) : nullptr;
}

bool SwappableSampleMemory::IsSlotEmpty(uint64_t slot) const
{
    return slot != mSelectedSlot || MultiSampleMemory::IsSlotEmpty(slot);
}

bool SwappableSampleMemory::LoadSlot(uint64_t slot, const std::string& path)
{
    // An unselected slot is refused before the file is touched. UpdateViewFromModel has stored the
    // new path by then, so it is ready when the slot is selected.
    return slot == mSelectedSlot && MultiSampleMemory::LoadSlot(slot, path);
}

bool SwappableSampleMemory::ClearSlot(uint64_t slot)
{
    return slot == mSelectedSlot && MultiSampleMemory::ClearSlot(slot);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
