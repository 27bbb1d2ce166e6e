// The parameter layout as NKS hosts see it: the performance knobs, the
// developer's dump of the pages, and the metadata packed for the host.
#include "BaseController.h"

#include "log/CLog.h"
#include "files/FileReplacement.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiConfigManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "files/PathUtils.h"
#include "ControllerLog.h"

#include "pluginterfaces/base/ibstream.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <msgpack.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kBlanks = " \t\n\v\f\r";
// The order here is the order of the performance list, and the array's size is that list's upper
// bound.
constexpr std::array<int, 8> kPerformanceControllers = {74, 71, 76, 77, 93, 18, 19, 16};
constexpr const char* kPerformanceController = "Petrel 3";

// Cuts blanks at both ends: for " Cutoff " first is 1 and the last non-blank is 6, so 6 characters
// are kept. All-blank or empty text returns early, because substr from npos would throw.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would be with a signed char. One byte maps to one byte, so positions found in the
    // result also fit the original text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The pictogram of a waveform item.
std::string WaveDisplayValue(const std::string& item)
{
    // The first match wins, so the order of the tests decides names that hold several words:
    // "Random Square" gives "Rand", not "square".
    const std::string text = Lower(item);
    if (text != "on" && text != "off" && Contains(text, "rand"))
        return "Rand";
    if (Contains(text, "noise"))
        return "noise";
    if (Contains(text, "square"))
        return "square";
    // The two directed saws must come before the plain one, which would match them too: "Saw Up"
    // gives "saw", "Saw Down" gives "saw2" and "Sawtooth" gives "saw3".
    if (Contains(text, "saw") && Contains(text, "up"))
        return "saw";
    if (Contains(text, "saw") && Contains(text, "down"))
        return "saw2";
    if (Contains(text, "saw"))
        return "saw3";
    if (Contains(text, "sine"))
        return "sine";
    if (Contains(text, "tri"))
        return "triangle";
    if (Contains(text, "s & h") || Contains(text, "s&h") || Contains(text, "snh"))
        return "S&H";
    return "default";
}

// How NKS hosts display one parameter: type, style, value count, display values.
struct NksDisplay {
    uint8_t type = 0;
    uint8_t style = 0;
    uint32_t valueCount = 0;
    std::vector<std::string> values;
    // Packed as an array in this order, without names, so reordering the members changes what the
    // reader of the bytes sees.
    MSGPACK_DEFINE(type, style, valueCount, values)
};

// Picks the display by the first rule that fits: symmetric range, on/off switch, waveform list.
// Without a match it returns nothing, and the caller then writes no entry for the parameter.
std::optional<NksDisplay> DisplayOf(const ParameterDescriptor& descriptor)
{
    const float minimum = descriptor.mMapping.GetMin();
    const float maximum = descriptor.mMapping.GetMax();
    const std::vector<std::string>* items =
        descriptor.mItemList != nullptr && !descriptor.mItemList->mItemNames.empty() ? &descriptor.mItemList->mItemNames
                                                                                     : nullptr;
    const std::string name = Lower(descriptor.mName);
    // A range such as -1 to 1 counts as symmetric whatever the name or items are; requiring a
    // negative minimum keeps an empty 0 to 0 range out.
    if (minimum < 0.0f && maximum == -minimum)
        return NksDisplay{1, 0, 0, {}};
    if (Contains(name, "on/off") && items == nullptr)
        return NksDisplay{2, 0, 2, {"Off", "On"}};
    // A list of one or two items isn't shown as waveforms. Items "Sine", "Saw Up", "Square" give
    // type 3, style 6, count 3 and the values "sine", "saw", "square".
    if (items != nullptr && items->size() > 2 && (Contains(name, "wave") || Contains(name, "shape"))) {
        NksDisplay display{3, 6, static_cast<uint32_t>(items->size()), {}};
        for (const std::string& item : *items)
            display.values.push_back(WaveDisplayValue(item));
        if (display.values.size() == items->size())
            return display;
    }
    return std::nullopt;
}

// A page parameter's name: a word followed by "On/Off" is listed as the word.
std::string NksParamName(const std::string& name)
{
    // Searched in a lowered copy but cut from the original, which keeps its case: "Delay On/Off"
    // becomes "Delay". A bare "On/Off" would leave nothing, so it stays whole.
    const size_t at = Lower(name).find("on/off");
    if (at == std::string::npos)
        return name;
    const std::string cut = Trim(name.substr(0, at));
    return cut.empty() ? name : cut;
}

struct NksParamEntry {
    uint32_t id = 0;
    std::string name;
    MSGPACK_DEFINE(id, name)
};
struct NksSection {
    std::string name;
    std::vector<NksParamEntry> parameters;
    MSGPACK_DEFINE(name, parameters)
};
struct NksGroupEntry {
    std::string name;
    std::vector<NksSection> sections;
    MSGPACK_DEFINE(name, sections)
};
struct NksDescription {
    std::vector<NksSection> performance;
    std::vector<NksGroupEntry> groups;
    std::map<uint32_t, NksDisplay> displays;
    // Unlike the entries above, this one is packed as a map whose keys are the member names, so
    // renaming a member changes the output.
    MSGPACK_DEFINE_MAP(performance, groups, displays)
};

} // namespace

// Shortens "Filter Cutoff" with prefix "Filter" to "Cutoff". The full name stays when the rest
// would be empty or start with a digit: "Osc 2" with prefix "Osc" would otherwise be listed as
// just "2".
std::string BaseController::StripNamePrefix(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return name;
    const std::string rest = Trim(name.substr(prefix.size()));
    if (rest.empty() || (rest[0] >= '0' && rest[0] <= '9'))
        return name;
    return rest;
}

std::vector<BaseController::PerformanceParameter> BaseController::GetPerformanceParameters() const
{
    // The named layout, from the fallback list (the controllers' layouts), else the main list.
    const JuceOndrelLib::MidiAssignmentConfig* config = nullptr;
    const auto& store = static_cast<const JuceOndrelLib::MidiConfigManager&>(*this);
    // The null test keeps the first match, so a layout in the fallback list hides one of the same
    // name in the main list.
    for (const auto* list : {&store.GetFallbackConfigs(), &store.GetConfigs()})
        for (const auto& candidate : *list)
            if (config == nullptr && candidate.mName == kPerformanceController)
                config = &candidate;
    std::vector<PerformanceParameter> list;
    if (config == nullptr || config->mCCAssignments.empty())
        return list;
    // Controllers without an assigned parameter are skipped and leave no gap, so the result can be
    // shorter than the array and later entries move up.
    for (const int controller : kPerformanceControllers) {
        if (list.size() >= kPerformanceControllers.size())
            break;
        const JuceOndrelLib::CCAssignment* found = config->FindCC(controller, 0);
        // A negative id must be dropped before the cast below, which would turn it into a huge
        // unsigned id.
        if (found == nullptr || found->paramId < 0)
            continue;
        const auto id = static_cast<uint32_t>(found->paramId);
        const ParameterDescriptor& descriptor = DescriptorOfId(id);
        list.push_back({id, descriptor.mShortDisplayName.empty() ? descriptor.mDisplayName
                                                                  : descriptor.mShortDisplayName});
    }
    return list;
}

// Builds the text and the menu in one pass, so both show the same parameters in the same order.
// The menu opens without a callback: choosing an item triggers nothing here.
void BaseController::DumpNksParameters()
{
    std::string path;
    PathUtils::GetSpecialFolder(SpecialFolder::Desktop, path);
    path += "/" + InstrumentCatalogue::GetName(mSlotTables[0][0].mInstrumentId) + "_NKS2.txt";
    std::ostringstream file;
    juce::PopupMenu menu;
    WriteNksDump(file, menu, GetPerformanceParameters(), BuildNksPages());
    ReplaceFileContents(path, file.str());
    menu.showMenuAsync(juce::PopupMenu::Options());
}

void BaseController::WriteNksDump(std::ostream& file, juce::PopupMenu& menu,
                                  const std::vector<PerformanceParameter>& performance,
                                  const std::vector<NksGroup>& groups)
{
    // JUCE reserves item id 0 for a menu closed without a choice, so counting starts at 1; the
    // count runs on through all submenus, keeping ids unique.
    int itemId = 1;
    file << "# PERFORMANCE\n";
    juce::PopupMenu performanceMenu;
    for (const PerformanceParameter& entry : performance) {
        file << "--- " << entry.id << " " << entry.name << "\n";
        performanceMenu.addItem(itemId++, entry.name);
    }
    // JUCE takes the submenu by value, so it has to be filled before it is added; the same holds
    // for the section and group menus below.
    menu.addSubMenu("Performance", performanceMenu);
    file << "# GROUPS\n";
    for (const NksGroup& group : groups) {
        file << "# " << group.name << "\n";
        juce::PopupMenu groupMenu;
        // A group with a single page lists its parameters directly in the group's menu, while two
        // or more pages get a submenu each. The text names the page in both cases.
        const bool sectioned = group.pages.size() > 1;
        for (const NksPage& page : group.pages) {
            file << "=== " << page.name << "\n";
            juce::PopupMenu sectionMenu;
            for (const NksParam& parameter : page.parameters) {
                file << "----- " << static_cast<uint32_t>(parameter.index) << " " << parameter.name << "\n";
                (sectioned ? sectionMenu : groupMenu).addItem(itemId++, parameter.name);
            }
            if (sectioned)
                groupMenu.addSubMenu(page.name, sectionMenu);
        }
        menu.addSubMenu(group.name, groupMenu);
    }
}

// Collects performance knobs, groups and displays into one description, then packs it and writes
// it in a single call. A null stream or a failed write gives kResultFalse.
Steinberg::tresult BaseController::WriteNksMetadata(Steinberg::IBStream* stream)
{
    if (stream == nullptr)
        return Steinberg::kResultFalse;
    CLog& log = ControllerLog();
    NksDescription description;
    NksSection main{"Main", {}};
    for (const PerformanceParameter& entry : GetPerformanceParameters()) {
        main.parameters.push_back({entry.id, entry.name});
        log.LogArgs("parameters", CLog::kInfo, "[NKS] Performance: ", entry.name);
    }
    // Added even when no performance parameter was found, so the packed list holds one section,
    // "Main", possibly empty.
    description.performance.push_back(std::move(main));
    for (const NksGroup& group : BuildNksPages()) {
        NksGroupEntry entry{group.name, {}};
        for (const NksPage& page : group.pages) {
            NksSection section{page.name, {}};
            for (const NksParam& parameter : page.parameters) {
                // The shortened name goes to the host and the log; the text dump writes the page's
                // name unchanged.
                const std::string name = NksParamName(parameter.name);
                section.parameters.push_back({static_cast<uint32_t>(parameter.index), name});
                log.LogArgs("parameters", CLog::kInfo, "[NKS] Group: ", group.name, " Section:", page.name,
                            " Parameter:", name);
            }
            entry.sections.push_back(std::move(section));
        }
        description.groups.push_back(std::move(entry));
    }
    // If the instrument has no descriptors, the display map stays empty and the rest is still
    // written.
    if (const ParameterDescriptors* descriptors =
            CSingleton<InstrumentParamDescArray>::GetInstance()->Find(mSlotTables[0][0].mInstrumentId)) {
        const std::vector<ParameterDescriptor>& hostParameters = descriptors->GetVstDescriptors();
        for (size_t i = 0; i < hostParameters.size(); ++i) {
            const ParameterDescriptor& descriptor = hostParameters[i];
            // A parameter also needs at least one of the two lowest flag bits: flags 0x1 or 0x6
            // pass, 0x4 is skipped.
            if (descriptor.mVstFlags == NksPages::kExcludedHostFlags || (descriptor.mFlags & 0x3) == 0)
                continue;
            // The key is the position in the host descriptor list, counted with the skipped ones,
            // so filtering doesn't shift it.
            if (std::optional<NksDisplay> display = DisplayOf(descriptor))
                description.displays.emplace(static_cast<uint32_t>(i), std::move(*display));
        }
    }
    // Packing into memory first means an exception while packing leaves the stream untouched. The
    // catch turns that and a failed write into a result code, so neither reaches the caller as an
    // exception.
    try {
        msgpack::sbuffer buffer;
        msgpack::pack(buffer, description);
        if (stream->write(buffer.data(), static_cast<Steinberg::int32>(buffer.size()), nullptr) != Steinberg::kResultOk)
            throw std::runtime_error("short write");
    } catch (const std::exception&) {
        log.LogArgs("parameters", CLog::kError, "[NKS] Failed to write");
        return Steinberg::kResultFalse;
    }
    return Steinberg::kResultOk;
}

} // namespace Ondrel::WrapperLib
