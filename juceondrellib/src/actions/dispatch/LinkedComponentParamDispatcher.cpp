/*
 * Passes the movement of one parameter on to others of the same family. SetStatus chooses the
 * leader and records for each follower its distance from the leader; LeaderChanged then computes a
 * new value per follower and writes or signals it. UpdateViewFromModel renews the distance when a
 * follower's own parameter changes. These steps share lastLeaderValue, the reference for both
 * distances and movements.
 */
#include "LinkedComponentParamDispatcher.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "actions/params/ActionAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;

namespace {

const char* const kLcpdMissing = "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute ";

// Throws only when the attribute is absent; an empty value is accepted. The text is built with its
// size, because rapidxml strings need not end in a zero.
std::string LcpdRequired(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    if (attribute == nullptr)
        throw Ondrel::CException(kLcpdMissing + std::string(name), __FILE__, __LINE__);
    return {attribute->value(), attribute->value_size()};
}

// An absent attribute and an empty one give the same empty string.
std::string LcpdOptional(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

} // namespace

LinkedComponentParamDispatcher* LinkedComponentParamDispatcher::Create(rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    // Any text other than "signal", or none, selects direct writing.
    const UpdateMode mode = LcpdOptional(node, "update-mode") == "signal" ? kSignal : kWrite;
    const std::string prefix = LcpdRequired(node, "param_prefix");
    const std::string suffix = LcpdOptional(node, "param_suffix");
    // Called only for its exception when the attribute is absent; the number itself is read below.
    LcpdRequired(node, "params_count");
    // A family is a handful of channels; a huge count is a broken file, not a family.
    const int count = std::clamp(ActionAttributes::ReadAtoi(node, "params_count"), 0, 4096);
    // Only the number 1 switches these options on.
    const bool absolute = ActionAttributes::ReadAtoi(node, "absolute_link") == 1;
    const bool keep = ActionAttributes::ReadAtoi(node, "keep_diff") == 1;
    std::vector<unsigned int> ids;
    ids.reserve(static_cast<std::size_t>(count));
    // Names count from 1 while positions count from 0: prefix "vol", suffix "_x" and a count of 2
    // give vol1_x at index 0 and vol2_x at index 1. Each number adds an id, so a later name keeps
    // its position.
    for (int k = 1; k <= count; ++k)
        ids.push_back(ActionAttributes::ParamIdOf("", shared, prefix + std::to_string(k) + suffix));
    return new LinkedComponentParamDispatcher(name, shared.mGenerator, std::move(ids), mode, absolute, keep);
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher(
    const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, std::vector<unsigned int> paramIds,
    UpdateMode mode, bool absoluteLink, bool keepDiff)
    : IViewControlled(generator, std::vector<DeclarativeUI::ParamId>(paramIds.begin(), paramIds.end()), nullptr),
      keepDiff(keepDiff),
      updateMode(mode),
      absoluteLink(absoluteLink),
      mUpdateParam(std::make_unique<DeclarativeUI::NamedSignal<void(int, float)>>())
{
    this->name = name;
    RegisterSignal("lcpd_updateparam", DeclarativeUI::e_void_int_float, mUpdateParam.get());
    RegisterSlot("LinkedComponentParamDispatcherStatus", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int index, int status) { SetStatus(index, status); }));
    RegisterSlot("lcpdParamChanged", DeclarativeUI::e_void_int_float,
                 std::function<void(int, float)>([this](int id, float value) { LeaderChanged(id, value); }));
}

LinkedComponentParamDispatcher::~LinkedComponentParamDispatcher()
{
    EndSlotConnections();
}

std::optional<uint32_t> LinkedComponentParamDispatcher::MemberAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= GetEntries().size())
        return std::nullopt;
    const auto& entry = GetEntries()[static_cast<std::size_t>(index)];
    if (entry.paramId == DeclarativeUI::kNoParamId || entry.controller == nullptr)
        return std::nullopt;
    return entry.paramId;
}

float LinkedComponentParamDispatcher::ValueOf(uint32_t id) const
{
    const IParameterController* controller = FindParameterController(id);
    return controller == nullptr ? 0.0f : controller->GetValue();
}

// Ignores a status that is not in the enum, such as 2, and an index that yields no usable
// parameter.
void LinkedComponentParamDispatcher::SetStatus(int index, int status)
{
    if (status != kLeader && status != kFollower && status != kUnlinked)
        return;
    const std::optional<uint32_t> id = MemberAt(index);
    if (!id)
        return;
    if (status == kLeader) {
        // The present value becomes the reference for the next movement. The new leader is taken
        // out of the followers, so that it does not follow itself.
        leaderParamId = *id;
        lastLeaderValue = ValueOf(*id);
        followers.erase(*id);
    } else if (status == kFollower) {
        // The distance is leader minus follower: 0.7 and 0.4 give 0.3. A parameter that already
        // follows keeps its recorded distance, as try_emplace does not overwrite.
        followers.try_emplace(*id, lastLeaderValue - ValueOf(*id));
    } else {
        followers.erase(*id);
    }
}

void LinkedComponentParamDispatcher::LeaderChanged(int paramId, float value)
{
    if (!leaderParamId || static_cast<uint32_t>(paramId) != *leaderParamId)
        return;
    // The starting value -1 means that no leader value has been recorded, in which case the
    // movement counts as 0.
    const float delta = lastLeaderValue == -1.0f ? 0.0f : value - lastLeaderValue;
    // Stored before the followers are handled, so that an UpdateViewFromModel arriving during the
    // loop measures against the new value.
    lastLeaderValue = value;
    for (const auto& [follower, offset] : followers) {
        IParameterController* controller = FindParameterController(follower);
        if (controller == nullptr)
            continue;
        const float current = controller->GetValue();
        // An absolute link takes precedence over keepDiff. For a leader going from 0.5 to 0.7 and
        // a follower at 0.3 with distance 0.1, the results are 0.7 when absolute, 0.6 with
        // keepDiff and 0.5 by movement.
        const float wanted = absoluteLink ? value : keepDiff ? value - offset : current + delta;
        const float next = std::clamp(wanted, 0.0f, 1.0f);
        // A follower already at its target, for instance one held at 1.0 by the clamp, is neither
        // written nor signalled.
        if (next == current)
            continue;
        if (updateMode == kSignal)
            (*mUpdateParam)(static_cast<int>(follower), next);
        else
            controller->SetValue(false, next);
    }
}

// Changes only the value of an existing map entry and adds or removes none, so it does not disturb
// a loop over the followers. Ids that are not followers are ignored.
void LinkedComponentParamDispatcher::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (const auto found = followers.find(id); found != followers.end())
        found->second = lastLeaderValue - ValueOf(id);
}

} // namespace Ondrel::JuceOndrelLib
