/*
 * Converts MIDI configurations to and from XML text. Writing builds a document with one
 * configuration element and prints it. Both readers first pass through a size-limited parse, then
 * share one routine that fills a configuration from an element, assignment by assignment; one
 * returns a single configuration, the other a whole file's configurations with its default
 * choices. A failed read returns no value and leaves the reason in the caller's error string,
 * while a single out-of-range assignment is just dropped. The number helpers bound what they read,
 * so values are in range before they become map keys or 7-bit steps.
 */
#include "Midi/MidiConfigXml.h"

#include "CException.h"
#include "ValidUtf8.h"
#include "XmlDocument.h"
#include "xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
namespace {

// Equal to MidiConfigManager::kChannelCount but defined separately: a larger value here would let
// in channels for which the manager's catch table has no entry.
constexpr int kChannelCount = 16;
constexpr int kCcNumbers = MidiAssignmentConfig::kControllersPerChannel;
constexpr int kRpnNumbers = MidiAssignmentConfig::kRpnNumbersPerChannel;

// Prints six decimals, enough to get a 1/127 step back: step 64 is written as 0.503937, and
// 0.503937 * 127 = 63.999999 rounds to 64 again.
std::string Real(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Null when the node has no such attribute; callers use that to tell a missing attribute from an
// empty one.
const rapidxml::xml_attribute<char>* Find(const rapidxml::xml_node<char>* node, std::string_view name)
{
    return node->first_attribute(name.data(), name.size());
}

// As atoi reads it (leading digits, 0 without), bounded to 32 bits.
int64_t ReadInt(const rapidxml::xml_node<char>* node, std::string_view name, int64_t absent)
{
    const auto* attribute = Find(node, name);
    if (attribute == nullptr)
        return absent;
    // The attribute is a pointer with a length, so it is copied to give strtoll a terminated
    // string.
    const std::string value(attribute->value(), attribute->value_size());
    errno = 0;
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    // strtoll saturates at the 64-bit limits and this narrows further, so "99999999999" reads as
    // 2147483647 and callers can cast to int32_t without wrapping.
    return std::clamp<long long>(number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// Clamps to 0..1, so "2.5" reads as 1. Infinity and NaN give the absent value, but text without a
// number gives 0, as strtod does.
float ReadUnit(const rapidxml::xml_node<char>* node, std::string_view name, float absent)
{
    const auto* attribute = Find(node, name);
    if (attribute == nullptr)
        return absent;
    const double value = std::strtod(std::string(attribute->value(), attribute->value_size()).c_str(), nullptr);
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : absent;
}

// Expects 0..1, which ReadUnit ensures; the result is then 0..127 and fits the byte. Halves round
// away from zero: 0.5 * 127 = 63.5 becomes 64.
uint8_t ToStep(float unit)
{
    return static_cast<uint8_t>(std::lround(unit * 127.0f));
}

// Adds one assignment element to the configuration, either as an RPN/NRPN target or as a
// controller assignment. When two elements name the same pair, the later one replaces the earlier.
void ReadAssignment(const rapidxml::xml_node<char>* node, MidiAssignmentConfig& config)
{
    const int64_t channel = ReadInt(node, "channel", -1);
    const int64_t paramId = ReadInt(node, "paramid", -1);
    if (channel < 0 || channel >= kChannelCount)
        return;
    const int64_t nrpn = ReadInt(node, "nrpn", -1);
    // A non-negative nrpn takes precedence; rpn is read only without one.
    const int64_t rpn = nrpn >= 0 ? nrpn : ReadInt(node, "rpn", -1);
    const int64_t controller = ReadInt(node, "controller", -1);
    if (rpn >= 0) {
        // An element with an RPN or NRPN number never becomes a controller assignment: if it also
        // names a controller, or its number is out of range, it is dropped whole.
        if (rpn < kRpnNumbers && controller < 0) {
            auto& targets = nrpn >= 0 ? config.mNrpnTargets : config.mRpnTargets;
            targets[MidiAssignmentConfig::RpnKey(static_cast<int>(channel), static_cast<int>(rpn))] =
                static_cast<int32_t>(paramId);
        }
        return;
    }
    if (controller < 0 || controller >= kCcNumbers)
        return;
    MidiAssignment assignment;
    assignment.mParamId = static_cast<int32_t>(paramId);
    // The absent values 0 and 1 match the steps 0 and 127 that Write leaves out, so a full range
    // survives without being in the text.
    assignment.mMin = ToStep(ReadUnit(node, "min", 0.0f));
    assignment.mMax = ToStep(ReadUnit(node, "max", 1.0f));
    assignment.mRelative = ReadInt(node, "isrelative", 0) == 1;
    assignment.mNonExclusive = ReadInt(node, "non-exclusive-param-assignment", 0) != 0;
    config.mAssignments[MidiAssignmentConfig::Key(static_cast<int>(controller), static_cast<int>(channel))] =
        assignment;
}

void WriteTargets(xml_tools::Document& document, xml_tools::Node* parent,
                  const std::unordered_map<int32_t, int32_t>& targets, const char* kind)
{
    // Hash map order is unspecified; sorting by key makes equal configurations give equal text,
    // ordered by channel and then number.
    std::vector<std::pair<int32_t, int32_t>> sorted(targets.begin(), targets.end());
    std::sort(sorted.begin(), sorted.end());
    for (const auto& [key, paramId] : sorted) {
        xml_tools::Node* node = xml_tools::AddNode(document, "assignment", parent);
        // Undoes the key layout of channel * kRpnNumbers + number: the remainder is the number,
        // the quotient the channel.
        xml_tools::AddAttribute(document, node, kind, std::to_string(key % kRpnNumbers));
        xml_tools::AddAttribute(document, node, "paramid", std::to_string(paramId));
        xml_tools::AddAttribute(document, node, "channel", std::to_string(key / kRpnNumbers));
    }
}

} // namespace

std::string MidiConfigXml::Write(const MidiAssignmentConfig& config)
{
    auto document = std::make_unique<xml_tools::Document>();
    xml_tools::Node* root = xml_tools::AddDeclaration(document);
    xml_tools::Node* element = xml_tools::AddNode(*document, "midiconfig", root);
    xml_tools::AddAttribute(*document, element, "name", config.mName);
    xml_tools::AddAttribute(*document, element, "factory", config.mFactory ? "1" : "0");

    // Sorted for the same reason as in WriteTargets: the text must not depend on hash map order.
    std::vector<int32_t> keys;
    keys.reserve(config.mAssignments.size());
    for (const auto& entry : config.mAssignments)
        keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    for (const int32_t key : keys) {
        const MidiAssignment& assignment = config.mAssignments.at(key);
        xml_tools::Node* node = xml_tools::AddNode(*document, "assignment", element);
        xml_tools::AddAttribute(*document, node, "controller", std::to_string(key % kCcNumbers));
        xml_tools::AddAttribute(*document, node, "paramid", std::to_string(assignment.mParamId));
        if (assignment.mRelative)
            xml_tools::AddAttribute(*document, node, "isrelative", "1");
        if (assignment.mNonExclusive)
            xml_tools::AddAttribute(*document, node, "non-exclusive-param-assignment", "1");
        if (assignment.mMin != 0)
            xml_tools::AddAttribute(*document, node, "min", Real(assignment.mMin * (1.0f / 127.0f)));
        if (assignment.mMax != 127)
            xml_tools::AddAttribute(*document, node, "max", Real(assignment.mMax * (1.0f / 127.0f)));
        xml_tools::AddAttribute(*document, node, "channel", std::to_string(key / kCcNumbers));
    }
    WriteTargets(*document, element, config.mRpnTargets, "rpn");
    WriteTargets(*document, element, config.mNrpnTargets, "nrpn");
    return xml_tools::PrintToString(document.get());
}

namespace {

using DocumentPtr = std::unique_ptr<xml_tools::XmlDocument>;

// Null with the reason in error when the text is over the limit or the parser throws CException.
// The size is checked first, so an oversized text is never parsed. The nodes belong to the
// returned document, so callers keep it alive while they read.
DocumentPtr ParseBounded(const std::string& text, std::string& error)
{
    if (text.size() > MidiConfigXml::kMaxTextBytes) {
        error = "configuration text of " + std::to_string(text.size()) + " bytes is too long";
        return nullptr;
    }
    try {
        return std::make_unique<xml_tools::XmlDocument>(text, false, "<MIDI configuration>");
    } catch (const CException& exception) {
        error = exception.what();
        return nullptr;
    }
}

// Names come from outside and are written back into every host state: any
// byte that is not UTF-8 is replaced, so the writer can always print them, and
// a NUL (from a reference such as "&#x;") is left out, as no document holds one.
std::string TextOf(const rapidxml::xml_attribute<char>& attribute, size_t limit = std::string::npos)
{
    std::string text = StringUtils::ValidUtf8(std::string_view(attribute.value(), attribute.value_size()), limit);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// One "midiconfig" element with a name; false (reason in error) with too many assignments.
bool ReadConfig(const xml_tools::Node& element, MidiAssignmentConfig& config, std::string& error)
{
    // Dereferenced unchecked: both callers pass only elements on which they have already found a
    // name.
    config.mName = TextOf(*Find(&element, "name"), MidiConfigXml::kMaxNameBytes);
    config.mFactory = ReadInt(&element, "factory", 0) > 0;
    size_t count = 0;
    for (const xml_tools::Node* node = element.first_node("assignment"); node != nullptr;
         node = node->next_sibling("assignment")) {
        // Counts every element, including those ReadAssignment drops, so the limit bounds the work
        // as well as the result.
        if (++count > MidiConfigXml::kMaxAssignments) {
            error = "more than " + std::to_string(MidiConfigXml::kMaxAssignments) + " assignments";
            return false;
        }
        ReadAssignment(node, config);
    }
    return true;
}

} // namespace

std::optional<MidiAssignmentConfig> MidiConfigXml::Read(const std::string& text, std::string& error)
{
    const DocumentPtr document = ParseBounded(text, error);
    if (!document)
        return std::nullopt;
    const xml_tools::Node* root = document->Root();
    const xml_tools::Node* element = root != nullptr ? root->first_node("midiconfig") : nullptr;
    // Elements without a name are passed over; the first named one is used and later ones are
    // ignored.
    while (element != nullptr && Find(element, "name") == nullptr)
        element = element->next_sibling("midiconfig");
    if (element == nullptr) {
        error = "no MIDI configuration in the text";
        return std::nullopt;
    }
    MidiAssignmentConfig config;
    // On failure the configuration may be partly filled; it is local and discarded here.
    if (!ReadConfig(*element, config, error))
        return std::nullopt;
    return config;
}

std::optional<MidiConfigFileContents> MidiConfigXml::ReadFile(const std::string& text, std::string& error)
{
    const DocumentPtr document = ParseBounded(text, error);
    if (!document)
        return std::nullopt;
    const xml_tools::Node* root = document->Document().first_node("rootnode");
    if (root == nullptr) {
        error = "no rootnode";
        return std::nullopt;
    }
    MidiConfigFileContents contents;
    for (const xml_tools::Node* element = root->first_node("midiconfig"); element != nullptr;
         element = element->next_sibling("midiconfig")) {
        if (Find(element, "name") == nullptr)
            continue;
        // Checked before adding, so exactly kMaxConfigs named configurations are accepted and one
        // more rejects the whole file. Nameless elements do not count.
        if (contents.configs.size() == kMaxConfigs) {
            error = "more than " + std::to_string(kMaxConfigs) + " configurations";
            return std::nullopt;
        }
        if (!ReadConfig(*element, contents.configs.emplace_back(), error))
            return std::nullopt;
    }
    if (const xml_tools::Node* choice = root->first_node("defaultmidiconfig")) {
        const auto* name = Find(choice, "name");
        contents.defaultName = name != nullptr ? TextOf(*name, kMaxNameBytes) : std::string();
        // Without this attribute defaultFactory keeps its initial value; one that
        // GetBoolAttributeValue rejects with a CException fails the whole file.
        if (const auto* factory = Find(choice, "factory"))
            try {
                contents.defaultFactory = xml_tools::GetBoolAttributeValue(TextOf(*factory), "defaultmidiconfig",
                                                                           "factory");
            } catch (const CException& exception) {
                error = exception.what();
                return std::nullopt;
            }
    }
    for (const xml_tools::Node* choice = root->first_node("defaultconfigcontrollers"); choice != nullptr;
         choice = choice->next_sibling("defaultconfigcontrollers")) {
        const auto* controller = Find(choice, "midicontrollername");
        const auto* config = Find(choice, "config");
        if (controller == nullptr || config == nullptr) {
            error = "defaultconfigcontrollers without midicontrollername or config";
            return std::nullopt;
        }
        // Choices past the limit are ignored rather than failing the file, though each must still
        // have both attributes.
        if (contents.controllerDefaults.size() < kMaxConfigs)
            contents.controllerDefaults.emplace_back(TextOf(*controller, kMaxNameBytes), TextOf(*config, kMaxNameBytes));
    }
    return contents;
}

} // namespace Ondrel::JuceOndrelLib
