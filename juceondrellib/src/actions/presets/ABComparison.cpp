/*
 * Holds two settings of the covered parameters, as float maps and fixed-size byte buffers keyed by
 * parameter id, and swaps or copies them. Create collects the ids, the constructor makes the
 * storage, and onAllGUILoaded fills both settings from the live values. UpdateViewFromModel keeps
 * the current setting in step with the parameters, while SwitchStates and DuplicateCurrentState
 * exchange or overwrite the other one and record undo steps. The maps of one kind hold the same
 * ids, and mCurrentDataCopy mirrors mCurrentData between calls, which the swap depends on.
 */
#include "ABComparison.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Undo/IUndoSystem.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

// Ids from here up are the internal parameters; Create scans the two ranges separately.
constexpr uint32_t kFirstInternal = 0x80000000u;

// Whether a switch may write the parameter; a data value too large for the buffers is refused.
bool Covered(DeclarativeUI::IParameterControllerGenerator& generator, uint32_t id)
{
    // A temporary controller, made only to ask about the parameter and freed on return.
    const std::unique_ptr<IParameterController> controller(
        generator.CreateParameterController(static_cast<int>(id), nullptr, nullptr));
    if (controller == nullptr || !controller->IsPresetRelevant() || controller->IsBypass())
        return false;
    if (controller->IsDataParam() && controller->GetDataSize() > ABComparison::kDataBytes) {
        OLOG(ABComparison::kLogCategory, CLog::kError, "[AB Comparison] data parameter too large: ",
             controller->GetName());
        return false;
    }
    return true;
}

std::unique_ptr<char[]> ZeroBuffer()
{
    // make_unique clears the array, so a buffer reads as zeros until data arrives.
    return std::make_unique<char[]>(ABComparison::kDataBytes);
}

// The change as a step of its own: within the history's grouping window it would
// join the step of the edit before it, and undoing it would take that edit back too.
void AddOwnStep(IUndoSystem& undo, std::function<bool()> redo, std::function<bool()> revert, const std::string& name)
{
    // A transaction that is already open belongs to someone else: the change joins it, and closing
    // it is left to whoever opened it.
    const bool inOpenStep = undo.IsTransactionOpen();
    if (!inOpenStep)
        undo.BeginTransaction(name, false);
    undo.AddChange(std::move(redo), std::move(revert), name);
    if (!inOpenStep)
        undo.EndTransaction(false);
}

} // namespace

ABComparison* ABComparison::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // 64 bits hold every 32-bit id beside -1, which marks a title not found.
    int64_t lastVst = -1;
    int64_t lastInternal = -1;
    int64_t view = -1;
    for (std::size_t i = 0; i < attributes.paramIds.size() && i < attributes.paramNames.size(); ++i) {
        const std::string& title = attributes.paramNames[i];
        int64_t* slot = title == "LastVSTParam"        ? &lastVst
                        : title == "LastInternalParam" ? &lastInternal
                        : title == "ABView"            ? &view
                                                       : nullptr;
        if (slot != nullptr && attributes.paramIds[i] != DeclarativeUI::kNoParamId)
            *slot = attributes.paramIds[i];
    }
    if (lastVst < 0 || lastInternal < 0 || view < 0)
        throw Ondrel::CException(
            "[AB Comparison] last VST, last Internal, AB View, and preset loading params must be defined.", __FILE__,
            __LINE__);

    std::vector<uint32_t> ids;
    if (shared.mGenerator != nullptr) {
        for (uint32_t id = 0; id <= static_cast<uint32_t>(lastVst) && id < kFirstInternal; ++id)
            if (Covered(*shared.mGenerator, id))
                ids.push_back(id);
        if (static_cast<uint32_t>(lastInternal) >= kFirstInternal)
            for (uint32_t id = kFirstInternal; id <= static_cast<uint32_t>(lastInternal); ++id) {
                if (Covered(*shared.mGenerator, id))
                    ids.push_back(id);
                // Without this stop a last id of UINT32_MAX would keep the loop condition true for
                // every id, and the counter would wrap round to 0.
                if (id == UINT32_MAX - 1)
                    break;
            }
    }
    // Must stay last: the constructor takes the final entry as the AB view and the ones before it
    // as covered.
    ids.push_back(static_cast<uint32_t>(view));
    return new ABComparison(name, shared.mGenerator, std::move(ids));
}

ABComparison::ABComparison(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           std::vector<uint32_t> ids)
    : IViewControlled(generator, ids, nullptr),
      mStartSwitchingSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mSelf(std::make_shared<ABComparison*>(this))
{
    this->name = name;
    RegisterSlot("SwitchStates", DeclarativeUI::e_void_void, std::function<void()>([this] { SwitchStates(); }));
    RegisterSlot("DuplicateState", DeclarativeUI::e_void_void,
                 std::function<void()>([this] { DuplicateCurrentState(); }));
    RegisterSignal("StartSwitchingStates", DeclarativeUI::e_void_int, mStartSwitchingSignal.get());
    const std::vector<Entry>& entries = GetEntries();
    // Leaves out the last entry, which is the AB view. The entries keep the controllers;
    // mControllers only borrows pointers to them for lookup by id.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        IParameterController* controller = entries[i].controller.get();
        if (controller == nullptr)
            continue;
        const uint32_t id = entries[i].paramId;
        mControllers.emplace(id, controller);
        if (controller->IsDataParam()) {
            mCurrentData.try_emplace(id, ZeroBuffer());
            mCurrentDataCopy.try_emplace(id, ZeroBuffer());
            mOtherData.try_emplace(id, ZeroBuffer());
        } else {
            // The zeros and defaults last only until onAllGUILoaded reads the live values.
            mCurrentValues.try_emplace(id, 0.0f);
            mOtherValues.try_emplace(id, controller->GetDefaultValue());
        }
    }
    if (!entries.empty()) {
        mABViewParamId = entries.back().paramId;
        if (IParameterController* controller = entries.back().controller.get())
            mControllers.emplace(mABViewParamId, controller);
    }
}

ABComparison::~ABComparison()
{
    // The slots capture this, so their connections end while the members still exist.
    EndSlotConnections();
}

IParameterController* ABComparison::ControllerOf(uint32_t id) const
{
    const auto found = mControllers.find(id);
    return found == mControllers.end() ? nullptr : found->second;
}

std::size_t ABComparison::DataLength(uint32_t id) const
{
    const IParameterController* controller = ControllerOf(id);
    if (controller == nullptr)
        return 0;
    const auto [bytes, size] = controller->GetData();
    // A negative size counts as 0 and a larger one is cut to the buffer: 6000 gives 5120. The
    // copies below rely on this bound.
    return bytes == nullptr ? 0 : std::min(static_cast<std::size_t>(std::max(size, 0)), kDataBytes);
}

void ABComparison::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // SwitchStates updates the maps itself; a change reported while it writes would disturb the
    // swap halfway.
    if (mSwitching)
        return;
    const IParameterController* controller = ControllerOf(id);
    if (controller == nullptr)
        return;
    if (const auto value = mCurrentValues.find(id); value != mCurrentValues.end()) {
        value->second = controller->GetValue();
        return;
    }
    if (const auto data = mCurrentData.find(id); data != mCurrentData.end()) {
        const std::size_t length = DataLength(id);
        // A parameter without data leaves the old bytes in both buffers.
        if (length > 0) {
            std::memcpy(data->second.get(), controller->GetData().first, length);
            std::memcpy(mCurrentDataCopy[id].get(), data->second.get(), length);
        }
    }
}

// Undo and redo run this instead of SwitchStates alone, since a switch does not flip the AB view
// itself. 1 - value turns 0 into 1 and 1 into 0.
void ABComparison::SwitchAndFlipView()
{
    SwitchStates();
    if (IParameterController* view = ControllerOf(mABViewParamId))
        view->SetValue(false, 1.0f - view->GetValue());
}

void ABComparison::SwitchStates()
{
    IUndoSystem* undo = GetUndoSystem();
    // While undo or redo is being applied no new step is recorded, or replaying the history would
    // add to it.
    const bool record = undo != nullptr && undo->GetEnabled() && !undo->IsApplying();
    if (record) {
        const std::weak_ptr<ABComparison*> self = mSelf;
        const auto step = [self] {
            if (const auto owner = self.lock())
                (*owner)->SwitchAndFlipView();
            return true;
        };
        // Switching twice leads back to the start, so one function serves for redo and undo. It is
        // recorded while the history is still enabled; the history is then disabled for the writes
        // below, so that this step alone stands for the switch.
        AddOwnStep(*undo, step, step, "Switch A / B");
        undo->SetEnabled(false);
    }
    (*mStartSwitchingSignal)(1);
    mSwitching = true;
    std::map<uint32_t, float> previous = mCurrentValues;
    for (const auto& [id, value] : mOtherValues) {
        const float current = mCurrentValues[id];
        // Equal values are not written. With 0.2 current and 0.7 in the other setting, the
        // parameter gets 0.7 and the two values then trade places in the maps.
        if (value < current || value > current)
            if (IParameterController* controller = ControllerOf(id))
                controller->SetValue(false, value);
    }
    mCurrentValues = mOtherValues;
    mOtherValues = std::move(previous);
    for (const auto& [id, other] : mOtherData) {
        // Taken from the live parameter before SetData; the same length serves for the write and
        // all three copies.
        const std::size_t length = DataLength(id);
        if (IParameterController* controller = ControllerOf(id))
            controller->SetData(other.get(), static_cast<int32_t>(length), false);
        char* current = mCurrentData[id].get();
        char* copy = mCurrentDataCopy[id].get();
        // The order matters, because copy still holds the old current bytes. From current A, copy
        // A and other B, the steps give current B, other A and copy B, so the mirror holds again.
        std::memcpy(current, other.get(), length);
        std::memcpy(other.get(), copy, length);
        std::memcpy(copy, current, length);
    }
    mSwitching = false;
    (*mStartSwitchingSignal)(0);
    // Only a switch that disabled the history enables it again.
    if (record)
        undo->SetEnabled(true);
}

void ABComparison::DuplicateCurrentState()
{
    IUndoSystem* undo = GetUndoSystem();
    if (undo != nullptr && !undo->IsApplying()) {
        // std::function needs copyable captures, so the snapshot of the other setting sits behind
        // shared pointers and is not duplicated when a step is copied.
        auto savedValues = std::make_shared<std::map<uint32_t, float>>(mOtherValues);
        auto savedData = std::make_shared<std::map<uint32_t, std::vector<char>>>();
        for (const auto& [id, buffer] : mOtherData)
            savedData->emplace(id, std::vector<char>(buffer.get(), buffer.get() + DataLength(id)));
        const std::weak_ptr<ABComparison*> self = mSelf;
        // Redo copies whichever setting is current when it runs; undo puts the snapshot back.
        AddOwnStep(
            *undo,
            [self] {
                if (const auto owner = self.lock())
                    (*owner)->DuplicateCurrentState();
                return true;
            },
            [self, savedValues, savedData] {
                if (const auto owner = self.lock()) {
                    ABComparison& comparison = **owner;
                    comparison.mOtherValues = *savedValues;
                    for (const auto& [id, bytes] : *savedData) {
                        // The data length may have changed since the snapshot, so the smaller one
                        // bounds the copy.
                        const std::size_t length = std::min(bytes.size(), comparison.DataLength(id));
                        std::memcpy(comparison.mOtherData[id].get(), bytes.data(), length);
                    }
                }
                return true;
            },
            "Duplicate A / B");
    }
    // Only the stored setting changes here; no parameter is written.
    mOtherValues = mCurrentValues;
    for (const auto& [id, buffer] : mOtherData)
        std::memcpy(buffer.get(), mCurrentDataCopy[id].get(), DataLength(id));
}

void ABComparison::onAllGUILoaded()
{
    std::vector<uint32_t> ids;
    for (const auto& entry : mCurrentValues)
        ids.push_back(entry.first);
    for (const auto& entry : mCurrentData)
        ids.push_back(entry.first);
    for (const uint32_t id : ids)
        UpdateViewFromModel(id);
    // Must come after the refresh, or the other setting would receive the constructor's zeros.
    DuplicateCurrentState();
}

} // namespace Ondrel::JuceOndrelLib
