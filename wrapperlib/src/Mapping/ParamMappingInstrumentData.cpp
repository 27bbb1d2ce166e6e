/*
 * Reads the XML description of mappable parameters into pages of destinations, default macros and
 * lists of display hints, one instrument after the other. LoadInstrumentParams drives it: it looks
 * up the instrument's id, lets LoadDefaultParams fill the page and the hint lists, then reads the
 * default macros through that same function. Missing mandatory attributes and exceeded limits end
 * the reading with an exception, while an incomplete hint row or condition is skipped. Children of
 * a loop are repeated with the pass number written into their parameter names. The last two
 * functions work on text alone.
 */
#include "Mapping/ParamMappingInstrumentData.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <memory>
#include <string_view>

namespace Ondrel::WrapperLib {

namespace {

using Node = ParamMappingInstrumentData::Node;
using Attribute = rapidxml::xml_attribute<char>;

// Null when the attribute is absent. One with an empty value is still found, which
// LoadDestinationVariant relies on for else_display_name.
const Attribute* Find(const Node* node, const char* name)
{
    return node->first_attribute(name);
}

// An absent attribute and an empty one both give an empty string; callers that must tell them
// apart use Find. The size is passed because rapidxml need not end a value with a null character.
std::string Text(const Node* node, const char* name)
{
    const Attribute* attribute = Find(node, name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string RequiredText(const Node* node, const char* name)
{
    const Attribute* attribute = Find(node, name);
    // The attribute is dereferenced right after, so this check has to come first.
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return std::string(attribute->value(), attribute->value_size());
}

// std::stof takes the leading number and ignores the rest, so "0.5x" gives 0.5. Text that does not
// start with a number throws.
float Number(const Attribute* attribute)
{
    return std::stof(std::string(attribute->value(), attribute->value_size()));
}

// Base 10 is fixed, so "010" is 10, and "2.7" stops at the point and gives 2.
int Integer(const Attribute* attribute)
{
    return std::stoi(std::string(attribute->value(), attribute->value_size()), nullptr, 10);
}

// Stores the attribute's number in field when the attribute is there.
bool ReadNumber(const Node* node, const char* name, float& field)
{
    const Attribute* attribute = Find(node, name);
    if (attribute)
        field = Number(attribute);
    // Tells whether the attribute was there, whatever its number; an absent one leaves the field's
    // default in place.
    return attribute != nullptr;
}

bool ReadBool(const Node* node, const char* name, bool defaultValue)
{
    const Attribute* attribute = Find(node, name);
    return attribute ? xml_tools::GetBoolAttribute(attribute, node->name()) : defaultValue;
}

// Keeps the order of the XML, which becomes the order of destinations, variants and rows.
std::vector<const Node*> Children(const Node* node, const char* name)
{
    std::vector<const Node*> children;
    for (const Node* child = node->first_node(name); child; child = child->next_sibling(name))
        children.push_back(child);
    return children;
}

// An index of -1 leaves its placeholder alone. With idx 3 and idx2 7, "P_IDX_IDX2" becomes
// "P_IDX_7" and then "P_3_7"; the other order would give "P_3_32".
std::string Substituted(std::string text, long idx, long idx2)
{
    // "IDX2" first: it contains "IDX".
    if (idx2 != -1)
        StringUtils::ReplaceAllInPlace(text, "IDX2", std::to_string(idx2));
    if (idx != -1)
        StringUtils::ReplaceAllInPlace(text, "IDX", std::to_string(idx));
    return text;
}

// Called before a row is appended, so checked appends can fill a list up to exactly kMaxInfoRows.
template <class List>
void CheckRows(const List& list, const char* what)
{
    if (list.size() >= ParamMappingInstrumentData::kMaxInfoRows)
        throw CException(std::string("[XML] Mapping : too many ") + what + " rows", __FILE__, __LINE__);
}

// Without an idx2 attribute the result is -1, which Substituted takes as no second index. The
// formula knows only IDX: "IDX+4" on pass 3 gives 7.
long EvaluateIdx2(const Node* loop, long idx)
{
    const Attribute* attribute = Find(loop, "idx2");
    if (!attribute)
        return -1;
    const std::string formula(attribute->value(), attribute->value_size());
    const std::map<std::string, double> variables{{"IDX", static_cast<double>(idx)}};
    const double value = ArithmeticExpression(formula).Evaluate(variables);
    // Converting a NaN, an infinity or a value outside the range of long is undefined, so these
    // are refused first. The rest is cut toward zero: 2.9 becomes 2.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        throw CException("[XML] Mapping : idx2 out of range : " + formula, __FILE__, __LINE__);
    return static_cast<long>(value);
}

// The destination itself, then its "condition" children and those of its loops.
void ReadVariants(const Node* dest, MappingDestination& destination)
{
    // An element that LoadDestinationVariant rejects is no error and does not count toward the
    // limit. Each call starts from a fresh variant, so nothing carries over from the previous
    // element.
    auto append = [&](const Node* element, long idx, long idx2, const MappingCurveDesc& curve) {
        DestinationVariant variant;
        variant.mCurve = curve;
        if (!ParamMappingInstrumentData::LoadDestinationVariant(element, variant, idx, idx2))
            return;
        if (destination.mVariants.size() >= ParamMappingInstrumentData::kMaxVariants)
            throw CException("[XML] Mapping : too many conditions on destination " + destination.mName, __FILE__,
                             __LINE__);
        destination.mVariants.push_back(std::move(variant));
    };
    // Starts from an empty curve because LoadDestinationVariant reads the curve of this same
    // element again and appends its steps: starting from destination.mCurve would list them twice.
    append(dest, -1, -1, MappingCurveDesc{});
    for (const Node* child = dest->first_node(); child; child = child->next_sibling()) {
        const std::string_view tag(child->name(), child->name_size());
        if (tag == "condition") {
            // A condition begins with the destination's curve, so a min, max or midpoint it does
            // not give itself stays the destination's.
            append(child, -1, -1, destination.mCurve);
        } else if (tag == "for") {
            const auto [from, to] = ParamMappingInstrumentData::ReadLoopBounds(child);
            for (long i = from; i <= to; ++i) {
                const long idx2 = EvaluateIdx2(child, i);
                // Passes are the outer loop: with from 1, to 2 and two conditions, the order is
                // both conditions for 1, then both for 2.
                for (const Node* condition : Children(child, "condition"))
                    append(condition, i, idx2, destination.mCurve);
            }
        }
    }
}

MappingDestination ReadDestination(const Node* dest)
{
    MappingDestination destination;
    destination.mName = RequiredText(dest, "name");
    destination.mSelectable = ReadBool(dest, "selectable", true);
    destination.mDisplayName = Text(dest, "display_name");
    destination.mDisplayParamName = Text(dest, "display_param_name");
    // Has to come before ReadVariants, which copies this curve into the conditions. The name is
    // needed by then too, for its error text.
    ParamMappingInstrumentData::LoadCurveDesc(dest, destination.mCurve);
    ReadVariants(dest, destination);
    for (const Node* layout : Children(dest, "layout"))
        destination.mLayouts.push_back({RequiredText(layout, "name"), RequiredText(layout, "param")});
    return destination;
}

// At least one env_step makes a destination discrete; a named one without steps is continuous.
// Discrete then continuous passes, continuous then discrete throws.
void CheckDiscreteBeforeContinuous(const MappingPage& page)
{
    bool continuousSeen = false;
    for (const MappingDestination& destination : page) {
        if (!destination.mCurve.mEnvSteps.empty()) {
            if (continuousSeen)
                throw CException("[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping",
                                 "LoadDefaultParams", __LINE__);
        } else if (!destination.mName.empty()) {
            // A destination with an empty name and no steps counts as neither kind and may stand
            // anywhere.
            continuousSeen = true;
        }
    }
}

// Replaces the links of an earlier call. A link lacking its name, linked_param or linked_value is
// left out silently.
void ReadLinks(const Node* element, InstrumentMappingInfo& info)
{
    info.mLinks.clear();
    for (const Node* link : Children(element, "link")) {
        const Attribute* value = Find(link, "linked_value");
        if (!Find(link, "name") || !Find(link, "linked_param") || !value)
            continue;
        CheckRows(info.mLinks, "link");
        ParamLink row;
        row.mName = Text(link, "name");
        row.mLinkedParam = Text(link, "linked_param");
        row.mLinkedValue = Number(value);
        ReadNumber(link, "linked_if_value", row.mLinkedIfValue);
        const Attribute* value2 = Find(link, "linked_value2");
        // The second pair is taken whole or not at all: linked_param2 without linked_value2 leaves
        // the row with its first pair only.
        if (Find(link, "linked_param2") && value2) {
            row.mLinkedParam2 = Text(link, "linked_param2");
            row.mLinkedValue2 = Number(value2);
            ReadNumber(link, "linked_if_value2", row.mLinkedIfValue2);
        }
        info.mLinks.push_back(std::move(row));
    }
}

void ReadNames(const Node* element, InstrumentMappingInfo& info)
{
    info.mParamNames.clear();
    for (const Node* names : Children(element, "names")) {
        if (!Find(names, "name") || !Find(names, "display_param_name"))
            continue;
        CheckRows(info.mParamNames, "names");
        info.mParamNames.push_back({Text(names, "name"), Text(names, "display_param_name")});
    }
}

// Plain rows come first, then those of the loops. A plain row may lack its condition: cond_param
// is then empty, and an absent cond_discrete_value reads as 0.
void ReadDisplays(const Node* element, InstrumentMappingInfo& info)
{
    info.mDisplays.clear();
    for (const Node* display : Children(element, "display")) {
        if (!Find(display, "param") || !Find(display, "display_name"))
            continue;
        CheckRows(info.mDisplays, "display");
        const Attribute* value = Find(display, "cond_discrete_value");
        info.mDisplays.push_back({Text(display, "param"), Text(display, "display_name"), Text(display, "cond_param"),
                                  value ? Integer(value) : 0});
    }
    for (const Node* loop : Children(element, "for")) {
        const auto [from, to] = ParamMappingInstrumentData::ReadLoopBounds(loop);
        for (long i = from; i <= to; ++i)
            for (const Node* display : Children(loop, "display")) {
                // Inside a loop the condition is mandatory. Only param and cond_param take the
                // pass number: from 1 to 3, "P_IDX" gives rows for P_1, P_2 and P_3, all with the
                // same display name.
                const Attribute* value = Find(display, "cond_discrete_value");
                if (!Find(display, "param") || !Find(display, "display_name") || !Find(display, "cond_param") ||
                    !value)
                    continue;
                CheckRows(info.mDisplays, "display");
                info.mDisplays.push_back({Substituted(Text(display, "param"), i, -1), Text(display, "display_name"),
                                          Substituted(Text(display, "cond_param"), i, -1), Integer(value)});
            }
    }
}

// Adds hints for names already given in the destinations, with no condition and the value -1.
// These rows do not go through CheckRows; the limits on destinations and variants bound them, at
// two display rows per variant and one per destination.
void AddDerivedRows(const MappingPage& page, InstrumentMappingInfo& info)
{
    for (const MappingDestination& destination : page) {
        for (const DestinationVariant& variant : destination.mVariants) {
            if (!variant.mParam.empty() && !variant.mDisplayName.empty())
                info.mDisplays.push_back({variant.mParam, variant.mDisplayName, {}, -1});
            if (!variant.mElseParam.empty() && !variant.mElseDisplayName.empty())
                info.mDisplays.push_back({variant.mElseParam, variant.mElseDisplayName, {}, -1});
        }
        if (!destination.mDisplayName.empty() && !destination.mName.empty()) {
            info.mDisplays.push_back({destination.mName, destination.mDisplayName, {}, -1});
            // Nested on purpose of the row above: a display_param_name without a display_name adds
            // nothing.
            if (!destination.mDisplayParamName.empty())
                info.mParamNames.push_back({destination.mName, destination.mDisplayParamName});
        }
    }
}

// Names from loops follow the plain ones, and duplicates are kept.
void ReadBipolars(const Node* element, InstrumentMappingInfo& info)
{
    info.mBipolarParams.clear();
    for (const Node* bipolar : Children(element, "bipolar"))
        if (Find(bipolar, "name")) {
            CheckRows(info.mBipolarParams, "bipolar");
            info.mBipolarParams.push_back(Text(bipolar, "name"));
        }
    for (const Node* loop : Children(element, "for")) {
        const auto [from, to] = ParamMappingInstrumentData::ReadLoopBounds(loop);
        for (long i = from; i <= to; ++i)
            for (const Node* bipolar : Children(loop, "bipolar"))
                if (Find(bipolar, "name")) {
                    CheckRows(info.mBipolarParams, "bipolar");
                    info.mBipolarParams.push_back(Substituted(Text(bipolar, "name"), i, -1));
                }
    }
}

} // namespace

// The callers run their passes without a limit of their own, so the bound on their number is
// enforced here.
std::pair<long, long> ParamMappingInstrumentData::ReadLoopBounds(const Node* loop)
{
    const Attribute* from = Find(loop, "from");
    const Attribute* to = Find(loop, "to");
    if (!from || !to)
        throw CException("[XML] Mapping : For Node bad formed (from and to are mandatory)", __FILE__, __LINE__);
    const long first = Integer(from);
    const long last = Integer(to);
    // Both bounds are inclusive: 1 to 4 differs by 3 but runs four passes, hence the >=. A last
    // below first is accepted and runs none.
    if (last >= first && last - first >= kMaxLoopPasses)
        throw CException("[XML] Mapping : For Node runs more than " + std::to_string(kMaxLoopPasses) + " passes",
                         __FILE__, __LINE__);
    return {first, last};
}

// Replaces the page and the hint lists of info; false means that the element has no dest child. An
// exception can leave both partly filled.
bool ParamMappingInstrumentData::LoadDefaultParams(const Node* element, MappingPage& page,
                                                   InstrumentMappingInfo& info)
{
    page.clear();
    for (const Node* dest : Children(element, "dest")) {
        if (page.size() >= kMaxPageDestinations)
            throw CException("[XML] Mapping : too many destinations on one page", __FILE__, __LINE__);
        page.push_back(ReadDestination(dest));
    }
    CheckDiscreteBeforeContinuous(page);
    ReadLinks(element, info);
    ReadNames(element, info);
    ReadDisplays(element, info);
    // Must follow ReadNames and ReadDisplays, which clear the lists this appends to.
    AddDerivedRows(page, info);
    ReadBipolars(element, info);
    return !page.empty();
}

// On false the variant may be partly written and has to be dropped, as ReadVariants does.
bool ParamMappingInstrumentData::LoadDestinationVariant(const Node* element, DestinationVariant& variant, long idx,
                                                        long idx2)
{
    if (!Find(element, "if") || !Find(element, "param"))
        return false;
    variant.mIfParam = Substituted(Text(element, "if"), idx, idx2);
    variant.mParam = Substituted(Text(element, "param"), idx, idx2);
    // The || stops at the first attribute found, so the main condition holds one test at most:
    // with both value and less_than given, only value is read.
    const bool tested = ReadNumber(element, "discrete_value", variant.mDiscreteValue) ||
                        ReadNumber(element, "not_discrete_value", variant.mNotDiscreteValue) ||
                        ReadNumber(element, "value", variant.mValue) ||
                        ReadNumber(element, "greater_than", variant.mGreaterThan) ||
                        ReadNumber(element, "less_than", variant.mLessThan);
    if (!tested) {
        // The presence of sample_active is enough, whatever its value. Otherwise only an if of "1"
        // passes without a test.
        if (Find(element, "sample_active"))
            variant.mSampleActive = true;
        else if (variant.mIfParam != "1")
            return false;
    }
    variant.mDisplayName = Text(element, "display_name");
    // Unlike the tests above, these do not exclude one another: each and_ attribute read here is
    // stored when present. Without and_if, and2_if has no effect.
    if (Find(element, "and_if")) {
        variant.mAndIfParam = Substituted(Text(element, "and_if"), idx, idx2);
        ReadNumber(element, "and_discrete_value", variant.mAndDiscreteValue);
        ReadNumber(element, "and_not_discrete_value", variant.mAndNotDiscreteValue);
        ReadNumber(element, "and_value", variant.mAndValue);
        ReadNumber(element, "and_not_value", variant.mAndNotValue);
        ReadNumber(element, "and_greater_than", variant.mAndGreaterThan);
        ReadNumber(element, "and_less_than", variant.mAndLessThan);
        if (Find(element, "and2_if")) {
            variant.mAnd2IfParam = Substituted(Text(element, "and2_if"), idx, idx2);
            ReadNumber(element, "and2_discrete_value", variant.mAnd2DiscreteValue);
            ReadNumber(element, "and2_not_discrete_value", variant.mAnd2NotDiscreteValue);
            ReadNumber(element, "and2_value", variant.mAnd2Value);
            ReadNumber(element, "and2_not_value", variant.mAnd2NotValue);
        }
    }
    variant.mElseParam = Substituted(Text(element, "else_param"), idx, idx2);
    variant.mElseDisplayName = Text(element, "else_display_name");
    // Falls back to the main name only when else_display_name is absent. One written as empty
    // stays empty, and AddDerivedRows then adds no row for the else parameter.
    if (!Find(element, "else_display_name") && !variant.mDisplayName.empty() && !variant.mElseParam.empty())
        variant.mElseDisplayName = variant.mDisplayName;
    LoadCurveDesc(element, variant.mCurve);
    return true;
}

// Writes only what the element gives, so the caller's curve supplies the rest. Values stay text
// here and are not evaluated.
void ParamMappingInstrumentData::LoadCurveDesc(const Node* element, MappingCurveDesc& curve)
{
    const std::pair<const char*, std::string*> fields[] = {
        {"min", &curve.mMin},           {"max", &curve.mMax},           {"env_ymin", &curve.mEnvYMin},
        {"env_xmid", &curve.mEnvXMid}, {"env_ymid", &curve.mEnvYMid}, {"env_ymax", &curve.mEnvYMax}};
    for (const auto& [name, field] : fields)
        if (Find(element, name))
            *field = Text(element, name);
    // Steps are numbered from 1 without gaps: given env_step1, env_step2 and env_step4, the search
    // ends at the missing third and env_step4 is not read.
    for (std::size_t n = 1;; ++n) {
        const std::string name = "env_step" + std::to_string(n);
        if (!Find(element, name.c_str()))
            break;
        // Checked before appending: a hostile element cannot grow the list past the limit.
        if (curve.mEnvSteps.size() >= MappingCurveDesc::kMaxEnvSteps)
            throw CException("Does not support more than 31 steps (e.g 32 points) on envelopes - you must modify both "
                             "gui-macro.xml and macro-internal-params.xml",
                             __FILE__, __LINE__);
        curve.mEnvSteps.push_back(Text(element, name.c_str()));
    }
}

// The instrument's list is emptied even for a null element, so macros of an earlier read do not
// linger. An id the tables do not hold makes at() throw.
void ParamMappingInstrumentData::LoadDefaultMappingMacros(const Node* element, DefaultMacroTable& macros,
                                                          InstrumentInfoTable& infos, uint32_t instrumentId)
{
    std::vector<DefaultMappingMacro>& list = macros.at(instrumentId);
    InstrumentMappingInfo& info = infos.at(instrumentId);
    list.clear();
    if (!element)
        return;
    for (const Node* macro : Children(element, "macro")) {
        if (list.size() >= kMaxPageDestinations)
            throw CException("[XML] Mapping : too many default macros", __FILE__, __LINE__);
        // The reference stays valid for this pass because LoadDefaultParams does not touch list.
        DefaultMappingMacro& entry = list.emplace_back();
        entry.mName = Text(macro, "name");
        entry.mDisplayParamName = Text(macro, "display_param_name");
        // Each macro is read like an instrument's page. The call clears the lists of info first,
        // so they end up with the last macro's rows only.
        LoadDefaultParams(macro, entry.mPage, info);
    }
}

// On false, the pages read so far stay filled. Pages are reset at the start but macros are not: an
// instrument without a defaultmappingmacro child keeps the list it had.
bool ParamMappingInstrumentData::LoadInstrumentParams(const Node* param, std::vector<MappingPage>& pages,
                                                      DefaultMacroTable& macros, InstrumentInfoTable& infos)
{
    pages.assign(kMappingInstrumentCount, MappingPage{});
    for (const Node* instrument : Children(param, "instrument")) {
        const std::string name = RequiredText(instrument, "name");
        uint32_t id = InstrumentCatalogue::GetIdFromName(name);
        if (id == 0 || id >= kMappingInstrumentCount)
            id = InstrumentCatalogue::GetIdFromFullName(name);
        // The id indexes pages and infos below, so 0 and anything from kMappingInstrumentCount up
        // is refused once both lookups have failed.
        if (id == 0 || id >= kMappingInstrumentCount) {
            OLOG("parameters", CLog::kError, "[XML] Mapping : bad instrument name found : ", name);
            return false;
        }
        if (LoadDefaultParams(instrument, pages[id], infos[id])) {
            if (const Node* defaults = instrument->first_node("defaultmappingmacro")) {
                // The hint lists of these macros are not kept: only the macros themselves are.
                auto scratch = std::make_unique<InstrumentInfoTable>();
                // Passing infos instead would let the first macro clear the hints just read for
                // the instrument itself.
                LoadDefaultMappingMacros(defaults, macros, *scratch, id);
            }
            continue;
        }
        // A page without destinations is accepted for kPolyvaneId only, and ends the reading
        // there; for another instrument it is an error.
        if (id == InstrumentCatalogue::kPolyvaneId)
            return true;
        OLOG("parameters", CLog::kError, "[XML] Mapping : instrument ", InstrumentCatalogue::GetName(id),
             " not found.");
        return false;
    }
    return true;
}

// "Macro12" gives "Macro". Text made only of digits comes back whole, so the result is empty only
// for empty input.
std::string TrimTrailingDigits(const std::string& text)
{
    const std::size_t end = text.find_last_not_of("0123456789");
    if (end == std::string::npos || end + 1 == text.size())
        return text;
    return text.substr(0, end + 1);
}

// Empty text means no formula and gives defaultValue. A std::exception while evaluating is logged
// and gives -1, not defaultValue.
float EvaluateMappingFormula(const std::string& text, const std::map<std::string, double>& variables,
                             float defaultValue)
{
    if (text.empty())
        return defaultValue;
    try {
        // Without variables the text is read as a plain number, not as an expression: "1/4" gives
        // 1, since std::stof stops at the slash.
        if (variables.empty())
            return std::stof(text);
        return static_cast<float>(ArithmeticExpression(text).Evaluate(variables));
    } catch (const std::exception&) {
        OLOG("parameters", CLog::kError, "Invalid formula ", text);
        return -1.0f;
    }
}

} // namespace Ondrel::WrapperLib
