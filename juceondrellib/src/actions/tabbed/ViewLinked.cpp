/*
 * Keeps a list of parameters tied together by writing to the others whenever one of them changes.
 * The Create functions read the node, build the view and let CreateVL apply the remaining
 * attributes. At run time a change goes through UpdateViewFromModel to Propagate, which writes the
 * other parameters while mBusy blocks the notifications those writes cause. ToggleLinkedViewActive
 * switches the link and calls Reconcile, which settles the values by replaying each parameter
 * through Propagate. The controlled variant binds one more parameter, which drives that switch and
 * is kept out of the linked list.
 */
#include "ViewLinked.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Preset/manager/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "actions/params/ActionAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::ParamId;

namespace {

// The found flag tells a missing attribute from an empty one. The string is built with value_size
// because rapidxml can be set to leave values without a terminator.
std::string LinkedAttribute(const rapidxml::xml_node<char>* node, const char* name, bool& found)
{
    const auto* attribute = node->first_attribute(name);
    found = attribute != nullptr;
    return found ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Returns the listed ids and hands the node's single paramId back through control;
// ViewLinked::Create does not use the latter.
std::vector<unsigned int> ReadLinkedIds(rapidxml::xml_node<char>* node, const std::string& name,
                                  DeclarativeUI::SShared& shared, ParamId& control)
{
    const DeclarativeUI::ParametersAttributes::SParameterAttribute attribute =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    control = attribute.paramId;
    return {attribute.paramIds.begin(), attribute.paramIds.end()};
}

} // namespace

ViewLinked* ViewLinked::Create(rapidxml::xml_node<char>* node, const std::string& name,
                               IPresetManager& presetManager, DeclarativeUI::SShared& shared)
{
    // Checked first because the readers below dereference the node.
    if (node == nullptr)
        throw std::runtime_error(std::string("Rapid xml node must not be null : ") + __FILE__);
    ParamId control = DeclarativeUI::kNoParamId;
    const std::vector<unsigned int> ids = ReadLinkedIds(node, name, shared, control);
    const SynchronousMode mode = ReadMode(node);
    const bool startAsUnlinked = ReadStartAsUnlinked(node, shared);
    auto linked = std::make_unique<ViewLinked>(name, presetManager, shared.mGenerator, ids, mode);
    // The object stays in a unique_ptr until here because CreateVL throws on a bad attribute.
    CreateVL(*linked, node, startAsUnlinked, ids);
    return linked.release();
}

ViewLinked::SynchronousMode ViewLinked::ReadMode(const rapidxml::xml_node<char>* node)
{
    bool found = false;
    const std::string mode = LinkedAttribute(node, "mode", found);
    // A missing attribute means kNotified, but one that is present with an unknown or empty text
    // throws.
    if (!found || mode == "notified")
        return kNotified;
    if (mode == "increasing")
        return kIncreasing;
    if (mode == "discrete-increasing")
        return kDiscreteIncreasing;
    throw Ondrel::CException("Unknown mode " + mode + " for ViewLinked", __FILE__, __LINE__);
}

bool ViewLinked::ReadStartAsUnlinked(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    return ActionAttributes::ReadBool(node, shared, "start-as-unlinked", false);
}

void ViewLinked::CreateVL(ViewLinked& linked, const rapidxml::xml_node<char>* node, bool startAsUnlinked,
                          const std::vector<unsigned int>& ids)
{
    // Must run before the other attributes are read. At this point no reset flags exist and the
    // affinity is still kListOrder, so starting unlinked only switches the link off and writes no
    // parameter. Starting linked does nothing, since mLinkActive is already true. Run later, it
    // could reset parameters while the view is being built.
    linked.ToggleLinkedViewActive(startAsUnlinked ? 0 : 1);

    bool found = false;
    const std::string affinity = LinkedAttribute(node, "link-affinity", found);
    if (found) {
        if (affinity == "min")
            linked.mAffinity = kMin;
        else if (affinity == "max")
            linked.mAffinity = kMax;
        else if (affinity == "reset")
            linked.mAffinity = kReset;
        else
            throw Ondrel::CException("Unknown affinity " + affinity + " for ViewLinked", __FILE__, __LINE__);
    }

    // This mode compares item indices, so a bound entry without a controller or with a continuous
    // parameter is refused.
    if (linked.mMode == kDiscreteIncreasing)
        for (const DeclarativeUI::IViewControlled::Entry& entry : linked.GetEntries())
            if (entry.controller == nullptr || !entry.controller->IsDiscrete())
                throw Ondrel::CException("Trying to use the discrete inscreasing mode with non discrete parameters",
                                         __FILE__, __LINE__);

    const std::string resets = LinkedAttribute(node, "rst-on-unlink", found);
    // One flag for each id, all off, so that the flags can be indexed like the entries.
    linked.mResetOnUnlink.assign(ids.size(), false);
    if (found) {
        std::size_t start = 0;
        while (start < resets.size()) {
            // The text is a list of positions split by semicolons: "0;2" marks the first and third
            // parameters. The min turns "not found" into the text's length, so start ends up past
            // the end; npos + 1 would wrap to 0 and the loop would never finish.
            const std::size_t end = std::min(resets.find(';', start), resets.size());
            const int index = std::atoi(resets.substr(start, end - start).c_str());
            if (index < 0 || static_cast<std::size_t>(index) >= ids.size())
                throw Ondrel::CException("[ViewLinked] Resettable idx bigger than param list size.", __FILE__,
                                         __LINE__);
            linked.mResetOnUnlink[static_cast<std::size_t>(index)] = true;
            start = end + 1;
        }
    }

    if (node->first_attribute("ignore-updates-condition") != nullptr) {
        if (node->first_attribute("idx") == nullptr)
            throw Ondrel::CException("[ViewLinked] " + linked.name +
                                         " have ignore-updates-condition attribute set to 1 but no idx is set. ",
                                     __FILE__, __LINE__);
        // Exactly 1 turns the condition on. The idx is both the number that CheckLink compares
        // with and the one sent by IsLinkedAlready.
        linked.mIgnoreUpdatesCondition = ActionAttributes::ReadAtoi(node, "ignore-updates-condition") == 1;
        linked.mConditionIdx = ActionAttributes::ReadAtoi(node, "idx");
    }
}

ViewLinked::ViewLinked(const std::string& name, IPresetManager& presetManager,
                       DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<unsigned int>& paramIds, SynchronousMode mode)
    : IViewControlled(generator, std::vector<ParamId>(paramIds.begin(), paramIds.end()), nullptr),
      mLinkedParamIds(paramIds),
      mPresetManager(presetManager),
      mMode(mode),
      mIsLinkedAlready(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    this->name = name;
    RegisterSignal("IsLinkedAlready", DeclarativeUI::e_void_int, mIsLinkedAlready.get());
    RegisterSlot("CheckLink", DeclarativeUI::e_void_int_int, std::function<void(int, int)>([this](int idx, int value) {
                     // A matching call with a non-zero value holds back Propagate until a matching
                     // call with 0 arrives.
                     if (mIgnoreUpdatesCondition && idx == mConditionIdx)
                         mConditionMet = value != 0;
                 }));
    RegisterSlot("Parameter_NotifyIdx", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int index, int selected) {
                     // The index comes from whatever is connected to the slot, so it is checked
                     // before it reaches the entries.
                     if (index >= 0 && static_cast<std::size_t>(index) < GetEntries().size())
                         SetParamIdxSelected(index, selected);
                 }));
    RegisterSlot("ToggleLinkedViewActive", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int active) { ToggleLinkedViewActive(active); }));
    // Every entry starts selected, because Propagate ignores a source that is not selected, and
    // kNotified also skips such targets.
    for (std::size_t i = 0; i < GetEntries().size(); ++i)
        SetParamIdxSelected(static_cast<int>(i), 1);
}

ViewLinked::~ViewLinked()
{
    // The slots capture this and have to be disconnected before the members go.
    EndSlotConnections();
}

// An entry without a controller counts as 0, so it still has a place when Reconcile sorts.
float ViewLinked::ValueAt(std::size_t index) const
{
    const IParameterController* controller = GetEntries()[index].controller.get();
    return controller == nullptr ? 0.0f : controller->GetValue();
}

void ViewLinked::SetAt(std::size_t index, bool notify, float value)
{
    if (IParameterController* controller = GetEntries()[index].controller.get())
        controller->SetValue(notify, value);
}

void ViewLinked::UpdateViewFromModel(ParamId id)
{
    Propagate(id);
}

void ViewLinked::Propagate(ParamId id)
{
    // mBusy stops the recursion: SetAt below notifies, and a notification that comes back here
    // while the loop runs must not start another round.
    if (!mLinkActive || (mIgnoreUpdatesCondition && mConditionMet) || mBusy || mPresetManager.IsPresetLoading())
        return;
    mBusy = true;
    const int idx = GetParamIdxFromId(id);
    OLOG("gui", CLog::kInfo, "Update view for param ", id, ", (idx:", idx, ") on component ", name);
    const auto& entries = GetEntries();
    if (idx >= 0 && static_cast<std::size_t>(idx) < entries.size() && entries[static_cast<std::size_t>(idx)].selected &&
        entries[static_cast<std::size_t>(idx)].controller != nullptr) {
        const IParameterController& source = *entries[static_cast<std::size_t>(idx)].controller;
        // Source value and index are taken once, so every target is compared with the same figures
        // even if a write changes the source.
        const float v = source.GetValue();
        const int k = source.GetItemIndex();
        // In the controlled variant the entries hold one more parameter than mLinkedParamIds, the
        // control at the end; the smaller count keeps it from being written.
        const std::size_t count = std::min(mLinkedParamIds.size(), entries.size());
        const auto at = static_cast<std::size_t>(idx);
        for (std::size_t i = 0; i < count; ++i) {
            const IParameterController* target = entries[i].controller.get();
            if (target == nullptr || i == at)
                continue;
            switch (mMode) {
            case kNotified:
                // Targets that already hold the value are skipped, which avoids needless
                // notifications.
                if (entries[i].selected && target->GetValue() != v)
                    SetAt(i, true, v);
                break;
            case kIncreasing:
                // Later parameters are raised and earlier ones lowered, and those already in order
                // stay. With 0.2, 0.5, 0.7, moving the middle one to 0.8 raises the last to 0.8;
                // moving it to 0.1 lowers the first to 0.1.
                if ((i > at && target->GetValue() < v) || (i < at && target->GetValue() > v))
                    SetAt(i, true, v);
                break;
            case kDiscreteIncreasing: {
                const int items = target->GetItemCount();
                // The source's item index is scaled by the target's own item count: index 2 with 4
                // items gives 0.5, and index 5 with 4 items gives 1.25, clamped to 1. A target
                // without items gets 1, which avoids dividing by zero.
                const float q =
                    items == 0 ? 1.0f : std::clamp(static_cast<float>(k) / static_cast<float>(items), 0.0f, 1.0f);
                if ((i > at && target->GetItemIndex() < k) || (i < at && target->GetItemIndex() > k))
                    SetAt(i, true, q);
                break;
            }
            }
        }
    }
    mBusy = false;
}

void ViewLinked::ToggleLinkedViewActive(int value)
{
    const bool active = value > 0;
    // Repeating the current state must not reset or reconcile anything again.
    if (active == mLinkActive)
        return;
    // Set before Reconcile, whose calls to Propagate depend on it.
    mLinkActive = active;
    if (!active) {
        // Resets happen only when the link goes off, and the smallest count leaves out a control
        // parameter's flag and entry.
        const std::size_t count = std::min({mResetOnUnlink.size(), mLinkedParamIds.size(), GetEntries().size()});
        for (std::size_t i = 0; i < count; ++i)
            if (mResetOnUnlink[i])
                if (const IParameterController* controller = GetEntries()[i].controller.get())
                    SetAt(i, false, controller->GetDefaultValue());
    }
    // This runs in both directions, but after switching off each Propagate returns at once, so
    // only the kReset affinity still changes values.
    Reconcile();
    // Sent last, when the values have settled.
    if (mIgnoreUpdatesCondition)
        (*mIsLinkedAlready)(mConditionIdx);
}

void ViewLinked::Reconcile()
{
    const std::size_t count = std::min(mLinkedParamIds.size(), GetEntries().size());
    if (mAffinity == kReset) {
        // Each parameter returns to its own default: their notifications must not make the others follow.
        const bool busy = std::exchange(mBusy, true);
        for (std::size_t i = 0; i < count; ++i)
            if (const IParameterController* controller = GetEntries()[i].controller.get())
                SetAt(i, true, controller->GetDefaultValue());
        // The earlier state is put back instead of false, so that a call made during a propagation
        // does not lift its guard.
        mBusy = busy;
        return;
    }
    // The values are recorded before any write, because the first Propagate may change the ones
    // still to be sorted.
    std::vector<std::pair<float, ParamId>> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        order.emplace_back(ValueAt(i), static_cast<ParamId>(mLinkedParamIds[i]));
    // The first parameter replayed has the most say. In kNotified mode, 0.3, 0.7, 0.5 all become
    // 0.3 with kMin and 0.7 with kMax; without a sort the first in the list wins. The stable sort
    // keeps list order among equal values.
    if (mAffinity == kMin)
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else if (mAffinity == kMax)
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The recorded value serves only for ordering; Propagate reads the current one, so later calls
    // find little or nothing left to change.
    for (const auto& [value, id] : order)
        Propagate(id);
}

ViewLinkedControlled* ViewLinkedControlled::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   IPresetManager& presetManager, DeclarativeUI::SShared& shared)
{
    if (node == nullptr)
        throw std::runtime_error(std::string("Rapid xml node must not be null : ") + __FILE__);
    ParamId control = DeclarativeUI::kNoParamId;
    std::vector<unsigned int> ids = ReadLinkedIds(node, name, shared, control);
    // A control that is also the first linked parameter is refused: UpdateViewFromModel would take
    // its changes as switching and never pass them on.
    if (!ids.empty() && static_cast<ParamId>(ids.front()) == control)
        throw std::runtime_error("ViewLinkedControlled requires a paramId");
    // The control goes last so that the constructor binds it with the others and RemoveLastLinked
    // can later drop just that id; its entry remains, so its changes still arrive.
    ids.push_back(static_cast<unsigned int>(control));
    const SynchronousMode mode = ReadMode(node);
    const bool startAsUnlinked = ReadStartAsUnlinked(node, shared);
    auto linked = std::make_unique<ViewLinkedControlled>(name, presetManager, shared.mGenerator, ids, mode);
    CreateVL(*linked, node, startAsUnlinked, ids);
    linked->mControlParamId = static_cast<int>(control);
    linked->RemoveLastLinked();
    return linked.release();
}

ViewLinkedControlled::ViewLinkedControlled(const std::string& name, IPresetManager& presetManager,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           const std::vector<unsigned int>& paramIds, SynchronousMode mode)
    : ViewLinked(name, presetManager, generator, paramIds, mode)
{
}

void ViewLinkedControlled::UpdateViewFromModel(ParamId id)
{
    // Covers the control parameter too: a change that arrives during a propagation does not switch
    // the link.
    if (IsBusy())
        return;
    if (static_cast<int>(id) != mControlParamId) {
        Propagate(id);
        return;
    }
    // Comes before the switch, which may itself write several parameters.
    if (IUndoSystem* undo = GetPresetManager().GetUndoSystem())
        undo->CommitIfIdle(0);
    const IParameterController* control = FindParameterController(id);
    // A control without a controller switches the link off.
    ToggleLinkedViewActive(control != nullptr && control->GetValue() > 0.0f ? 1 : 0);
}

} // namespace Ondrel::JuceOndrelLib
