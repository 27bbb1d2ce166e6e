#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The "param_copier" action: copies equal blocks of parameters (one per
// selector parameter, a fixed id distance apart) into a clipboard of its
// own and pastes them into other blocks, as normalised floats or as raw
// bytes of data parameters. Driven through its slots, announced through its
// signals; a paste between "PasteFirst" and "PasteLast" is one undo step.
// The clipboard is allocated once. Message thread only.
class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots {
public:
    // Larger data values are not copied.
    static constexpr int32_t kMaxCopiedBytes = 1280;
    // Bytes of one data clipboard slot.
    static constexpr std::size_t kSlotBytes = 5120;
    static constexpr const char* kLogCategory = "parameters";

    struct CopiedData {
        std::unique_ptr<char[]> buffer;
        int32_t size = 0;
    };

    // The action of the node; throws Ondrel::CException on a declaration error.
    static ParamCopier* Create(rapidxml::xml_node<char>* node, const std::string& name,
                               DeclarativeUI::SShared& shared);

    ParamCopier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<uint32_t>& ids, int32_t selectorsCount, int32_t blockSize, bool isData,
                bool copyAsReset, bool pasteInSelected, bool notEmpty);
    ~ParamCopier() override;

    void UpdateViewFromModel(DeclarativeUI::ParamId /*id*/) override {}

    // Appends block index to the clipboard (defaults when asReset); an index
    // outside the blocks, or a full clipboard, copies nothing.
    void CopyAtIndex(int index, bool asReset, bool emitVoid);
    // Writes the clipboard's blocks from block start on (or its first block
    // into every selected block).
    void PasteAtIndex(int start, bool emitVoid);

    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }
    int32_t GetBlockSize() const { return mBlockSize; }
    int32_t GetCopiedCount() const { return mCopiedCount; }
    const std::string& GetTransactionName() const { return mTransactionName; }
    // The title of the transaction "PasteFirst" opens.
    std::string TransactionTitle() const;

private:
    void RegisterSlotsAndSignals();
    void CopySelected(bool asReset);
    void Paste();
    int Destination() const;
    bool InRange(int index) const;
    DeclarativeUI::IParameterController* At(std::size_t entry) const;
    bool CopyOne(const DeclarativeUI::IParameterController* controller, bool asReset);

    bool mIsData;
    bool mCopyAsReset;
    int32_t mSelectorsCount;
    int32_t mBlockSize;
    std::string mTransactionName;
    std::vector<uint32_t> mParamIds;
    std::vector<float> mCopiedValues;
    std::vector<CopiedData> mCopiedData;
    int32_t mCopiedCount = 0;
    bool mPasteInSelected;
    bool mNotEmpty;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mCopySignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mPasteSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mCopySignalVoid;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mPasteSignalVoid;
};

} // namespace Ondrel::JuceOndrelLib
