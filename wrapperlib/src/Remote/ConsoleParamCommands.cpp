/*
 * Turns console text into parameter edits and parameter values into console text: a name becomes
 * an id, the id a descriptor, and the descriptor decides how a value is checked, converted and
 * shown. The command's own name picks the part, so one handler serves the three set commands and
 * another the three get commands. Floats cross ConsoleParamAccess as positions from 0 to 1, while
 * users mostly type and read the parameter's own unit. SetOne and MappedValue convert in opposite
 * directions and must stay in step.
 */
#include "Remote/ConsoleParamCommands.h"

#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsoleParamAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {

// Part 1 and 2 are named by exactly these commands; anything else is the main slot.
std::uint32_t PartOf(const std::string& command)
{
    if (command == "set1" || command == "get1")
        return 1;
    if (command == "set2" || command == "get2")
        return 2;
    return 0;
}

const InstrumentParamDescArray& Descriptors()
{
    return *CSingleton<InstrumentParamDescArray>::GetInstance();
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

ConsoleParamCommands::ConsoleParamCommands(const ConsoleCommandTable& commands, ConsoleParamAccess& access)
    : mCommands(commands)
    , mAccess(access)
{
}

// The bound lambdas capture this, so the object must outlive the table's use of them and must not
// move. Each handler reads the command name again from token 0.
void ConsoleParamCommands::Register(ConsoleCommandTable& table)
{
    for (const char* name : {"set", "set1", "set2"})
        table.Bind(name, [this](const ConsoleTokens& tokens) { return SetParams(tokens); },
            [this](const ConsoleTokens& tokens, unsigned long index) { return CompleteSet(tokens, index); });
    for (const char* name : {"get", "get1", "get2"})
        table.Bind(name, [this](const ConsoleTokens& tokens) { return GetParams(tokens); },
            [this](const ConsoleTokens& tokens, unsigned long index) { return CompleteGet(tokens, index); });
    table.Bind("show_macro", [this](const ConsoleTokens& tokens) { return ShowMacro(tokens); },
        [this](const ConsoleTokens& tokens, unsigned long index) { return CompleteShowMacro(tokens, index); });
}

// Part 0 passes the name as typed to GetParamIdFromName. For part 1 or 2 the look-up runs in that
// part's instrument and knows nothing of parts, so AddPart has to put the part into the id
// afterwards.
std::optional<std::uint32_t> ConsoleParamCommands::FindParam(std::uint32_t part, const std::string& name) const
{
    if (name.size() > kMaxNameLength)
        return std::nullopt;
    const std::uint32_t instrument = mAccess.SlotInstrument(part);
    if (part == 0)
        return Descriptors().GetParamIdFromName(instrument, name);
    const auto id = Descriptors().FindParamIdByName(instrument, name);
    if (!id)
        return std::nullopt;
    return ParamIds::AddPart(*id, part);
}

// Either mark is enough: a flagged parameter may have no list, and ItemCount then gives 0.
bool ConsoleParamCommands::IsDiscrete(const ParameterDescriptor& descriptor)
{
    return descriptor.mHasItemList || descriptor.mItemList != nullptr;
}

int ConsoleParamCommands::ItemCount(const ParameterDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? static_cast<int>(descriptor.mItemList->mItemNames.size()) : 0;
}

float ConsoleParamCommands::MappedValue(const ParameterDescriptor& descriptor, float position)
{
    if (!IsDiscrete(descriptor))
        return descriptor.mMapping.PositionToValue(position);
    const int count = ItemCount(descriptor);
    // The negated comparison sends NaN to 0 as well, and an empty list ends here before count - 1
    // could become -1.
    if (count < 1 || !(position > 0.0f))
        return 0.0f;
    // Cuts 0 to 1 into equal bands, one per item: with 4 items, 0.6667 * 4 = 2.667 truncates to
    // item 2. Position 1.0 would give 4, so the cap keeps it at item 3. SetOne puts item 2 at 2 /
    // 3 = 0.6667, inside that item's band, so an item that was set reads back as itself.
    const float item = std::min(std::trunc(position * static_cast<float>(count)), static_cast<float>(count - 1));
    return item;
}

std::string ConsoleParamCommands::SetData(std::uint32_t id, const ParameterDescriptor& descriptor,
    const std::string& name, const std::string& value)
{
    // The default value's size is the size a fixed-size parameter must have. With a size of 8,
    // "abc" becomes 3 characters and 5 zero bytes, while 9 characters are refused, not cut. With
    // kVariableSizeData the text keeps its own length.
    const std::size_t size = descriptor.mDefaultValue.GetSize();
    std::string bytes = value;
    if (!descriptor.HasFlag(ParamFlags::kVariableSizeData)) {
        if (bytes.size() > size)
            return "Error: data is too big for this parameter. Expected Data Size: " + std::to_string(size) + "\n";
        bytes.resize(size, '\0');
    }
    ParamValue data = ParamValue::FromData(bytes.data(), bytes.size());
    mAccess.SetValue(id, data);
    return Quoted(name) + " -> " + Quoted(value) + "\n";
}

std::string ConsoleParamCommands::SetOne(std::uint32_t part, const std::string& name, const std::string& value)
{
    if (name.empty() || value.empty())
        return "Error: empty argument.\n";
    const auto id = FindParam(part, name);
    if (!id)
        return "Error: invalid parameter name: " + name + "\n";
    const ParameterDescriptor& descriptor = mAccess.Descriptor(*id);
    if (!descriptor.mDefaultValue.IsFloat())
        return SetData(*id, descriptor, name, value);

    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    // strtof leaves end at the start when it finds no number. Text after a number is not refused,
    // which lets the suffix of "0.5n" through.
    if (end == value.c_str())
        return "Error: incorrect value for param " + name + ": " + value + "\n";

    std::string reply = Quoted(name) + " -> " + std::to_string(number);
    float position = 0.0f;
    // The suffix is looked at before the kind of parameter, so "0.5n" is a position for a discrete
    // parameter too.
    if (value.back() == 'n') {
        // Also refuses NaN, which compares false.
        if (!(number >= 0.0f && number <= 1.0f))
            return "Error: bad normalized value for param " + name + ": " + value + "\n";
        position = number;
        reply += "n";
    } else if (IsDiscrete(descriptor)) {
        const int count = ItemCount(descriptor);
        // Checked before the conversion: an infinite or huge value has no integer.
        if (!(number > -1.0f && number < static_cast<float>(count)))
            return "Error: bad discrete value for param " + name + ": " + value + ".\nParam has " + std::to_string(count)
                + " values.\n";
        const int item = static_cast<int>(number);
        // The last item sits at position 1: with 4 items, item 1 goes to 1 / 3 = 0.3333. A single
        // item would divide by zero, so it goes to 0.
        position = count > 1 ? static_cast<float>(item) / static_cast<float>(count - 1) : 0.0f;
        reply += " (" + std::to_string(position) + "n)";
    } else {
        const float minimum = descriptor.mMapping.GetMin();
        const float maximum = descriptor.mMapping.GetMax();
        // Ordering the two ends first lets a mapping whose minimum lies above its maximum accept
        // the values between them. NaN fails the comparison and is refused.
        if (!(number >= std::min(minimum, maximum) && number <= std::max(minimum, maximum)))
            return "Error: bad mapped value for param " + name + ": " + value + ".\nShould be between "
                + std::to_string(minimum) + " and " + std::to_string(maximum) + ".\n";
        position = descriptor.mMapping.ValueToPosition(number);
        reply += " (" + std::to_string(position) + "n)";
    }
    ParamValue moved = ParamValue::FromFloat(position);
    mAccess.SetValue(*id, moved);
    return reply + "\n";
}

std::string ConsoleParamCommands::SetParams(const ConsoleTokens& tokens)
{
    // A command and its pairs make an odd count: "set a 1 b 2" has 5 tokens. An even count means a
    // name without a value, and then no pair is applied.
    if (tokens.Size() < 3 || tokens.Size() % 2 == 0)
        return mCommands.ArgumentCountError(tokens.Get(0));
    const std::uint32_t part = PartOf(tokens.Get(0));
    std::string reply;
    for (std::size_t i = 1; i + 1 < tokens.Size(); i += 2)
        reply += SetOne(part, tokens.Get(i), tokens.Get(i + 1));
    return reply;
}

std::string ConsoleParamCommands::GetParams(const ConsoleTokens& tokens)
{
    if (tokens.Size() < 2)
        return mCommands.ArgumentCountError(tokens.Get(0));
    const std::uint32_t part = PartOf(tokens.Get(0));
    std::string reply;
    // Errors join the reply in the place of their name, so the answers keep the order of the
    // arguments and one bad name does not stop the rest.
    for (std::size_t i = 1; i < tokens.Size(); ++i) {
        const std::string& name = tokens.Get(i);
        if (name.empty()) {
            reply += "Error: empty argument.\n";
            continue;
        }
        const auto id = FindParam(part, name);
        if (!id) {
            reply += "Error: invalid parameter name: " + name + "\n";
            continue;
        }
        const ParameterDescriptor& descriptor = mAccess.Descriptor(*id);
        if (descriptor.mDefaultValue.IsFloat()) {
            const float position = mAccess.NormalizedValue(*id);
            reply += name + ": " + std::to_string(MappedValue(descriptor, position)) + "(" + std::to_string(position)
                + ")\n";
        } else {
            // The length comes from the value, so zero bytes in the data do not cut the reply
            // short.
            const ParamValue value = mAccess.CurrentValue(*id);
            reply += name + ": " + std::string(static_cast<const char*>(value.GetData()), value.GetSize()) + "\n";
        }
    }
    return reply;
}

std::string ConsoleParamCommands::ShowMacro(const ConsoleTokens& tokens)
{
    int depth = 1;
    if (!tokens.Get(2).empty()) {
        // stoi throws when there is no number or it does not fit an int; both end the command
        // before a name is looked up.
        try {
            depth = std::stoi(tokens.Get(2));
        } catch (const std::exception&) {
            return "Error: bad 'depth' argument in command 'show_macro'. Integer expected.";
        }
    }
    std::vector<std::string> names;
    if (!tokens.Get(1).empty()) {
        names.push_back(tokens.Get(1));
    } else {
        names = mAccess.MappedParamNames();
        // MappedParamNames promises no order, so the listing is sorted here.
        std::sort(names.begin(), names.end());
    }
    std::string reply;
    for (const std::string& name : names) {
        std::optional<std::uint32_t> id;
        // "_Slot2_Cutoff" gives 2. A name without the prefix, or without a number after it, gives
        // 0 and is looked up in the plug-in's own instrument. Slots above 2 are passed over
        // without a line in the reply.
        const int slot = name.compare(0, 5, "_Slot") == 0 ? std::atoi(name.c_str() + 5) : 0;
        if (slot > 2)
            continue;
        if (name.size() > kMaxNameLength)
            id = std::nullopt;
        else if (slot >= 1)
            id = Descriptors().GetParamIdFromName(mAccess.SlotInstrument(static_cast<std::uint32_t>(slot)), name);
        else
            id = Descriptors().FindParamIdByName(mAccess.OwnInstrument(), name);
        if (id)
            mAccess.AppendMappingTree(reply, *id, depth);
        else
            reply += name + " [param not found]\n";
    }
    return reply;
}

std::string ConsoleParamCommands::CompleteSet(const ConsoleTokens& tokens, unsigned long index)
{
    if (index > tokens.Size())
        return "Error: internal autocompletion error";
    const std::uint32_t part = PartOf(tokens.Get(0));
    // Odd places hold names and even ones their values: in "set a 1 b 2", index 3 is b and index 4
    // its value. A value is answered with a range and the current setting as a hint.
    if (index % 2 == 1)
        return mAccess.ParamNamesFor(part, tokens.Get(index));
    // Must come before index - 1, which would wrap to a huge number for an unsigned 0.
    if (index == 0)
        return {};
    const auto id = FindParam(part, tokens.Get(index - 1));
    if (!id)
        return {};
    const ParameterDescriptor& descriptor = mAccess.Descriptor(*id);
    if (!descriptor.mDefaultValue.IsFloat())
        return {};
    const float position = mAccess.NormalizedValue(*id);
    if (IsDiscrete(descriptor))
        return "Range:0..." + std::to_string(ItemCount(descriptor) - 1) + "\nCurrent:"
            + std::to_string(static_cast<int>(MappedValue(descriptor, position)));
    return "Range:" + std::to_string(descriptor.mMapping.GetMin()) + "..." + std::to_string(descriptor.mMapping.GetMax())
        + "\nCurrent:" + std::to_string(MappedValue(descriptor, position));
}

std::string ConsoleParamCommands::CompleteGet(const ConsoleTokens& tokens, unsigned long index)
{
    return index >= 1 ? mAccess.ParamNamesFor(PartOf(tokens.Get(0)), tokens.Get(index)) : std::string();
}

std::string ConsoleParamCommands::CompleteShowMacro(const ConsoleTokens& tokens, unsigned long index)
{
    return index == 1 ? ConsoleCommandTable::FilterCompletions(tokens.Get(1), mAccess.MappedParamNames(), false)
                      : std::string();
}

} // namespace Ondrel::WrapperLib
