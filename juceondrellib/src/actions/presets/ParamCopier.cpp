/*
 * Expands a short declaration into a flat list of parameter ids and moves values between the
 * blocks in it through a clipboard. The list holds the selectors first, then the blocks one after
 * another, then the destination parameter, and the index arithmetic in the copy and paste methods
 * depends on that order. The copy slots set mCopiedCount to zero, CopyOne advances it with each
 * stored value, and pasting divides it by the block size to learn how many blocks are held. A copy
 * therefore has to come before a paste, and each finished block is announced by its index.
 */
#include "ParamCopier.h"

#include "actions/params/ActionAttributes.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Undo/IUndoSystem.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

int RawInt(const rapidxml::xml_node<char>* node, const char* name)
{
    return ActionAttributes::ReadAtoi(node, name);
}

bool RawFlag(const rapidxml::xml_node<char>* node, const char* name)
{
    // Only the number 1 turns a flag on; 0, 2 or -1 leave it off.
    return RawInt(node, name) == 1;
}

} // namespace

// Reads the ids in the order selectors, first and last parameter of the first block, destination,
// and works out the ids of the other blocks. The caller owns the returned object.
ParamCopier* ParamCopier::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared)
{
    const std::vector<DeclarativeUI::ParamId> p =
        DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    const int selectors = RawInt(node, "selectors_count");
    const int jump = RawInt(node, "jump");
    // The sign is tested first because a negative count would turn into a huge number in the cast.
    // The 3 stands for the first, last and destination ids after the selectors.
    if (selectors < 0 || p.size() != static_cast<std::size_t>(selectors) + 3)
        throw Ondrel::CException("[ParamCopier] invalid number of parameters :" + std::to_string(p.size()), __FILE__,
                                 __LINE__);
    const auto count = static_cast<std::size_t>(selectors);
    const uint32_t first = p[count];
    const uint32_t last = p[count + 1];
    // The ids are unsigned, so a last id before the first would wrap to a huge difference. Keeping
    // the difference below INT32_MAX lets the + 1 below still fit in int32_t.
    if (last < first || last - first >= INT32_MAX)
        throw Ondrel::CException("[ParamCopier] invalid block: the last parameter comes before the first", __FILE__,
                                 __LINE__);
    const auto blockSize = static_cast<int32_t>(last - first + 1);

    std::vector<uint32_t> ids(p.begin(), p.begin() + selectors);
    ids.reserve(count * static_cast<std::size_t>(blockSize) + count + 1);
    // Consecutive blocks start jump + blockSize ids apart, so jump is the gap between them. With
    // first 10, last 12 and jump 1 the size is 3: block 0 is 10 to 12 and block 1 is 14 to 16.
    for (int k = 0; k < selectors; ++k)
        for (int32_t j = 0; j < blockSize; ++j)
            ids.push_back(first + static_cast<uint32_t>(k) * static_cast<uint32_t>(jump + blockSize) +
                          static_cast<uint32_t>(j));
    // The destination goes last, where Destination() looks for it.
    ids.push_back(p[count + 2]);

    auto copier = std::make_unique<ParamCopier>(name, shared.mGenerator, ids, selectors, blockSize,
                                                RawFlag(node, "is_data"), RawFlag(node, "reset"),
                                                RawFlag(node, "paste-in-selected"), RawFlag(node, "not-empty"));
    // Without this attribute the name stays empty and TransactionTitle falls back to the action's
    // name.
    if (const auto* title = node->first_attribute("transaction_name"))
        copier->mTransactionName.assign(title->value(), title->value_size());
    return copier.release();
}

ParamCopier::ParamCopier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<uint32_t>& ids, int32_t selectorsCount, int32_t blockSize, bool isData,
                         bool copyAsReset, bool pasteInSelected, bool notEmpty)
    : IViewControlled(generator, ids, nullptr),
      mIsData(isData),
      mCopyAsReset(copyAsReset),
      mSelectorsCount(selectorsCount),
      mBlockSize(blockSize),
      mParamIds(ids),
      mPasteInSelected(pasteInSelected),
      mNotEmpty(notEmpty),
      mCopySignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mPasteSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mCopySignalVoid(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mPasteSignalVoid(std::make_unique<DeclarativeUI::NamedSignal<void()>>())
{
    this->name = name;
    // Room for each block at once, so a copy of all selected blocks fits. Negative counts are
    // raised to 0 before the cast, which would otherwise ask for an enormous clipboard.
    const auto positions = static_cast<std::size_t>(std::max(selectorsCount, 0)) *
                           static_cast<std::size_t>(std::max(blockSize, 0));
    // Only the clipboard that matches mIsData is filled, and the other vector stays empty. CopyOne
    // and PasteAtIndex choose by the same flag.
    if (mIsData) {
        mCopiedData.resize(positions);
        for (CopiedData& slot : mCopiedData)
            slot.buffer = std::make_unique<char[]>(kSlotBytes);
    } else {
        mCopiedValues.assign(positions, 0.0f);
    }
    // Comes last because it registers raw pointers to the signals, which have to exist by then.
    RegisterSlotsAndSignals();
}

ParamCopier::~ParamCopier()
{
    // The slot lambdas capture this, so their connections are ended while the members they use
    // still exist.
    EndSlotConnections();
}

void ParamCopier::RegisterSlotsAndSignals()
{
    using Void = std::function<void()>;
    using Index = std::function<void(int)>;
    RegisterSlot("Copy", DeclarativeUI::e_void_void, Void([this] { CopySelected(mCopyAsReset); }));
    RegisterSlot("CopyAsReset", DeclarativeUI::e_void_void, Void([this] { CopySelected(true); }));
    RegisterSlot("Paste", DeclarativeUI::e_void_void, Void([this] { Paste(); }));
    // Opens the transaction before its own paste, so that this paste belongs to it. PasteLast
    // pastes first and closes afterwards, for the same reason; a sequence started here needs
    // PasteLast to end it.
    RegisterSlot("PasteFirst", DeclarativeUI::e_void_void, Void([this] {
                     if (IUndoSystem* undo = GetUndoSystem())
                         undo->BeginTransaction(TransactionTitle(), true);
                     Paste();
                 }));
    RegisterSlot("PasteLast", DeclarativeUI::e_void_void, Void([this] {
                     Paste();
                     if (IUndoSystem* undo = GetUndoSystem())
                         undo->EndTransaction(false);
                 }));
    // The index slots start a fresh clipboard, since CopyAtIndex itself appends. The range is
    // tested before the count is cleared, so a bad index keeps the earlier copy.
    RegisterSlot("CopyAtIndex", DeclarativeUI::e_void_int, Index([this](int index) {
                     if (InRange(index)) {
                         mCopiedCount = 0;
                         CopyAtIndex(index, mCopyAsReset, true);
                     }
                 }));
    RegisterSlot("CopyAtIndexAsReset", DeclarativeUI::e_void_int, Index([this](int index) {
                     if (InRange(index)) {
                         mCopiedCount = 0;
                         CopyAtIndex(index, true, true);
                     }
                 }));
    RegisterSlot("PasteAtIndex", DeclarativeUI::e_void_int, Index([this](int index) {
                     if (InRange(index))
                         PasteAtIndex(index, true);
                 }));
    RegisterSignal("CopySignal", DeclarativeUI::e_void_int, mCopySignal.get());
    RegisterSignal("PasteSignal", DeclarativeUI::e_void_int, mPasteSignal.get());
    RegisterSignal("CopySignalVoid", DeclarativeUI::e_void_void, mCopySignalVoid.get());
    RegisterSignal("PasteSignalVoid", DeclarativeUI::e_void_void, mPasteSignalVoid.get());
}

// Looks up a controller by its place in the id list, not by parameter id. Returns null past the
// end, so callers have to test the result.
IParameterController* ParamCopier::At(std::size_t entry) const
{
    return entry < GetEntries().size() ? GetEntries()[entry].controller.get() : nullptr;
}

int ParamCopier::Destination() const
{
    // With no entries the subtraction wraps to the largest size_t, which At answers with null, and
    // the result is 0.
    const IParameterController* destination = At(GetEntries().size() - 1);
    return destination == nullptr ? 0 : destination->GetItemIndex();
}

std::string ParamCopier::TransactionTitle() const
{
    if (mTransactionName.empty())
        return name;
    std::string title = mTransactionName;
    // Replaces the first '@' only. With item index 2, "Paste to @" becomes "Paste to 2", or "Paste
    // to 3" when mNotEmpty is set, so the number counts blocks from 1 in both cases.
    if (const std::size_t at = title.find('@'); at != std::string::npos)
        title.replace(at, 1, std::to_string(Destination() + (mNotEmpty ? 1 : 0)));
    return title;
}

bool ParamCopier::InRange(int index) const
{
    if (index >= 0 && index < mSelectorsCount)
        return true;
    OLOG(kLogCategory, CLog::kError, "[Param Copier] : block index out of range : ", index);
    return false;
}

// Packs the selected blocks back to back in ascending order: with selectors 0 and 2 on, they
// become clipboard blocks 0 and 1. The signal without index fires once at the end, even when no
// selector was on.
void ParamCopier::CopySelected(bool asReset)
{
    mCopiedCount = 0;
    for (int i = 0; i < mSelectorsCount; ++i)
        if (const IParameterController* selector = At(static_cast<std::size_t>(i));
            selector != nullptr && selector->GetValue() == 1.0f)
            CopyAtIndex(i, asReset, false);
    (*mCopySignalVoid)();
}

// Stores one value at position mCopiedCount and advances the count only on success. A missing
// controller, a parameter of the other kind or a full clipboard returns false, which makes
// CopyAtIndex stop without announcing the block.
bool ParamCopier::CopyOne(const IParameterController* controller, bool asReset)
{
    const auto position = static_cast<std::size_t>(mCopiedCount);
    if (controller == nullptr || controller->IsDataParam() != mIsData ||
        position >= (mIsData ? mCopiedData.size() : mCopiedValues.size()))
        return false;
    if (mIsData) {
        const auto [bytes, size] = controller->GetData();
        // The limit is below kSlotBytes, so what passes this test fits the buffer allocated in the
        // constructor.
        if (size > kMaxCopiedBytes) {
            OLOG(kLogCategory, CLog::kError, "[Param Copier] : param data is bigger than max allowed : ", size);
            return false;
        }
        CopiedData& slot = mCopiedData[position];
        // A null pointer or negative size is stored as an empty value, and the memcpy is then
        // skipped.
        slot.size = bytes == nullptr ? 0 : std::max(size, 0);
        if (slot.size > 0)
            std::memcpy(slot.buffer.get(), bytes, static_cast<std::size_t>(slot.size));
    } else {
        // A parameter that is not resettable keeps its current value even in a reset copy. The
        // data branch above does not look at asReset at all.
        mCopiedValues[position] =
            asReset && controller->IsResetable() ? controller->GetDefaultValue() : controller->GetValue();
    }
    ++mCopiedCount;
    return true;
}

void ParamCopier::CopyAtIndex(int index, bool asReset, bool emitVoid)
{
    if (index < 0 || index >= mSelectorsCount)
        return;
    // The blocks follow the selectors in the list: with 2 selectors and blocks of 3, block 1
    // starts at entry 2 + 1 * 3 = 5.
    const auto first = static_cast<std::size_t>(mSelectorsCount) +
                       static_cast<std::size_t>(index) * static_cast<std::size_t>(mBlockSize);
    for (int32_t j = 0; j < mBlockSize; ++j)
        if (!CopyOne(At(first + static_cast<std::size_t>(j)), asReset))
            return;
    (*mCopySignal)(index);
    if (emitVoid)
        (*mCopySignalVoid)();
}

void ParamCopier::Paste()
{
    // Integer division counts complete blocks only. Less than one block pastes nothing and sends
    // no signal.
    if (mBlockSize <= 0 || mCopiedCount / mBlockSize < 1)
        return;
    // Converts the destination's item index into a block index from 0. Item 2 gives start 1, or
    // start 2 with mNotEmpty, where the list has no item in front of the first block. Without
    // mNotEmpty, item 0 gives -1, and a single copied block then lands nowhere unless
    // mPasteInSelected is set.
    PasteAtIndex(Destination() + (mNotEmpty ? 1 : 0) - 1, false);
    (*mPasteSignalVoid)();
}

void ParamCopier::PasteAtIndex(int start, bool emitVoid)
{
    // Clipboard blocks without a block to land on are dropped.
    const int copied = mBlockSize > 0 ? mCopiedCount / mBlockSize : 0;
    // Walks the target blocks and finds the clipboard block for each. With 4 blocks, start 1 and 2
    // copied blocks, block 0 is skipped, blocks 1 and 2 take clipboard blocks 0 and 1, and block 3
    // ends the loop.
    for (int k = 0; k < mSelectorsCount; ++k) {
        int source = 0;
        if (mPasteInSelected) {
            const IParameterController* selector = At(static_cast<std::size_t>(k));
            // In this mode start has no effect: source stays 0, so each block whose selector is
            // not zero receives the first clipboard block.
            if (selector == nullptr || selector->GetValue() == 0.0f)
                continue;
        } else {
            if (k < start)
                continue;
            if (k >= start + copied)
                break;
            source = k - start;
        }
        const auto first = static_cast<std::size_t>(mSelectorsCount) +
                           static_cast<std::size_t>(k) * static_cast<std::size_t>(mBlockSize);
        for (int32_t j = 0; j < mBlockSize; ++j) {
            IParameterController* target = At(first + static_cast<std::size_t>(j));
            // A missing target is passed over without shifting the others, because the clipboard
            // position is worked out from j and not counted up.
            if (target == nullptr)
                continue;
            // Clipboard values lie block after block: value 2 of clipboard block 1 with blocks of
            // 3 is at 1 * 3 + 2 = 5.
            const auto position = static_cast<std::size_t>(source) * static_cast<std::size_t>(mBlockSize) +
                                  static_cast<std::size_t>(j);
            if (mIsData)
                target->SetData(mCopiedData[position].buffer.get(), mCopiedData[position].size, true);
            else
                target->SetValue(true, mCopiedValues[position]);
        }
        (*mPasteSignal)(k);
    }
    // Paste passes false and sends this signal itself, so one paste announces it once, after the
    // signals of the single blocks.
    if (emitVoid)
        (*mPasteSignalVoid)();
}

} // namespace Ondrel::JuceOndrelLib
