/*
 * Turns controller definition files, parsed with rapidxml, into a ControllerDefinitionSet, or just
 * lists the controller names in them. Load takes a tree its caller has parsed, reads the
 * standalone options and the controllers, then adds those of included files and of the extra file
 * through ReadOtherFile. For each controller element ReadControllerElements reads ports and
 * settings, appends the definition and lets ActionParser add the actions in place. Definition
 * errors found here end in Fail, which throws, while an included file that can't be read is logged
 * and left out. One IncludeBudget, passed by reference, spans a whole Load or ParseControllerNames
 * call.
 */
#include "Midi/ControllerDefinitionReader.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "files/IncludeBudget.h"
#include "Midi/ControllerActionTable.h"
#include "text/StringUtils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace Ondrel::WrapperLib {

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// noreturn lets callers use a pointer or optional right after a failed test, and lets
// ReadMidiForward end without a return. The recorded position is the one in this helper whoever
// calls it, so the message itself has to name the controller, the file or the attribute.
[[noreturn]] void Fail(const std::string& message)
{
    throw CException(message, __FILE__, __LINE__);
}

// A null attribute gives an empty string, so a caller that must tell absent from empty has to test
// the pointer first. The result is a copy and outlives the document.
std::string Text(const Attribute* attribute)
{
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

const Attribute* Find(const Node& node, const char* name)
{
    return node.first_attribute(name);
}

// Only a missing attribute fails; an empty one passes and comes back as an empty string.
std::string Required(const Node& node, const char* name)
{
    const Attribute* attribute = Find(node, name);
    if (attribute == nullptr)
        Fail(std::string("Attribute (") + name + ") required not defined");
    return Text(attribute);
}

// Absent, true and false stay distinct. Callers use this to keep a default with value_or, or to
// tell an explicit false from nothing, as ReadStandalone does for enablemidioutput.
std::optional<bool> OptionalBool(const Node& node, const char* name, std::string_view nodeName)
{
    const Attribute* attribute = Find(node, name);
    if (attribute == nullptr)
        return std::nullopt;
    return xml_tools::GetBoolAttribute(attribute, nodeName);
}

// The leading number of text (leading white space skipped, the rest ignored) in base 0
// (C notation) or 10; unset when text does not start with a number that fits 32 bits.
std::optional<int32_t> LeadingInteger(const std::string& text, int base)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, base);
    // end == begin means that no digit was read. The range test then refuses 2147483648, although
    // a long long holds it. In base 10 "12abc" gives 12; in base 0 "0x7f" gives 127 and "010"
    // gives 8.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// A number attribute without a reader of its own: a text that is no number is a
// definition error of the main file naming the attribute.
int32_t NumberOrFail(const std::string& text, int base, const std::string& mainPath, const char* attribute)
{
    const std::optional<int32_t> value = LeadingInteger(text, base);
    if (!value)
        Fail(mainPath + ": attribute " + attribute + " is not a number: '" + text + "'");
    return *value;
}

bool HasChild(const Node& node, const char* name)
{
    return node.first_node(name) != nullptr;
}

// Visits direct children only, in document order, so definitions and actions of one element name
// keep the order of the file.
template <typename Visit>
void ForEachChild(const Node& node, const char* name, Visit visit)
{
    for (const Node* child = node.first_node(name); child != nullptr; child = child->next_sibling(name))
        visit(*child);
}

std::string FolderOf(std::string path)
{
    // Trailing separators go first, so that "a/b/" gives "a" just as "a/b" does. Without this the
    // cut would fall after "b" and return the path itself.
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Exists(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. An empty path
    // means that there is no such file.
    return !path.empty() && std::filesystem::exists(path, error);
}

// "0x" followed by hexadecimal digit pairs gives their bytes; an odd count gives nothing.
std::string DecodeStringValue(const std::string& text)
{
    // Text without the lower-case prefix is taken literally, so "0X41" stays four characters long.
    if (text.size() < 2 || text.compare(0, 2, "0x") != 0)
        return text;
    const std::string digits = text.substr(2);
    if (digits.size() % 2 != 0)
        return {};
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const std::string pair = digits.substr(i, 2);
        // Both characters are tested first because strtol alone would accept a pair like "+1" or "
        // 1". One bad pair discards the bytes decoded so far and gives an empty string, while
        // "0x4142" gives "AB".
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return {};
        bytes.push_back(static_cast<char>(std::strtol(pair.c_str(), nullptr, 16)));
    }
    return bytes;
}

void SplitNames(const Node& node, const char* name, std::vector<std::string>& out)
{
    if (const Attribute* attribute = Find(node, name))
        StringUtils::Split(Text(attribute), out, ",", false);
}

// The actions of one controller element.
class ActionParser {
public:
    // The definition, the params and the path are held by reference, so they must outlive the
    // parser, and the vector that owns the definition must not grow while it runs. mName is a copy
    // that opens most error texts.
    ActionParser(ControllerDefinition& definition, const ControllerParamInfo& params, const std::string& mainPath)
        : mDefinition(definition), mParams(params), mMainPath(mainPath), mName(definition.mName)
    {
    }

    // Elements are taken by name, not by their place in the file, so the init and close actions of
    // all action elements come before those of the actions elements.
    void ReadAll(const Node& controller)
    {
        ForEachChild(controller, "action", [this](const Node& node) { ReadSingle(node); });
        ForEachChild(controller, "actions", [this](const Node& node) { ReadGroup(node); });
        ForEachChild(controller, "flags", [this](const Node& node) { ReadFlags(node); });
    }

private:
    // Type, subcommand and version of an action or actions element.
    struct Kind {
        ControllerActionType mType;
        // -1 when the element has no subcommandid.
        int32_t mSubCommandId;
        // Stays 1 for the kinds that return before the version is read.
        uint64_t mVersion;
    };

    // The keyword is resolved first because it decides whether a version is asked for at all. The
    // optional version test against the sender table makes an unsupported pair of kind and version
    // fail while the file is loaded.
    Kind ReadKind(const Node& node) const
    {
        const std::string keyword = Required(node, "type");
        const std::optional<ControllerActionType> type = ActionTypeOfKeyword(keyword);
        if (!type)
            Fail(mName + ": Unknown midi message type '" + keyword + "'");
        Kind kind{*type, -1, 1};
        if (const Attribute* sub = Find(node, "subcommandid"))
            kind.mSubCommandId = NumberOrFail(Text(sub), 0, mMainPath, "subcommandid");
        // These three kinds keep version 1 and return here, so a version attribute on them is not
        // looked at.
        if (*type == ControllerActionType::SendCurrentValues || *type == ControllerActionType::Rpn
            || *type == ControllerActionType::Nrpn)
            return kind;
        const std::string versionText = Required(node, "version");
        const int32_t version = NumberOrFail(versionText, 10, mMainPath, "version");
        // The lower bound is tested on the signed number, which keeps a negative version from
        // becoming a huge unsigned one in the casts. Versions 1, 2 and 3 pass; 0 and 4 fail.
        if (version < 1 || static_cast<uint64_t>(version) > kMaxProtocolVersion)
            Fail(mName + ": Bad version for action node: '" + versionText + "'. Max version is "
                 + std::to_string(kMaxProtocolVersion));
        if (!HasActionSender(*type, static_cast<uint64_t>(version)))
            Fail(mName + ": Action '" + keyword + "' not supported by protocol version " + std::to_string(version));
        kind.mVersion = static_cast<uint64_t>(version);
        return kind;
    }

    // Used by both readers, so init as an attribute of action and init as a child of actions
    // refuse the same kinds. on_close has no such limit.
    static bool CannotRunAtInit(ControllerActionType type)
    {
        return type == ControllerActionType::Lcd || type == ControllerActionType::SoftConnect;
    }

    int32_t ParamId(const Node& node) const
    {
        const std::string name = Required(node, "param");
        // Without a lookup function each name resolves to -1 and fails. As -1 never leaves this
        // method, mParamId == -1 can mark an action without a parameter.
        const int32_t id = mParams.mIdOfName ? mParams.mIdOfName(name) : -1;
        if (id == -1)
            Fail(mName + ": bad parameter name: " + name);
        return id;
    }

    // One element gives one action, and the first attribute found in the order init, on_close,
    // param decides where it goes. With both init and param it becomes an init action whose
    // mParamId stays -1.
    void ReadSingle(const Node& node)
    {
        const Kind kind = ReadKind(node);
        const std::string typeText = Text(Find(node, "type"));
        if (Find(node, "init") != nullptr) {
            if (CannotRunAtInit(kind.mType))
                Fail(mName + ": lcd or soft_connect action can't be done at init.");
            mDefinition.mInitActions.push_back(Fill(node, kind, typeText, MakeAction(0)));
        } else if (Find(node, "on_close") != nullptr) {
            mDefinition.mCloseActions.push_back(Fill(node, kind, typeText, MakeAction(0)));
        } else if (Find(node, "param") != nullptr) {
            const int32_t id = ParamId(node);
            // emplace would quietly keep the first action of a parameter, so a duplicate has to be
            // caught before it. ReadGroup tests the same map, which also catches a parameter used
            // once in an action and once in an actions element.
            if (mDefinition.mParamActions.count(id) != 0)
                Fail(mName + ": param " + Text(Find(node, "param")) + " has been assigned twice.");
            ControllerAction action = MakeAction(0);
            // Set before Fill, which needs the id for senddiscreteval and for checking the item
            // count.
            action.mParamId = id;
            mDefinition.mParamActions.emplace(id, Fill(node, kind, typeText, action));
        } else {
            Fail("  " + mName + ": single action node requires \"init\" \"on_close\" or \"param\" attribute.\n"
                 "  Did you mean \"actions\" instead of \"action\" ?\n");
        }
    }

    // Kind and index come from the actions element and are shared by its children; items, values
    // and transmit flags are read from each child. Children are handled in the order param,
    // control, init, on_close, whatever their order in the file.
    void ReadGroup(const Node& node)
    {
        const Kind kind = ReadKind(node);
        // Used when the group has no index attribute. Single actions start from 0 instead.
        uint8_t index = 255;
        if (const Attribute* attribute = Find(node, "index"))
            index = static_cast<uint8_t>(NumberOrFail(Text(attribute), 10, mMainPath, "index"));
        // In a group these are child elements. Refusing the attribute form catches an action
        // element written as actions, which would otherwise add nothing if it has no such
        // children.
        if (Find(node, "init") != nullptr || Find(node, "param") != nullptr || Find(node, "on_close") != nullptr)
            Fail("  " + mName + ": actions node can't have \"init\" \"on_close\" or \"param\" attribute (must be "
                                "child nodes).\n  Did you mean \"action\" instead of \"actions\" ?\n");
        ForEachChild(node, "param", [&](const Node& child) {
            const int32_t id = ParamId(child);
            if (mDefinition.mParamActions.count(id) != 0)
                Fail(mName + ": paramid " + std::to_string(id) + " have been assigned two times.");
            ControllerAction action = MakeAction(index);
            action.mParamId = id;
            mDefinition.mParamActions.emplace(id, Fill(child, kind, {}, action));
        });
        ForEachChild(node, "control", [&](const Node& child) {
            const std::string formula = Required(child, "control");
            const std::map<std::string, double> noConstants;
            // The control number may be a formula and is evaluated with an empty table of
            // constants, so "16+4" stands for control 20.
            const double value = ArithmeticExpression(formula).Evaluate(noConstants);
            // Written as a negated range so that NaN, for which both comparisons are false, fails
            // too. It has to precede the cast, which is undefined for a double outside the int32_t
            // range. A fraction is cut toward zero, so 7.9 becomes 7.
            if (!(value > INT32_MIN - 1.0 && value < INT32_MAX + 1.0))
                Fail(mName + ": bad control number: " + formula);
            const auto number = static_cast<int32_t>(value);
            // Compares the number after the cut, so formulas giving 7.2 and 7.9 count as the same
            // control.
            if (mDefinition.mControlActions.count(number) != 0)
                Fail(mName + ": cc " + std::to_string(number) + " has been assigned twice.");
            ControllerAction action = MakeAction(index);
            action.mControl = number;
            // Control actions start with this on. ReadTransmitFlags uses the value already in the
            // action as its default, so only an explicit onlyifchanged attribute on the child can
            // turn it off.
            action.mOnlyIfChanged = true;
            mDefinition.mControlActions.emplace(number, Fill(child, kind, {}, action));
        });
        // The kind belongs to the group, so one test before the loop covers all its init children.
        if (HasChild(node, "init") && CannotRunAtInit(kind.mType))
            Fail(mName + ": lcd, display_value or soft_connect action can't be done at init.");
        ForEachChild(node, "init", [&](const Node& child) {
            mDefinition.mInitActions.push_back(Fill(child, kind, {}, MakeAction(0)));
        });
        ForEachChild(node, "on_close", [&](const Node& child) {
            mDefinition.mCloseActions.push_back(Fill(child, kind, {}, MakeAction(index)));
        });
    }

    static ControllerAction MakeAction(uint8_t index)
    {
        ControllerAction action;
        action.mIndex = index;
        return action;
    }

    // Kinds that accept neither onvalue nor senddiscreteval. SetLedColorString is among them but
    // not in RefusesItems: it can take its data from value children and still needs items.
    static bool RefusesValues(ControllerActionType type)
    {
        return type == ControllerActionType::Lcd || type == ControllerActionType::SendCurrentValues
               || type == ControllerActionType::SetLedColorString || type == ControllerActionType::SoftConnect;
    }

    static bool RefusesItems(ControllerActionType type)
    {
        return type == ControllerActionType::Lcd || type == ControllerActionType::SendCurrentValues
               || type == ControllerActionType::SoftConnect;
    }

    // The caller must have set mParamId, mControl and any preset flags, since the readers below
    // use them as input. mType comes first because the readers test it, and ReadStringValues
    // follows ReadItems because its error text quotes mItemId. The type string only serves
    // messages.
    ControllerAction Fill(const Node& node, const Kind& kind, const std::string& type, ControllerAction action) const
    {
        action.mType = kind.mType;
        action.mSubCommandId = kind.mSubCommandId;
        action.mProtocolVersion = kind.mVersion;
        ReadValueAttributes(node, type, action);
        ReadTransmitFlags(node, action);
        ReadItems(node, type, action);
        // Only set_property may carry its own index, which replaces the one from MakeAction. In a
        // group, one child can thus differ from the index of its actions element.
        if (const Attribute* attribute = Find(node, "index")) {
            if (action.mType != ControllerActionType::SetProperty)
                Fail(mName + ": action " + type + " does not support 'index' attribute");
            action.mIndex = static_cast<uint8_t>(NumberOrFail(Text(attribute), 10, mMainPath, "index"));
        }
        ReadStringValues(node, type, action);
        return action;
    }

    void ReadValueAttributes(const Node& node, const std::string& type, ControllerAction& action) const
    {
        if (const Attribute* onValue = Find(node, "onvalue")) {
            if (RefusesValues(action.mType))
                Fail(mName + ": " + type + ": can't have 'onvalue' attribute.");
            const std::string text = Text(onValue);
            char* end = nullptr;
            // Base 0 takes "0x7F" as well as "127". An overflowing number is clamped by strtoll to
            // the end of its range and so fails the range test below.
            const long long value = std::strtoll(text.c_str(), &end, 0);
            if (end == text.c_str())
                Fail(mName + ": Bad onvalue: " + text);
            // Besides limiting the value to 7 bits, this leaves -1 free to mean that no onvalue
            // was given, which the senddiscreteval branch relies on.
            if (value < 0 || value > 127)
                Fail(mName + ": onvalue must be between 0 and 127.");
            action.mOnValue = static_cast<int32_t>(value);
        }
        // A false senddiscreteval counts as absent and may therefore stand next to onvalue.
        if (OptionalBool(node, "senddiscreteval", mName).value_or(false)) {
            if (RefusesValues(action.mType))
                Fail(mName + ": " + type + ": can't have 'senddiscreteval' attribute.");
            if (action.mOnValue != -1)
                Fail(mName + ": can't have both 'onvalue' and 'senddiscreteval'.");
            // The count belongs to a parameter, so control, init and close actions, whose mParamId
            // is -1, can't use it.
            if (action.mParamId == -1)
                Fail(mName + ": 'senddiscreteval' needs a param.");
            // Without a count function the result is 0 and the action is refused. A stored count
            // is thus at least 1, and the default 0 means that the attribute was not used.
            const int32_t count = mParams.mValueNameCount ? mParams.mValueNameCount(action.mParamId) : 0;
            if (count <= 0)
                Fail(mName + ": param " + std::to_string(action.mParamId) + " has no value names for 'senddiscreteval'.");
            action.mNbDiscreteValues = count;
        }
    }

    void ReadTransmitFlags(const Node& node, ControllerAction& action) const
    {
        // onlyfromcc is shorthand for the three flags as true, false, false, so it can't be mixed
        // with them even where they agree. Given as false it counts as absent and the separate
        // flags are read.
        if (OptionalBool(node, "onlyfromcc", mName).value_or(false)) {
            if (Find(node, "transmitfromcc") != nullptr || Find(node, "transmitfromrpn") != nullptr
                || Find(node, "transmitfromother") != nullptr)
                Fail(mName + ": onlyfromcc can't be used with transmitfromcc, transmitfromrpn or transmitfromother.");
            action.mTransmitFromCC = true;
            action.mTransmitFromRPN = false;
            action.mTransmitFromOther = false;
        } else {
            // An absent attribute keeps what the action already holds: false for CC and RPN and
            // true for other, as ControllerAction sets them.
            action.mTransmitFromCC = OptionalBool(node, "transmitfromcc", mName).value_or(action.mTransmitFromCC);
            action.mTransmitFromRPN = OptionalBool(node, "transmitfromrpn", mName).value_or(action.mTransmitFromRPN);
            action.mTransmitFromOther =
                OptionalBool(node, "transmitfromother", mName).value_or(action.mTransmitFromOther);
        }
        action.mOnlyIfChanged = OptionalBool(node, "onlyifchanged", mName).value_or(action.mOnlyIfChanged);
        action.mAsync = OptionalBool(node, "async", mName).value_or(action.mAsync);
    }

    // Fills one of three forms: mItemId from the itemid attribute, mItemIds from item children, or
    // mItemIds with mUseMultipleItems from multiple_item children. Kinds that take items need
    // either the attribute or a list, never both; the kinds in RefusesItems must have neither.
    void ReadItems(const Node& node, const std::string& type, ControllerAction& action) const
    {
        const Attribute* itemId = Find(node, "itemid");
        const bool hasList = HasChild(node, "item") || HasChild(node, "multiple_item");
        if (RefusesItems(action.mType)) {
            if (itemId != nullptr || hasList)
                Fail(mName + ": " + type + " action can't have an itemid attribute or a list of items.'");
            return;
        }
        const std::string where = Find(node, "param") != nullptr
                                      ? ": action on param " + Text(Find(node, "param"))
                                      : std::string(": action on init ");
        if (itemId != nullptr && hasList)
            Fail(mName + where + ": can't have an itemid attribute and a list of items'");
        if (itemId == nullptr && !hasList)
            Fail(mName + where + ": must have either an itemid attribute or a list of items'");
        if (itemId != nullptr) {
            const std::optional<int32_t> value = LeadingInteger(Text(itemId), 10);
            if (!value)
                Fail(mName + ": Bad itemid: " + Text(itemId));
            action.mItemId = *value;
            return;
        }
        if (HasChild(node, "item")) {
            ForEachChild(node, "item", [&](const Node& item) { action.mItemIds.push_back(ParseItem(item)); });
            CheckItemCount(action, action.mItemIds.size(), [&](size_t count, int32_t expected) {
                return mName + ": nb items (" + std::to_string(count) + ") MUST BE EQUAL to param nb items ("
                       + std::to_string(expected) + ")";
            });
            return;
        }
        ForEachChild(node, "multiple_item", [&](const Node& item) { action.mItemIds.push_back(ParseItem(item)); });
        // This form is not measured against the parameter's item count, so the list may have any
        // length from 1 up.
        action.mUseMultipleItems = true;
    }

    template <typename Message>
    void CheckItemCount(const ControllerAction& action, size_t count, Message message) const
    {
        // Control, init and close actions have no parameter to compare with, and the count
        // function may be unset; both cases skip the check.
        if (action.mParamId == -1 || !mParams.mRequiredItemCount)
            return;
        const int32_t expected = mParams.mRequiredItemCount(action.mParamId);
        // A negative expected count means no requirement. With 4 expected, 3 entries fail and 4
        // pass. message is called only on a mismatch, so the text is not built for good input.
        if (expected >= 0 && count != static_cast<size_t>(expected))
            Fail(message(count, expected));
    }

    int32_t ParseItem(const Node& item) const
    {
        const Attribute* itemId = Find(item, "itemid");
        const Attribute* allOff = Find(item, "all_items_off");
        // The two tests are equal when both attributes are present or both are missing, so exactly
        // one gets through.
        if ((itemId != nullptr) == (allOff != nullptr))
            Fail(mName + ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)");
        if (allOff != nullptr) {
            if (Text(allOff) != "1")
                Fail(mName + ": noitem=1 is the only syntax enabled with attribute all_items_off");
            return 0;
        }
        const std::optional<int32_t> value = LeadingInteger(Text(itemId), 10);
        if (!value)
            Fail(mName + ": Bad itemid: " + Text(itemId));
        // 0 is what the all_items_off branch returns, so a written 0 is refused to keep a real
        // item id apart from that mark.
        if (*value == 0)
            Fail(mName + ": cannot have itemid=0. You must use all_items_off='1' (all others items are off)");
        return *value;
    }

    void ReadStringValues(const Node& node, const std::string& type, ControllerAction& action) const
    {
        // Value children are optional. Without them mStringValues stays empty and neither the kind
        // nor the count is checked.
        if (!HasChild(node, "value"))
            return;
        // Only a node with its own param attribute may list values, that is a single action on a
        // parameter or a param child of a group.
        if (Find(node, "param") == nullptr)
            Fail(mName + ": action " + type + " on param - missing parameter attribute.");
        if (action.mType != ControllerActionType::SetLedColorString)
            Fail(mName + ": action " + type + " don't support group values.");
        ForEachChild(node, "value", [&](const Node& value) {
            const Attribute* text = Find(value, "string");
            if (text == nullptr)
                Fail(mName + ": action " + type + "value node only support string values for now.'");
            // Stored after decoding, so a "0x" text is kept as raw bytes. A text that
            // DecodeStringValue rejects becomes an empty string and still counts as one value in
            // the check below.
            action.mStringValues.push_back(DecodeStringValue(Text(text)));
        });
        CheckItemCount(action, action.mStringValues.size(), [&](size_t count, int32_t expected) {
            return mName + ": Param values nb items (" + std::to_string(count) + ") MUST BE EQUAL to param (id="
                   + std::to_string(static_cast<uint32_t>(action.mParamId)) + ", itemid="
                   + std::to_string(static_cast<uint32_t>(action.mItemId)) + ") nb items ("
                   + std::to_string(static_cast<uint32_t>(expected)) + ")";
        });
    }

    void ReadFlags(const Node& node)
    {
        static const std::pair<const char*, uint64_t> kFlags[] = {
            {"display_values", kDisplayValues},
            {"can_select_filtering_mode", kCanSelectFilteringMode},
            {"fix_browsing_params", kFixBrowsingParams},
            {"lock_in_category", kLockInCategory},
            {"add_back_button_in_category", kAddBackButtonInCategory},
            {"select_first_preset_on_category_change", kSelectFirstPresetOnCategoryChange},
            {"dont_display_like_animation", kDontDisplayLikeAnimation},
            {"include_all_type_subtype", kIncludeAllTypeSubtype},
            {"include_all_type_subtype_only_on_controller", kIncludeAllTypeSubtypeOnlyOnController},
            {"singleinstance_link", kSingleInstanceLink},
        };
        // An absent attribute leaves its bit alone, so several flags elements build on each other
        // and the later one wins. With kDisplayValues and kFixBrowsingParams set (1 | 4 = 5), a
        // false display_values gives 5 & ~1 = 4.
        for (const auto& [attribute, bit] : kFlags) {
            if (const std::optional<bool> on = OptionalBool(node, attribute, "flags"))
                mDefinition.mFlags = *on ? (mDefinition.mFlags | bit) : (mDefinition.mFlags & ~bit);
        }
    }

    ControllerDefinition& mDefinition;
    const ControllerParamInfo& mParams;
    const std::string& mMainPath;
    const std::string mName;
};

// Each device appends one output and one input name together, so the two lists keep the equal
// length that ReadControllerElements tested before the call. A midiname alone serves as both.
void ReadDevices(const Node& controller, const std::string& prefix, ControllerDefinition& definition)
{
    const std::string deviceError = prefix + " : In device nodes, you must give both outputname and inputname, or just "
                                             "midiname by itself.";
    ForEachChild(controller, "device", [&](const Node& device) {
        const Attribute* midiName = Find(device, "midiname");
        const Attribute* outputName = Find(device, "outputname");
        const Attribute* inputName = Find(device, "inputname");
        // Equal means that both or neither are present. Together with the inputname test below
        // this leaves two forms: midiname alone, or outputname with inputname. midiname with
        // inputname passes here and fails there.
        if ((midiName != nullptr) == (outputName != nullptr))
            Fail(deviceError);
        const std::string output = Text(midiName != nullptr ? midiName : outputName);
        if (output.empty())
            Fail(prefix + " : output name required in device node.");
        if ((outputName != nullptr) != (inputName != nullptr))
            Fail(deviceError);
        // rapidxml keeps repeated attributes of one element and a search by name returns the
        // first, so without this loop a second name would be dropped unnoticed.
        for (const char* name : {"midiname", "outputname", "inputname"}) {
            const Attribute* first = Find(device, name);
            if (first != nullptr && first->next_attribute(name) != nullptr)
                Fail(prefix + " : device node can have only 1 input name and 1 output name.");
        }
        definition.mOutputNames.push_back(output);
        definition.mInputNames.push_back(inputName != nullptr ? Text(inputName) : output);
    });
}

// Compares whole strings, so "ALL" or " all" fails, while an absent attribute means 0.
int32_t ReadMidiForward(const Node& controller, const std::string& mainPath)
{
    const Attribute* attribute = Find(controller, "midiforward");
    if (attribute == nullptr)
        return 0;
    const std::string value = Text(attribute);
    if (value == "0")
        return 0;
    if (value == "1" || value == "all")
        return 1;
    if (value == "parts")
        return 2;
    Fail(mainPath + ": " + "midiforward" + ": expected (0/1/all/parts), got '" + value + "'.");
}

// Appends to the set, so the main, included and extra files can pass through it in turn. mainPath
// is used for error texts only, which means that a mistake in an included file is reported under
// the main file's path.
void ReadControllerElements(ControllerDefinitionSet& set, const Node& root, const std::string& mainPath,
                            const ControllerParamInfo& params)
{
    ForEachChild(root, "controller", [&](const Node& controller) {
        ControllerDefinition definition;
        definition.mName = Required(controller, "name");
        const std::string prefix = mainPath + ": " + definition.mName;
        if (Find(controller, "outputname") != nullptr)
            Fail(prefix + " : outputname is not supported on the main <controller> node. Please use one <device> node "
                          "per inputname/outputname pair.");
        definition.mSubstringMatch = OptionalBool(controller, "substr", "controller").value_or(false) ? 1 : 0;
        if (const Attribute* id = Find(controller, "patchid_setvalues"))
            definition.mPatchIdSetValues = NumberOrFail(Text(id), 0, mainPath, "patchid_setvalues");
        if (const Attribute* id = Find(controller, "patchid_global"))
            definition.mPatchIdGlobal = NumberOrFail(Text(id), 0, mainPath, "patchid_global");
        bool hasInputNames = false;
        // Walks the attributes instead of using Find because midiname and inputname may be
        // repeated on one element, each repeat adding a port name.
        for (const Attribute* attribute = controller.first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute()) {
            const std::string_view name(attribute->name(), attribute->name_size());
            if (name == "midiname")
                definition.mOutputNames.push_back(Text(attribute));
            else if (name == "inputname") {
                definition.mInputNames.push_back(Text(attribute));
                hasInputNames = true;
            }
        }
        // Has to run before ReadDevices, since the assignment replaces the whole input list and
        // would wipe names given by device elements. Two midiname attributes A and B without an
        // inputname give the inputs A and B.
        if (!hasInputNames)
            definition.mInputNames = definition.mOutputNames;
        if (definition.mInputNames.size() != definition.mOutputNames.size())
            Fail(prefix + " : there must be as much midi input names as output names.(or don't give any input name to "
                          "use the same as output).");
        ReadDevices(controller, prefix, definition);
        if (definition.mOutputNames.empty())
            Fail(prefix + " : You must give at least 1 output name (the prefered way is to have a <device> node for "
                          "each outputname + inputname).");
        definition.mOpenOutput = OptionalBool(controller, "openoutput", "controller").value_or(true);
        definition.mSynth = OptionalBool(controller, "synth", "controller").value_or(false);
        definition.mSleepBetweenMessages =
            OptionalBool(controller, "sleep_between_messages", "controller").value_or(true);
        definition.mMidiForward = ReadMidiForward(controller, mainPath);
        set.mDefinitions.push_back(std::move(definition));
        // The definition is stored first and its actions are then added to the stored object.
        // back() stays valid because ReadAll adds nothing to mDefinitions, and the moved-from
        // local must not be used any more.
        ActionParser(set.mDefinitions.back(), params, mainPath).ReadAll(controller);
    });
}

void ReadStandalone(const Node& root, const Node& defaultController, StandaloneMidiOptions& options)
{
    // Values of an earlier load are dropped, so the lists that SplitNames fills start empty.
    options = StandaloneMidiOptions();
    // The weakest setting for the inputs: openallports or openallinputs on the standalone element
    // overrides it, and without that element it stands alone.
    if (const std::optional<bool> all = OptionalBool(defaultController, "standaloneopenallinputs", "defaultcontroller"))
        options.mOpenAllInputs = *all;
    const Node* standalone = root.first_node("standalone");
    if (standalone == nullptr)
        return;
    const std::optional<bool> enable = OptionalBool(*standalone, "enablemidioutput", "standalone");
    if (enable)
        options.mEnableMidiOutput = *enable;
    if (const std::optional<bool> all = OptionalBool(*standalone, "openallports", "standalone")) {
        // Presence alone is the conflict, whatever the values, because openallports sets both
        // directions and would hide the other attributes.
        if (Find(*standalone, "openallinputs") != nullptr || Find(*standalone, "openalloutputs") != nullptr)
            Fail("<standalone> node : Can't use both openallports and (openallinputs or openalloutputs)");
        options.mOpenAllInputs = *all;
        options.mOpenAllOutputs = *all;
    } else {
        options.mOpenAllInputs = OptionalBool(*standalone, "openallinputs", "standalone").value_or(options.mOpenAllInputs);
        options.mOpenAllOutputs = OptionalBool(*standalone, "openalloutputs", "standalone").value_or(false);
        if (options.mOpenAllOutputs) {
            // Opening all outputs switches MIDI output on by itself. Only an explicit false
            // contradicts it and fails; an absent enablemidioutput does not.
            if (enable && !*enable)
                Fail("<standalone> node : openalloutputs=\"1\" and enablemidioutput=\"0\" are incompatible.");
            options.mEnableMidiOutput = true;
        }
    }
    SplitNames(*standalone, "excludedmidioutputs", options.mExcludedMidiOutputs);
    SplitNames(*standalone, "excludedmidiinputs", options.mExcludedMidiInputs);
    SplitNames(*standalone, "midioutputs", options.mMidiOutputs);
    SplitNames(*standalone, "midiinputs", options.mMidiInputs);
}

void LogOpeningError(const std::string& path)
{
    OLOG("midi", CLog::kError, " Error on opening XML file : ", path);
}

// Made anew for each Load or ParseControllerNames call, so what one call has read does not count
// against the next.
IncludeBudget MakeIncludeBudget()
{
    using Reader = ControllerDefinitionReader;
    return IncludeBudget({Reader::kMaxIncludedFiles, Reader::kMaxIncludeDepth, Reader::kMaxFileBytes,
                          Reader::kMaxIncludeTreeBytes});
}

// The bytes of a file of the include tree; false, logged, when it has none to give (a file
// already read gives nothing again). A refused file is left out and the load goes on.
bool ReadWithinBudget(IncludeBudget& budget, const std::string& path, std::size_t depth, std::string& bytes)
{
    std::string reason;
    // A file that was read but is empty joins the missing one at the opening error after the
    // switch. An already read file returns false without a log line, as including it twice is no
    // error.
    switch (budget.Read(path, depth, bytes, reason)) {
    case IncludeBudget::Outcome::kRead:
        if (!bytes.empty())
            return true;
        break;
    case IncludeBudget::Outcome::kAlreadyRead:
        return false;
    case IncludeBudget::Outcome::kMissing:
        break;
    case IncludeBudget::Outcome::kRefused:
        OLOG("midi", CLog::kError, " Controller definitions file not read: ", path, " ", reason);
        return false;
    }
    LogOpeningError(path);
    return false;
}

} // namespace

// The first definition of a name wins, so the main file takes precedence over its includes and
// those over the extra file. An unknown name gives a shared empty definition, never a dangling
// reference; a found one is valid until mDefinitions changes.
const ControllerDefinition& ControllerDefinitionSet::Find(const std::string& name) const
{
    static const ControllerDefinition kEmpty;
    for (const ControllerDefinition& definition : mDefinitions)
        if (definition.mName == name)
            return definition;
    return kEmpty;
}

ControllerDefinitionReader::ControllerDefinitionReader(ControllerParamInfo params, std::string extraFilePath)
    : mParams(std::move(params)), mExtraFilePath(std::move(extraFilePath))
{
}

bool ControllerDefinitionReader::Load(ControllerDefinitionSet& set, const rapidxml::xml_node<char>* root,
                                      const std::string& path) const
{
    // Cleared before the first return, so after a false result the set holds no definitions and no
    // default name of an earlier load.
    set.mDefinitions.clear();
    set.mDefaultControllerName.clear();
    if (root == nullptr) {
        LogOpeningError(path);
        return false;
    }
    if (!HasChild(*root, "controller")) {
        OLOG("midi", CLog::kInfo, path, ": no output midi config.");
        return false;
    }
    const Node* defaultController = root->first_node("defaultcontroller");
    xml_tools::CheckMandatoryNode(defaultController, __FILE__, __LINE__, "defaultcontroller", {});
    const std::string defaultName = Required(*defaultController, "name");
    ReadStandalone(*root, *defaultController, set.mStandalone);
    ReadControllerElements(set, *root, path, mParams);
    IncludeBudget budget = MakeIncludeBudget();
    // Include paths are relative to the main file's folder: "a/b/main.xml" including "x.xml" reads
    // "a/b/x.xml". The main file's own controllers are already in the set at this point.
    ForEachChild(*root, "include", [&](const Node& include) {
        ReadOtherFile(set, FolderOf(path) + "/" + Required(include, "controllers"), path, budget);
    });
    // Read last with the same budget, so an extra file that was also included is not read a second
    // time.
    if (Exists(mExtraFilePath))
        ReadOtherFile(set, mExtraFilePath, path, budget);
    const bool known = std::any_of(set.mDefinitions.begin(), set.mDefinitions.end(),
                                   [&](const ControllerDefinition& definition) { return definition.mName == defaultName; });
    // Makes sure that the default name can be found in the set. Without this Find would return the
    // shared empty definition, which doesn't carry the name.
    if (!known) {
        ControllerDefinition empty;
        empty.mName = defaultName;
        set.mDefinitions.push_back(std::move(empty));
    }
    set.mDefaultControllerName = defaultName;
    return true;
}

// Adds the controllers of one file at depth 1. Its include elements are not followed here, unlike
// in ListNames. Unreadable content is logged and skipped, but malformed XML or a bad definition
// throws and ends the whole load.
void ControllerDefinitionReader::ReadOtherFile(ControllerDefinitionSet& set, const std::string& file,
                                               const std::string& mainPath, IncludeBudget& budget) const
{
    std::string buffer;
    if (!ReadWithinBudget(budget, file, 1, buffer))
        return;
    // Drops a UTF-8 byte order mark. A file with nothing but the mark becomes empty here although
    // ReadWithinBudget saw three bytes, hence the second test for an empty buffer.
    if (buffer.size() >= 3 && buffer.compare(0, 3, "\xEF\xBB\xBF") == 0)
        buffer.erase(0, 3);
    if (buffer.empty()) {
        LogOpeningError(file);
        return;
    }
    // Nodes of rapidxml point into the text they were parsed from. Declared after buffer, the
    // document is destroyed before it.
    xml_tools::Document document;
    try {
        xml_tools::ParseBuffer(document, buffer, false, file);
    } catch (const CException& error) {
        // Thrown again with the main path in front, so the message shows which load the broken
        // file belongs to.
        Fail(mainPath + ": " + error.what());
    }
    const Node* root = document.first_node("rootnode");
    if (root == nullptr) {
        LogOpeningError(file);
        return;
    }
    ReadControllerElements(set, *root, mainPath, mParams);
}

// Starts at depth 0 and takes the file through the budget, whereas Load gets its main file already
// parsed. With topLevel set, the default controller is mandatory and the extra file is listed too.
std::vector<std::string> ControllerDefinitionReader::ParseControllerNames(const std::string& path, bool topLevel) const
{
    std::vector<std::string> names;
    IncludeBudget budget = MakeIncludeBudget();
    ListNames(path, topLevel, 0, names, budget);
    return names;
}

void ControllerDefinitionReader::ListNames(const std::string& path, bool topLevel, std::size_t depth,
                                           std::vector<std::string>& names, IncludeBudget& budget) const
{
    // A file already listed (included twice, or a cycle) adds no name that is not listed yet.
    std::string buffer;
    if (!ReadWithinBudget(budget, path, depth, buffer))
        return;
    xml_tools::Document document;
    xml_tools::ParseBuffer(document, buffer, false, path);
    const Node* root = document.first_node("rootnode");
    if (root == nullptr) {
        LogOpeningError(path);
        return;
    }
    // As in Load, a file without a controller element ends here, before its includes or the extra
    // file are looked at.
    if (!HasChild(*root, "controller")) {
        OLOG("midi", CLog::kInfo, path, ": no MIDI controller.");
        return;
    }
    std::vector<std::string> own;
    const Node* defaultController = root->first_node("defaultcontroller");
    // Only the top file must name a default controller; an included file may leave it out.
    if (topLevel)
        xml_tools::CheckMandatoryNode(defaultController, __FILE__, __LINE__, "defaultcontroller", {});
    // The default name goes first. If it is also defined in the file it appears twice: default A
    // with controllers A and B gives A, A, B.
    if (defaultController != nullptr)
        own.push_back(Required(*defaultController, "name"));
    ForEachChild(*root, "controller", [&](const Node& controller) { own.push_back(Required(controller, "name")); });
    // Names seen so far, looked up in a set: a file may hold tens of thousands of them.
    std::unordered_set<std::string> seen(names.begin(), names.end());
    // insert reports whether the name was new, so names keep the order in which they were first
    // met. If A and B are listed, an include with B and C adds just C.
    const auto appendNew = [&names, &seen](const std::vector<std::string>& more) {
        for (const std::string& name : more)
            if (seen.insert(name).second)
                names.push_back(name);
    };
    // The file's own names keep their repeats; those of its includes are added once.
    if (names.empty()) {
        names = own;
        seen.insert(own.begin(), own.end());
    } else {
        appendNew(own);
    }
    ForEachChild(*root, "include", [&](const Node& include) {
        std::vector<std::string> included;
        // Each include fills a list of its own and is merged afterwards. The depth grows by one
        // per level, and the shared budget limits the recursion and stops a file that includes
        // itself.
        ListNames(FolderOf(path) + "/" + Required(include, "controllers"), false, depth + 1, included, budget);
        appendNew(included);
    });
    // Only the top call adds the extra file, so it comes once, after the names of the includes.
    if (topLevel && Exists(mExtraFilePath)) {
        std::vector<std::string> extra;
        ListNames(mExtraFilePath, false, depth + 1, extra, budget);
        appendNew(extra);
    }
}

} // namespace Ondrel::WrapperLib
