#pragma once

#include "IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "xml/XmlForward.h"
#include "sndfile_wrapper.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class MessagePopup;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
class NamedSignal;

// The decoded audio of one memory slot.
struct SampleData {
    int32_t mChannelCount = 0; // 0 no sample, 1 mono, 2 stereo
    float mSampleRate = 44100.0f;
    uint64_t mFrameCount = 0;
    std::vector<float> mChannel0; // mono or left
    std::vector<float> mChannel1; // right; empty for mono
};

// A shared, invisible component of the GUI description ("multi_sample_memory"):
// one slot per parameter titled "sample-path-N", each holding the decoded audio
// of the file its parameter names. Every model update of a slot's parameter
// loads, reloads or clears the slot and tells the slot's listeners (the sample
// viewers); "HasSampleInSlot" (slot, 0 or 1) follows each update. Load errors
// are shown in the GUI's "MessagePopup". Message thread only.
class MultiSampleMemory : public IViewControlled, public Signals {
public:
    static constexpr uint64_t kAllSlots = UINT64_MAX;
    static constexpr uint64_t kDefaultMaxDurationMs = 60000;

    // What a viewer implements to hear of its slot's changes.
    class Listener {
    public:
        Listener(uint64_t listenSlot, MultiSampleMemory* memory) : mListenSlot(listenSlot), mMemory(memory) {}
        virtual ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

        virtual void OnSampleChanged(uint64_t slot) = 0;
        // The memory goes away (once per slot the listener is registered with).
        virtual void OnMemoryDestroyed() = 0;

        uint64_t mListenSlot; // kAllSlots: every slot
        MultiSampleMemory* mMemory;
    };

    ~MultiSampleMemory() override;

    // The memory of a "multi_sample_memory" element; errors throw Ondrel::CException.
    static std::unique_ptr<MultiSampleMemory> Create(const rapidxml::xml_node<char>* node, SShared& shared);
    // A viewer's "listen-slot": "all" or an expression (truncated; -1 gives every slot).
    static uint64_t ReadListenSlot(const rapidxml::xml_node<char>* node, SShared& shared);

    void UpdateViewFromModel(ParamId id) override;

    // Null when the slot is out of range.
    virtual const SampleData* GetSampleData(uint64_t slot) const;
    virtual bool IsSlotEmpty(uint64_t slot) const;
    // The path last taken from the slot's parameter; "" out of range.
    virtual std::string GetSamplePath(uint64_t slot) const;
    // Loads path into the slot; a failure keeps the slot's sample and shows why.
    virtual bool LoadSlot(uint64_t slot, const std::string& path);
    virtual bool ClearSlot(uint64_t slot);
    // Decodes the file into data (untouched on failure); error is the text to
    // show, left as it was for a refusal that shows nothing.
    virtual bool LoadSampleFile(const std::string& path, SampleData& data, std::string& error);
    // The entry of a slot without a sample.
    virtual SampleData MakeEmptySampleData() const;

    // A slot below the slot count, or kAllSlots for every slot; other values do nothing.
    void AddListener(Listener* listener, uint64_t slot);
    void RemoveListener(Listener* listener, uint64_t slot);

    const std::string& GetName() const { return mName; }
    int GetMemoryIndex() const { return mMemoryIndex; }
    uint64_t GetSlotCount() const { return mSlots.size(); }
    ParamId GetSlotParamId(uint64_t slot) const { return slot < mSlots.size() ? mSlots[slot].paramId : kNoParamId; }
    uint64_t GetMaxDurationMs() const { return mMaxDurationMs; }
    // The one file every load opens (and closes).
    SoundFile& GetSoundFile() { return mSoundFile; }

protected:
    // What the element declares.
    struct Declaration {
        std::string name;
        int memoryIndex = 0;
        uint64_t maxDurationMs = kDefaultMaxDurationMs;
        std::vector<ParamId> ids;
        std::vector<std::string> titles;
        std::vector<ParamId> slotIds;
    };
    // kind names the element in messages ("MultiSampleMemory : multi_sample_memory").
    static Declaration ReadDeclaration(const rapidxml::xml_node<char>* node, SShared& shared, const std::string& kind);
    MultiSampleMemory(const Declaration& declaration, SShared& shared);

    // The slot of a parameter id; GetSlotCount() when none.
    uint64_t SlotOfParam(ParamId id) const;
    // OnSampleChanged to the slot's listeners whose listen slot is the slot or every slot.
    void TellListeners(uint64_t slot);
    void ShowError(const std::string& text);

    struct Slot {
        // In the order they came: they are told in that order.
        std::vector<Listener*> listeners;
        SampleData data;
        std::string path;
        ParamId paramId = kNoParamId;
    };
    std::vector<Slot> mSlots;

private:
    std::string mName;
    int mMemoryIndex;
    uint64_t mMaxDurationMs;
    uint64_t mMinDurationMs = 1;
    SoundFile mSoundFile;
    SmartComponent* mOwner;
    MessagePopup* mPopup = nullptr;
    std::unique_ptr<NamedSignal<void(int, int)>> mHasSampleInSlot;
};

// A memory that holds only the slot chosen by its "selected-slot" parameter
// ("swappable_sample_memory"); the other slots keep their paths only.
class SwappableSampleMemory : public MultiSampleMemory {
public:
    static std::unique_ptr<MultiSampleMemory> Create(const rapidxml::xml_node<char>* node, SShared& shared);

    void UpdateViewFromModel(ParamId id) override;
    const SampleData* GetSampleData(uint64_t slot) const override;
    bool IsSlotEmpty(uint64_t slot) const override;
    bool LoadSlot(uint64_t slot, const std::string& path) override;
    bool ClearSlot(uint64_t slot) override;

    uint64_t GetSelectedSlot() const { return mSelectedSlot; }

private:
    SwappableSampleMemory(const Declaration& declaration, SShared& shared, ParamId selectionId);

    uint64_t mSelectedSlot = 0;
    ParamId mSelectionId;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
