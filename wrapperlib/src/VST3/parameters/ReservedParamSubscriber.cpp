/*
 * Turns the found ids of part 0 into one flat list, widening the entries named in the run tables
 * to consecutive ids, and passes parameter changes on to a handler.
 */
#include "ReservedParamSubscriber.h"

#include "ReservedParamIds.h"

#include <algorithm>
#include <string_view>

namespace Ondrel::WrapperLib {
namespace {

// Entries that stand for a run of consecutive ids: the entry and the ids after it.
struct Run {
    std::string_view name;
    uint32_t length;
};
// The spelling must match the name lists exactly: an entry that matches no run yields just its own
// id.
constexpr Run kCommonRuns[] = {{"KeyboardNote1", 128}, {"NoteColor1", 128}, {"SlotActive1", 2},
                               {"ControllerTabSelect1", 3}};
constexpr Run kVstRuns[] = {{"MPE_PitchBend_0", 16}, {"MPE_Aftertouch_0", 16}, {"MPE_Brightness_0", 16},
                            {"VST_ProgramChange_0", 16}};
constexpr Run kInternalRuns[] = {{"__Mapped__0", 20}, {"__HW_Mapped__0", 20}};

template <size_t Count, size_t RunCount>
void AddTable(const std::array<int32_t, Count>& ids, const std::array<const char*, Count>& names,
              const Run (&runs)[RunCount], std::vector<uint32_t>& out)
{
    for (size_t index = 0; index < Count; ++index) {
        // Tested before the cast below, where -1 would become 4294967295 and the next offset would
        // wrap to 0.
        if (ids[index] == -1)
            continue;
        uint32_t length = 1;
        for (const Run& run : runs)
            if (run.name == names[index])
                length = run.length;
        for (uint32_t offset = 0; offset < length; ++offset) {
            const uint32_t id = static_cast<uint32_t>(ids[index]) + offset;
            // Runs may overlap: with 128 ids from 1000 already listed, a run of 128 from 1100 adds
            // just 1128 to 1227.
            if (std::find(out.begin(), out.end(), id) == out.end())
                out.push_back(id);
        }
    }
}

} // namespace

std::vector<uint32_t> ReservedParamSubscriber::SubscribedIds(const ReservedParamIds& reserved)
{
    std::vector<uint32_t> ids;
    AddTable(reserved.commonIds[0], ReservedParamIds::CommonNames(), kCommonRuns, ids);
    AddTable(reserved.vstIds[0], ReservedParamIds::VstNames(), kVstRuns, ids);
    AddTable(reserved.internalIds[0], ReservedParamIds::InternalNames(), kInternalRuns, ids);
    return ids;
}

void ReservedParamSubscriber::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    ++mNotifications;
    // Calling an empty std::function would throw, so a change that comes before SetHandler is only
    // counted.
    if (mHandler)
        mHandler(id, value, source);
}

} // namespace Ondrel::WrapperLib
