/*
 * Turns MIDI configurations into XML and back. To read, Parse builds a document from size-limited
 * text, and GetMidiConfigsFromXmlDocument walks the sibling elements and passes each named
 * "midiconfig" to ReadConfig, which counts the assignments, reserves room and hands them one by
 * one to AssignmentReader. A bad assignment is logged and skipped, whereas too many configurations
 * or assignments throw and end the read. To write, AddMidiConfigToXmlNode scales the stored ranges
 * to fractions of 0..1 and leaves out values that reading would fill in by itself.
 */
#include "Midi/MidiConfigXml.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "text/ValidUtf8.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Ondrel::JuceOndrelLib {
namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// Stored ranges are whole steps, 0..127 for CCs and 0..16383 for RPNs, while the XML holds
// fractions. A CC step of 64 is written as 64 / 127 = 0.503937.
constexpr float kCCStep = 1.0f / 127.0f;
constexpr float kRPNStep = 1.0f / 16383.0f;
// These are the highest valid numbers, not counts, so the range checks compare with ">".
constexpr int kMaxController = MidiAssignmentConfig::kNbControllersPerChannel - 1;
constexpr int kMaxChannel = MidiAssignmentConfig::kNbChannels - 1;
constexpr int kMaxRPN = MidiAssignmentConfig::kNbRPNPerChannel - 1;

// Null means that the attribute is absent. Names match exactly, including case, and node itself
// must not be null.
const Attribute* Find(const Node* node, std::string_view name)
{
    return node->first_attribute(name.data(), name.size());
}

// The attribute must not be null. The view points into the document's text, so it has to be copied
// before the document goes away.
std::string_view ValueOf(const Attribute* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

// As atoi reads it (leading digits, 0 without), bounded to 32 bits.
int64_t ReadInt(const Node* node, std::string_view name, int64_t absent)
{
    const Attribute* attribute = Find(node, name);
    if (attribute == nullptr)
        return absent;
    // strtoll needs a terminated string, which a view does not promise, hence the copy.
    const std::string value(ValueOf(attribute));
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    // Bounding keeps large numbers recognisably wrong: 4294967297 becomes 2147483647 and fails the
    // range checks, where a plain cast to 32 bits would wrap it to a valid-looking 1.
    return std::clamp<long long>(number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// As atof reads it, kept in 0..1; a value that is no number reads as absent.
float ReadUnit(const Node* node, std::string_view name, float absent)
{
    const Attribute* attribute = Find(node, name);
    if (attribute == nullptr)
        return absent;
    const double value = std::strtod(std::string(ValueOf(attribute)).c_str(), nullptr);
    // "1.5" gives 1 and "-2" gives 0. Only "nan" and "inf" count as absent here, since strtod
    // turns text without digits into a plain 0.
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : absent;
}

// Rounds to the nearest step, halves away from zero: 0.5 * 16383 = 8191.5 becomes 8192. Plain
// truncation would let a range written by AddMidiConfigToXmlNode come back one step lower.
uint16_t ToRPNStep(float unit)
{
    const float scaled = unit * 16383.0f;
    return static_cast<uint16_t>(std::clamp(std::trunc(scaled + (scaled < 0.0f ? -0.5f : 0.5f)), 0.0f, 16383.0f));
}

// The known flag is needed because an unknown keyword returns the same mode as "none". Matching is
// case-sensitive.
int32_t TakeoverOf(std::string_view keyword, bool& known)
{
    static constexpr std::pair<std::string_view, int32_t> kKeywords[] = {
        {"none", kTakeoverNone},  {"hook", kTakeoverHook}, {"scale", kTakeoverScale},
        {"legacy_relative", kTakeoverLegacyRelative}, {"knob", kTakeoverKnob}, {"global", kTakeoverGlobal}};
    for (const auto& [name, mode] : kKeywords)
        if (name == keyword) {
            known = true;
            return mode;
        }
    known = false;
    return kTakeoverNone;
}

// Six decimals are enough for the round trip: the error of at most 0.0000005 is far below half an
// RPN step, which is about 0.00003.
std::string Real(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Holds the resolver by reference, so a reader must not outlive the one it was given.
class AssignmentReader {
public:
    explicit AssignmentReader(const MidiConfigXml::ParamNameResolver& resolver) : mResolver(resolver) {}

    // All checks that can refuse an assignment come before the first change to config, so a
    // skipped one leaves no trace there.
    void Read(const Node* node, MidiAssignmentConfig& config) const
    {
        const Attribute* paramIdAttribute = Find(node, "paramid");
        const Attribute* paramAttribute = Find(node, "param");
        // -1 stands for "no parameter". An assignment with neither attribute keeps it and is still
        // added.
        int32_t paramId = -1;
        if (paramIdAttribute != nullptr && paramAttribute != nullptr)
            return Skip(" Can't have both 'param' and 'paramid' attributes.");
        if (paramIdAttribute != nullptr) {
            paramId = static_cast<int32_t>(ReadInt(node, "paramid", -1));
        } else if (paramAttribute != nullptr) {
            // An empty resolver marks files in which names cannot be looked up, such as the user's
            // and imported ones.
            if (!mResolver)
                return Skip("Can't use a param name in that context. Please use paramid instead.");
            const std::string name = MidiConfigXml::CleanText(ValueOf(paramAttribute), 1024);
            paramId = mResolver(name);
            if (paramId == -1)
                return Skip("Can't load param name " + name);
        }
        bool known = true;
        int32_t takeover = kTakeoverNone;
        if (const Attribute* keyword = Find(node, "takeover")) {
            takeover = TakeoverOf(ValueOf(keyword), known);
            if (!known)
                return Skip(" Unknown takeover mode : " + MidiConfigXml::CleanText(ValueOf(keyword), 64));
        }
        const bool onlyIfChanged = Find(node, "onlyifchanged") != nullptr &&
                                   xml_tools::GetBoolAttributeValue(ValueOf(Find(node, "onlyifchanged")),
                                                                    "assignment", "onlyifchanged");
        const int64_t controller = ReadInt(node, "controller", -1);
        const bool isNRPN = Find(node, "nrpn") != nullptr;
        // When both "nrpn" and "rpn" are present, "nrpn" is used and the other is ignored.
        const int64_t rpn = isNRPN ? ReadInt(node, "nrpn", -1) : ReadInt(node, "rpn", -1);
        const int64_t channel = ReadInt(node, "channel", -1);
        // Reading gives -1 for an absent number, so two values of 0 or more mean that the element
        // names both targets.
        if (controller >= 0 && rpn >= 0)
            return Skip(" Error : We cannot have CC and RPN/NRPN assigned to the same param");
        // Numbers past the keys' room would land on another controller's or channel's key.
        if (controller > kMaxController || controller < -1)
            return Skip(" Error : assignment skipped, controller " + std::to_string(controller) +
                        " is out of range (0..129)");
        if (channel > kMaxChannel || channel < -1)
            return Skip(" Error : assignment skipped, channel " + std::to_string(channel) +
                        " is out of range (0..15)");
        if (rpn > kMaxRPN || rpn < -1)
            return Skip(std::string(" Error : assignment skipped, ") + (isNRPN ? "nrpn " : "rpn ") +
                        std::to_string(rpn) + " is out of range (0..16383)");
        const float min = ReadUnit(node, "min", 0.0f);
        const float max = ReadUnit(node, "max", 1.0f);
        const bool editable = ReadInt(node, "editable", 0) != 0;
        const bool nonExclusive = ReadInt(node, "non-exclusive-param-assignment", 0) != 0;
        const auto number = static_cast<int>(controller);
        const auto chan = static_cast<int>(channel);
        // An element with no usable number at all also comes here, as controller -1. That is
        // accepted without a channel or on channel 0, but not on a higher channel.
        if (controller >= 0 || rpn < 0) {
            if (controller == -1 && chan > 0)
                return Skip(" Error : assignment skipped, no controller on channel " + std::to_string(chan));
            // These are warnings only: there is no return, so the assignment is added all the
            // same.
            if (controller == 0 || controller == 32)
                Message(" Error : CC " + std::to_string(controller) +
                        " is used internally for playlist/song selection. Please use another CC");
            else if (controller >= 120)
                Message(" Error : CC >= 120 are used internally for VST3 Program Changes. Please use another CC.");
            config.AddCCAssignment(number, chan, paramId, ReadInt(node, "ignore", 0) == 1, onlyIfChanged);
            // The entry must exist before its range is set and before FindCC is dereferenced, so
            // AddCCAssignment has to stay first.
            config.SetControllerRange(number, chan, min, max);
            CCAssignment& entry = *config.FindCC(number, chan);
            // Only the number 1 switches this on, as with "ignore" above, whereas "editable"
            // accepts any number other than 0.
            entry.isRelative = ReadInt(node, "isrelative", 0) == 1 ? 1 : 0;
            entry.takeover = takeover;
            entry.editable = editable;
            entry.nonExclusive = nonExclusive;
            return;
        }
        // RPN and NRPN entries take their range in 14-bit steps. Takeover, "isrelative", "ignore"
        // and "onlyifchanged" are not carried over to them, though an unknown takeover keyword has
        // still caused a skip above.
        RPNAssignment& entry = config.AddRPNAssignment(static_cast<int>(rpn), chan, paramId, isNRPN);
        entry.sendRpnByAction = ReadInt(node, "sendrpnbyaction", 0) != 0;
        entry.min = ToRPNStep(min);
        entry.max = ToRPNStep(max);
        entry.editable = editable;
        entry.nonExclusive = nonExclusive;
    }

private:
    void Message(const std::string& text) const
    {
        CSingleton<CLog>::GetInstance()->LogArgs("midi", CLog::kError,
                                                 LogDetail::SourceTag{__FILE__, __LINE__, "GetMidiConfigsFromXmlDocument"}, text);
    }
    // Returns void so that Read can log and leave in a single return statement.
    void Skip(const std::string& text) const { Message(text); }

    const MidiConfigXml::ParamNameResolver& mResolver;
};

// The element must have a "name" attribute, which is dereferenced without a test;
// GetMidiConfigsFromXmlDocument passes over elements that lack it.
void ReadConfig(const Node* element, MidiAssignmentConfig& config, const AssignmentReader& reader)
{
    config.SetName(MidiConfigXml::CleanText(ValueOf(Find(element, "name")), MidiAssignmentConfig::kMaxNameLength));
    config.mIsFactory = ReadInt(element, "factory", 0) > 0;
    config.mReadOnly = ReadInt(element, "readonly", 0) > 0;
    config.mModified = false;
    // The assignments are walked twice: once to count them, so that room is reserved and an
    // oversized configuration is refused before any is read, and once to read them.
    size_t cc = 0, rpn = 0, nrpn = 0;
    for (const Node* node = element->first_node("assignment"); node != nullptr; node = node->next_sibling("assignment")) {
        // Tested before the element is counted, so exactly kMaxAssignments are accepted and the
        // next one throws.
        if (cc + rpn + nrpn == MidiConfigXml::kMaxAssignments)
            throw CException("midiconfig " + config.mName + " holds more than " +
                                 std::to_string(MidiConfigXml::kMaxAssignments) + " assignments",
                             __FILE__, __LINE__);
        // The counts serve Reserve alone and go by which attributes are present; Read may still
        // skip some. An element without a number counts as a CC because Read treats it as one.
        if (Find(node, "controller") != nullptr)
            ++cc;
        else if (Find(node, "rpn") != nullptr)
            ++rpn;
        else if (Find(node, "nrpn") != nullptr)
            ++nrpn;
        else
            ++cc;
    }
    config.Reserve(cc, rpn, nrpn);
    for (const Node* node = element->first_node("assignment"); node != nullptr; node = node->next_sibling("assignment"))
        reader.Read(node, config);
}

} // namespace

// NUL is valid UTF-8 but would cut the text short wherever it is read as a C string, so it is
// removed separately. The limit is applied first, so the result can be shorter than the limit
// allows.
std::string MidiConfigXml::CleanText(std::string_view text, size_t limit)
{
    std::string clean = StringUtils::ValidUtf8(text, limit);
    clean.erase(std::remove(clean.begin(), clean.end(), '\0'), clean.end());
    return clean;
}

// Appends to out, which may already hold configurations from other files. kMaxConfigs therefore
// bounds the total over a file and its includes, not each file by itself.
void MidiConfigXml::GetMidiConfigsFromXmlDocument(std::vector<MidiAssignmentConfig>& out, const Node* first,
                                                  const ParamNameResolver& resolver)
{
    const AssignmentReader reader(resolver);
    for (const Node* element = first; element != nullptr; element = element->next_sibling()) {
        if (element->type() != rapidxml::node_element || std::string_view(element->name(), element->name_size()) != "midiconfig")
            continue;
        if (Find(element, "name") == nullptr)
            continue;
        if (out.size() >= kMaxConfigs)
            throw CException("more than " + std::to_string(kMaxConfigs) + " MIDI configurations", __FILE__, __LINE__);
        // A new object for each element keeps assignments from leaking between configurations. It
        // joins out only once it has been read completely.
        MidiAssignmentConfig config;
        ReadConfig(element, config, reader);
        out.push_back(std::move(config));
    }
}

void MidiConfigXml::AddAssignmentToXmlNode(rapidxml::xml_document<char>& document, Node* parent, int number,
                                           int32_t paramId, int channel, bool editable, bool isCC, double min,
                                           double max, bool isNRPN, bool isRelative)
{
    Node* node = xml_tools::AddNode(document, "assignment", parent);
    xml_tools::AddAttribute(document, node, isCC ? "controller" : (isNRPN ? "nrpn" : "rpn"), std::to_string(number));
    xml_tools::AddAttribute(document, node, "paramid", std::to_string(paramId));
    if (isCC && isRelative)
        xml_tools::AddAttribute(document, node, "isrelative", "1");
    // Left out when it equals what ReadUnit assumes for an absent attribute: 0 for "min" and 1 for
    // "max". Changing a default on one side means changing it on the other as well.
    if (min != 0.0)
        xml_tools::AddAttribute(document, node, "min", Real(min));
    if (max != 1.0)
        xml_tools::AddAttribute(document, node, "max", Real(max));
    xml_tools::AddAttribute(document, node, "channel", std::to_string(channel));
    if (editable)
        xml_tools::AddAttribute(document, node, "editable", "1");
}

// allAssignments selects between two forms. With true, editable entries are written, assigned or
// not, including RPN and NRPN; with false, only CCs that have a parameter, without the "editable"
// mark.
void MidiConfigXml::AddMidiConfigToXmlNode(rapidxml::xml_document<char>& document, Node* parent,
                                           const MidiAssignmentConfig& config, bool allAssignments)
{
    Node* element = xml_tools::AddNode(document, "midiconfig", parent);
    xml_tools::AddAttribute(document, element, "name", CleanText(config.mName));
    xml_tools::AddAttribute(document, element, "factory", config.mIsFactory ? "1" : "0");
    // Walking channels and controllers in numeric order gives the same output order for equal
    // contents. Entries stored without a channel, under -1, are not visited.
    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        for (int controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller) {
            const CCAssignment* entry = config.FindCC(controller, channel);
            // With allAssignments, an editable entry whose parameter has been removed is still
            // written with "paramid" -1, so the removal itself is saved.
            if (entry == nullptr || (allAssignments ? !entry->editable : entry->paramId == -1))
                continue;
            // The product is rounded in float before it is widened: 127 * kCCStep then gives
            // exactly 1.0 and "max" is omitted. In double it would fall just short of 1 and be
            // written as 1.000000.
            AddAssignmentToXmlNode(document, element, controller, entry->paramId, channel, allAssignments, true,
                                   static_cast<double>(static_cast<float>(entry->min) * kCCStep),
                                   static_cast<double>(static_cast<float>(entry->max) * kCCStep), false,
                                   entry->isRelative == 1);
        }
    if (!allAssignments)
        return;
    for (const bool isNRPN : {true, false})
        for (const auto& [key, entry] : isNRPN ? config.mNRPNAssignments : config.mRPNAssignments) {
            // A negative key cannot be split into a channel and a number, as division and
            // remainder would both come out wrong.
            if (!entry.editable || key < 0)
                continue;
            // Keys hold channel * kNbRPNPerChannel + number. With 16384 numbers per channel, key
            // 16389 is number 5 on channel 1.
            AddAssignmentToXmlNode(document, element, key % MidiAssignmentConfig::kNbRPNPerChannel, entry.paramId,
                                   key / MidiAssignmentConfig::kNbRPNPerChannel, true, false,
                                   static_cast<double>(static_cast<float>(entry.min) * kRPNStep),
                                   static_cast<double>(static_cast<float>(entry.max) * kRPNStep), isNRPN, false);
        }
}

// error is set only when false is returned; after a successful read it keeps whatever the caller
// had in it.
bool MidiConfigXml::ReadBoundedFile(const std::string& path, size_t limit, std::string& text, std::string& error)
{
    const BoundedFile::Status status = BoundedFile::Read(path, limit, text);
    if (status == BoundedFile::Status::kRead)
        return true;
    if (status == BoundedFile::Status::kTooLarge)
        error = "file longer than " + std::to_string(limit) + " bytes is too long";
    else if (status == BoundedFile::Status::kNotRegular)
        error = BoundedFile::Describe(status, limit);
    else
        error = "cannot be read";
    return false;
}

// Takes the text by value because the document keeps it and its nodes point into it; callers move
// theirs in to avoid a copy.
std::unique_ptr<xml_tools::XmlDocument> MidiConfigXml::Parse(std::string text, size_t limit,
                                                             std::string_view sourceName)
{
    // The size is checked before any parsing, with the limit chosen by the caller: files and
    // host-state text each have their own. A text of exactly limit bytes still passes.
    if (text.size() > limit)
        throw CException("text of " + std::to_string(text.size()) + " bytes is too long", __FILE__, __LINE__);
    return std::make_unique<xml_tools::XmlDocument>(std::move(text), false, sourceName);
}

} // namespace Ondrel::JuceOndrelLib
