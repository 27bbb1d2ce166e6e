#include "Midi/MidiLookupSnapshot.h"

namespace Ondrel::JuceOndrelLib {

bool IsGenericOrDefaultLayoutName(const std::string& name)
{
    return name == "Generic 9 Knobs + 9 Faders" || name == "Default";
}

AssignmentInfo ResolveAssignment(const LookupView& current, const LookupView& fallback, bool useFallback,
                                 bool configsLoaded, int32_t defaultTakeoverMode)
{
    if (useFallback && !(configsLoaded && current.info.found) && fallback.hasName) {
        AssignmentInfo info = fallback.info;
        if (info.found) {
            if (!fallback.isGenericOrDefault || !current.hasName) {
                if (info.ignore)
                    info.found = false;
                return info;
            }
            if (fallback.readOnly)
                return info;
        } else if (fallback.readOnly) {
            return info;
        }
    }
    AssignmentInfo info = current.info;
    if (info.takeover == kTakeoverNone)
        info.takeover = defaultTakeoverMode;
    return info;
}

void MidiLookupSnapshot::Side::CopyFrom(const MidiAssignmentConfig& config)
{
    entries.fill(CCAssignment{});
    for (const auto& [key, entry] : config.mCCAssignments)
        if (key >= 0 && key < MidiAssignmentConfig::kNbAssignableControllers)
            entries[static_cast<size_t>(key)] = entry;
    hasName = !config.mName.empty();
    isGenericOrDefault = IsGenericOrDefaultLayoutName(config.mName);
    readOnly = config.mReadOnly;
}

LookupView MidiLookupSnapshot::Side::View(int index) const
{
    return LookupView{MidiAssignmentConfig::InfoOf(&entries[static_cast<size_t>(index)]), hasName,
                      isGenericOrDefault, readOnly};
}

AssignmentInfo MidiLookupSnapshot::Find(int controller, int channel) const
{
    if (controller < 0 || controller >= MidiAssignmentConfig::kNbControllersPerChannel || channel < 0 ||
        channel >= MidiAssignmentConfig::kNbChannels)
        return {};
    const int index = MidiAssignmentConfig::CCKey(controller, channel);
    return ResolveAssignment(current.View(index), fallback.View(index), true, configsLoaded, defaultTakeoverMode);
}

} // namespace Ondrel::JuceOndrelLib
