/*
 * Computes a formula from an XML node and sends the outcome as the "Result" signal. Create checks
 * the formula and sorts its variables into parameter bindings, plain or signalled values, and
 * references to other expressions; the constructor then registers the signal and the slots.
 * onAllGUILoaded has to follow once the components and actions exist, because it links the
 * expressions and the sources that were still missing. From then on, parameter updates, slots and
 * source expressions store values in mNumbers or mTexts and, with evaluate-on-change set, call
 * Evaluate. It pushes the result on to the dependents, so evaluations nest, and counters shared by
 * the expressions bound them.
 */
#include "Expression.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLConnectors.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "stlutils/utils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;

std::string Text(const rapidxml::xml_base<char>* item)
{
    // The length is passed because rapidxml values need not end in a zero character.
    return {item->value(), item->value_size()};
}

// Type words and variable definitions: constants substituted the build's way.
std::string Substitute(const SShared& shared, const std::string& text)
{
    return shared.mVariableSyntax ? stlutils::replace_variables(text, shared.mStringConstants)
                                  : stlutils::replace_constants(text, shared.mStringConstants);
}

// The formula: references to other names stay for the expression's own variables.
std::string SubstituteFormula(const SShared& shared, const std::string& text)
{
    return shared.mVariableSyntax ? stlutils::ExpandVariables(text, shared.mStringConstants)
                                  : stlutils::replace_constants(text, shared.mStringConstants);
}

// A variable table that knows every name (as 0): a formula's syntax is checked with it.
struct AnyNameTable {
    using Entry = std::pair<const std::string, double>;
    // The result never equals end(), which is null, so each lookup succeeds. The entry is static,
    // so the pointer outlives the temporary table.
    const Entry* find(const std::string&) const { return &kZero; }
    const Entry* end() const { return nullptr; }
    static inline const Entry kZero{std::string(), 0.0};
};

// Truncated toward zero into the int range; 0 for a NaN.
int TruncatedInt(double value)
{
    // Must come before the clamp, which lets a NaN through; converting a NaN to int is undefined.
    if (std::isnan(value))
        return 0;
    // The clamp happens in double because converting an out-of-range value is undefined too. 2.9
    // gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// The text includes the opening bracket. When parameter is false, the argument names another
// expression and Create does not use the kind.
struct Marker {
    std::string_view text;
    Expression::ParamType kind;
    bool parameter;
};

// The marker of a variable definition, with its argument; none for a constant.
struct MarkerMatch {
    // Points into the static table of FindMarker, so it stays valid after the call.
    const Marker* marker = nullptr;
    std::string argument;
};

// Looks for the markers in table order, anywhere in the value. For "normVal(12)" the marker is at
// 0, the argument starts at 8 and the bracket closes at 10, so the argument is "12".
MarkerMatch FindMarker(const std::string& value, bool stringType)
{
    static constexpr std::array<Marker, 4> kMarkers{{
        {"normVal(", Expression::ParamType::kNormalized, true},
        {"mappedVal(", Expression::ParamType::kMapped, true},
        {"dataVal(", Expression::ParamType::kData, true},
        {"exprVal(", Expression::ParamType::kNormalized, false},
    }};
    const std::size_t close = value.find(')');
    if (close == std::string::npos)
        return {};
    for (const Marker& marker : kMarkers) {
        // In a numeric expression "dataVal(" is no marker, so such a value goes on to be read as a
        // constant.
        if (marker.kind == Expression::ParamType::kData && !stringType)
            continue;
        const std::size_t at = value.find(marker.text);
        if (at == std::string::npos)
            continue;
        const std::size_t open = at + marker.text.size();
        if (close < open)
            continue; // the first ")" comes before the marker: no argument
        return {&marker, value.substr(open, close - open)};
    }
    return {};
}

// Nested evaluations across all expressions (message thread only): a cycle
// stops at the depth bound, and one change causes a bounded number of them.
class EvaluationScope {
public:
    EvaluationScope()
    {
        // Depth 0 means that this evaluation was started from outside and not by another one, so a
        // new change begins and the budget starts afresh.
        if (sDepth == 0) {
            sCount = 0;
            sBudgetReported = false;
        }
        ++sDepth;
        // Counted before the limits are checked, so dropped evaluations use up the budget as well.
        ++sCount;
    }
    // Runs on early returns and exceptions too; otherwise the depth would never get back to 0 and
    // the counters would not be reset.
    ~EvaluationScope() { --sDepth; }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

    // The depth includes the current scope, so exactly kMaxNestedEvaluations levels may run and
    // the next one is dropped.
    static bool TooDeep() { return sDepth > Expression::kMaxNestedEvaluations; }
    static bool OverBudget() { return sCount > Expression::kMaxEvaluationsPerChange; }
    // True the first time the budget runs out in one change.
    static bool ReportBudget() { return !std::exchange(sBudgetReported, true); }

private:
    // Static, because a cycle runs through several expressions and a counter in each object would
    // not see it.
    static inline int sDepth = 0;
    static inline int sCount = 0;
    static inline bool sBudgetReported = false;
};

[[noreturn]] void Fail(const std::string& message, const char* origin, int line)
{
    throw Ondrel::CException(message, origin, line);
}

} // namespace

// The word must match exactly, including case. Fail does not return, so no value is needed after
// the loop.
Expression::ResultType Expression::ParseType(const std::string& word)
{
    static constexpr std::array<std::pair<std::string_view, ResultType>, 4> kTypes{{
        {"bool", ResultType::kBool}, {"int", ResultType::kInt}, {"double", ResultType::kDouble},
        {"string", ResultType::kString}}};
    for (const auto& [text, type] : kTypes)
        if (text == word)
            return type;
    Fail("[Expression] Invalid type " + word, __FILE__, __LINE__);
}

Expression* Expression::Create(const void* node, const std::string& name, SShared& shared)
{
    // The caller must pass a rapidxml element node, since a cast from void cannot check it.
    auto* xml = static_cast<Node*>(const_cast<void*>(node));
    const auto* evaluateAttribute = xml->first_attribute("evaluate");
    XMLUtils::ThrowIfAttributeMissing(evaluateAttribute, __FILE__, __LINE__, "evaluate", {});
    const std::string evaluate = SubstituteFormula(shared, Text(evaluateAttribute));
    const auto* typeAttribute = xml->first_attribute("type");
    XMLUtils::ThrowIfAttributeMissing(typeAttribute, __FILE__, __LINE__, "type", {});
    const ResultType resultType = ParseType(Substitute(shared, Text(typeAttribute)));
    const bool stringType = resultType == ResultType::kString;

    // Bounded and checked now: a formula that can never be evaluated is an error of the file.
    if (evaluate.size() > kMaxFormulaLength)
        Fail("[Expression] " + name + ": formula longer than " + std::to_string(kMaxFormulaLength) + " characters",
             __FILE__, __LINE__);
    // The expanded text is dropped here; the call matters only for the errors it may raise.
    if (stringType)
        stlutils::ExpandVariables(evaluate, {});
    else
        try {
            // Checks the syntax with each name taken as 0, so a name that nothing defines is not
            // noticed here.
            ArithmeticExpression(evaluate).Evaluate(AnyNameTable{});
        } catch (const Ondrel::CException& error) {
            Fail("[Expression] " + name + ": invalid formula. " + error.what(), __FILE__, __LINE__);
        }

    ParamVariables paramVariables;
    ValueVariables valueVariables;
    ExpressionRefs expressionRefs;
    // Any attribute not listed here defines a variable. A new setting for this node must be added
    // to the list, or its name would turn into a variable.
    static constexpr std::array<std::string_view, 6> kOwnAttributes{"type", "evaluate-on-change", "evaluate",
                                                                    "title", "dest", "slot"};
    for (const auto* attribute = xml->first_attribute(); attribute != nullptr; attribute = attribute->next_attribute()) {
        const std::string variable(attribute->name(), attribute->name_size());
        if (std::find(kOwnAttributes.begin(), kOwnAttributes.end(), variable) != kOwnAttributes.end())
            continue;
        const std::string value = Substitute(shared, Text(attribute));
        const MarkerMatch match = FindMarker(value, stringType);
        if (match.marker != nullptr && match.marker->parameter) {
            bool internal = false;
            // Without a resolver the id is -1, so the parameter is reported as unknown.
            const int id = shared.mParamIdResolver ? shared.mParamIdResolver(name, match.argument, internal) : -1;
            if (id < 0)
                Fail("[Expression] Unknown parameter in attribute" + value, __FILE__, __LINE__);
            // For now the first member is the parameter id; the constructor replaces it with a
            // position.
            paramVariables[variable] = {static_cast<unsigned>(id), match.marker->kind};
        } else if (match.marker != nullptr) {
            // Only the name is kept, source first and variable second. onAllGUILoaded looks it up,
            // so the referenced expression may be created after this one.
            expressionRefs.emplace_back(match.argument, variable);
        } else {
            // Source and signal stay empty, so CreateSignalConnection passes over the constant.
            ValueSignaled constant;
            if (stringType) {
                constant.type = ResultType::kString;
                constant.text = value;
            } else {
                // Evaluated once, against the numeric constants only: "2*3" stores 6, and other
                // variables of this expression cannot be used.
                constant.value = ArithmeticExpression(value).Evaluate(shared.mNumericConstants);
            }
            if (!valueVariables.emplace(variable, std::move(constant)).second)
                Fail("attribute " + variable + " is defined several times", __FILE__, __LINE__);
        }
    }

    UIBuilderUtils::ForEachChildNode(
        xml, shared, {},
        [&](Node* child) {
            const std::string variable(child->name(), child->name_size());
            ValueSignaled signaled;
            const auto* type = child->first_attribute("type");
            // Without a type, the variable is a string in a string expression and an int in the
            // others.
            signaled.type = type != nullptr ? ParseType(Substitute(shared, Text(type)))
                                            : (stringType ? ResultType::kString : ResultType::kInt);
            if (const auto* initial = child->first_attribute("default")) {
                if (signaled.type == ResultType::kString)
                    signaled.text = Substitute(shared, Text(initial));
                else
                    signaled.value = ArithmeticExpression(Text(initial)).Evaluate(shared.mNumericConstants);
            }
            signaled.source = XMLUtils::GetAttributeString(shared, "src", child, nullptr, {});
            signaled.signal = XMLUtils::GetAttributeString(shared, "signal", child, nullptr, {});
            // The emplace does not overwrite, so a child with the name of a constant attribute or
            // of an earlier child is an error.
            if (!valueVariables.emplace(variable, std::move(signaled)).second)
                Fail("Argument " + variable + " is already defined. Remove it from the standard value attributes",
                     __FILE__, __LINE__);
        },
        0);

    auto expression = std::make_unique<Expression>(name, shared.mGenerator, evaluate, resultType,
                                                   std::move(paramVariables), std::move(valueVariables),
                                                   std::move(expressionRefs), shared);
    // With evaluate-on-change off, new values are still stored, but the result is computed only
    // when the "Evaluate" slot is called.
    expression->SetEvaluateOnChange(
        XMLUtils::GetBoolAttribute("evaluate-on-change", xml, nullptr, true, shared.mNumericConstants));
    std::string slot;
    std::string destination;
    // A null target means that no destination was found, which is allowed: the expression may
    // serve only as a source for others.
    if (Slots* target = XMLUtils::FindConnectorDestination(shared, xml, slot, destination))
        if (!SignalConnector(*expression, *target).Connect("Result", slot))
            Fail("Cannot connect expression (" + name + ") to slot " + slot + " for component (" + destination + ")",
                 __FILE__, __LINE__);
    return expression.release();
}

namespace {

// The parameter ids of the variables, in the map's order.
std::vector<ParamId> IdsOf(const Expression::ParamVariables& variables)
{
    std::vector<ParamId> ids;
    ids.reserve(variables.size());
    // One id per variable, with repeated ids kept. The constructor walks the map in the same
    // order, so the nth id belongs to the nth variable.
    for (const auto& [variable, binding] : variables)
        ids.push_back(binding.first);
    return ids;
}

} // namespace

// The base class is initialised first, so the ids are read from paramVariables before the map is
// moved into the member. Without parameters the base gets no generator.
Expression::Expression(const std::string& expressionName, IParameterControllerGenerator* generator,
                       const std::string& evaluate, ResultType resultType, ParamVariables&& paramVariables,
                       ValueVariables&& valueVariables, ExpressionRefs&& expressionRefs, SShared& shared)
    : IViewControlled(paramVariables.empty() ? nullptr : generator, IdsOf(paramVariables), nullptr),
      mEvaluate(evaluate),
      mResultType(resultType),
      mParamVariables(std::move(paramVariables)),
      mValueVariables(std::move(valueVariables)),
      mIsString(resultType == ResultType::kString),
      mExpressionRefs(std::move(expressionRefs)),
      mShared(shared)
{
    name = expressionName;
    // Just one of the three signals is created, and the evaluation methods call the one that fits
    // mResultType. A bool uses the int signal.
    if (mIsString) {
        mTextResult = std::make_unique<NamedSignal<void(const std::string&)>>();
        RegisterSignal("Result", e_void_string, mTextResult.get());
    } else if (resultType == ResultType::kDouble) {
        mDoubleResult = std::make_unique<NamedSignal<void(double)>>();
        RegisterSignal("Result", e_void_double, mDoubleResult.get());
    } else {
        mIntResult = std::make_unique<NamedSignal<void(int)>>();
        RegisterSignal("Result", e_void_int, mIntResult.get());
    }

    unsigned position = 0;
    for (auto& [variable, binding] : mParamVariables) {
        // From here on the first member is an index into GetEntries(). Variables with ids 40 and
        // 12, in map order, become 0 and 1.
        binding.first = position;
        // The position advances before the null check, so a missing controller does not shift the
        // variables after it.
        const IParameterController* controller = GetEntries()[position++].controller.get();
        if (controller == nullptr)
            continue;
        // The kind has to agree in both directions, because a data parameter is read as a string
        // and the other kinds through the value calls.
        const bool data = controller->IsDataParam();
        if (binding.second == ParamType::kData && !data)
            Fail("[Expression] Parameter " + variable + " has been defined as a data but is not actually a data.",
                 "Expression", __LINE__);
        if (binding.second != ParamType::kData && data)
            Fail("[Expression] Parameter " + variable + " has been not defined as a data but is actually a data.",
                 "Expression", __LINE__);
    }

    // The constants go in first, so a variable of the same name replaces its entry. The formula
    // reads only the table chosen here.
    if (mIsString)
        mTexts = shared.mStringConstants;
    else
        mNumbers = shared.mNumericConstants;
    for (const auto& [variable, signaled] : mValueVariables) {
        if (signaled.type == ResultType::kString)
            SetTextVariable(variable, signaled.text);
        else
            SetNumberVariable(variable, signaled.value);
        // Constants from attributes get slots as well, so their value is just a starting value.
        RegisterValueSlots(variable);
    }
    RegisterSlot("Evaluate", e_void_void, std::function<void()>([this] { Evaluate(); }));

    // The parameters are not read yet. Each variable starts as 0, or as the text "0.000000", so
    // that the name is in the table before onAllGUILoaded fetches the real value.
    for (const auto& [variable, binding] : mParamVariables) {
        if (mIsString)
            SetTextVariable(variable, std::to_string(0.0));
        else
            SetNumberVariable(variable, 0.0);
    }
    // Comes last, since it connects signals to the slots registered above.
    CreateSignalConnection(false);
}

Expression::~Expression()
{
    // Done in the body, while the members still exist, because the slots capture this and write to
    // the variable tables.
    EndSlotConnections();
}

// A variable "gain" gets "SetInt_gain" and "SetDouble_gain", plus "SetString_gain" in a string
// expression. The name is captured by value because the slots outlive this call.
void Expression::RegisterValueSlots(const std::string& variable)
{
    RegisterSlot("SetInt_" + variable, e_void_int, std::function<void(int)>([this, variable](int value) {
                     // The setter stands first in the condition, so the value is stored even when
                     // evaluate-on-change is off.
                     if (SetIntVariable(variable, value) && mEvaluateOnChange)
                         Evaluate();
                 }));
    RegisterSlot("SetDouble_" + variable, e_void_double, std::function<void(double)>([this, variable](double value) {
                     if (SetNumberVariable(variable, value) && mEvaluateOnChange)
                         Evaluate();
                 }));
    if (mIsString)
        RegisterSlot("SetString_" + variable, e_void_string,
                     std::function<void(const std::string&)>([this, variable](const std::string& text) {
                         if (SetTextVariable(variable, text) && mEvaluateOnChange)
                             Evaluate();
                     }));
}

// Runs twice: the constructor tries each signalled variable and keeps those whose source is
// missing, then onAllGUILoaded tries those again with lastChance set, and a source still missing
// throws.
void Expression::CreateSignalConnection(bool lastChance)
{
    const ValueVariables& variables = lastChance ? mPendingConnections : mValueVariables;
    // Collected in a local map, because mPendingConnections may be the map the loop is walking
    // through.
    ValueVariables pending;
    for (const auto& [variable, signaled] : variables) {
        // A bool variable is set through its slots only.
        if (signaled.signal.empty() || signaled.source.empty() || signaled.type == ResultType::kBool)
            continue;
        Signals* source = nullptr;
        // Components are searched first, so one hides an action of the same name. A component
        // entry holding null counts as not found.
        if (const auto component = mShared.mComponents.find(signaled.source); component != mShared.mComponents.end())
            source = component->second;
        else if (const auto action = mShared.mActions.find(signaled.source); action != mShared.mActions.end()) {
            source = dynamic_cast<Signals*>(action->second);
            if (source == nullptr)
                Fail("[Expression] Action  " + signaled.source + " does not send signals", "CreateSignalConnection",
                     __LINE__);
        }
        if (source == nullptr) {
            if (lastChance)
                Fail("[Expression] no component nor action found under the name " + signaled.source,
                     "CreateSignalConnection", __LINE__);
            pending.emplace(variable, signaled);
            continue;
        }
        // Bool variables were skipped above, so the last case can only be a string.
        const char* prefix = signaled.type == ResultType::kInt      ? "SetInt_"
                             : signaled.type == ResultType::kDouble ? "SetDouble_"
                                                                    : "SetString_";
        if (!SignalConnector(*source, *this).Connect(signaled.signal, prefix + variable))
            Fail("[Expression] Cannot connect signal " + signaled.signal + " from source " + signaled.source,
                 "CreateSignalConnection", __LINE__);
    }
    if (lastChance)
        mPendingConnections.clear();
    else
        mPendingConnections = std::move(pending);
}

void Expression::onAllGUILoaded()
{
    // Only stores the parameter values, so the formula is not evaluated once per parameter.
    for (const Entry& entry : GetEntries())
        UpdateParamVariables(entry.paramId);
    for (const auto& [sourceName, variable] : mExpressionRefs) {
        const auto found = mShared.mActions.find(sourceName);
        if (found == mShared.mActions.end())
            Fail("[Expression] Expression " + sourceName + " not found", "onAllGUILoaded", __LINE__);
        auto* source = dynamic_cast<Expression*>(found->second);
        if (source == nullptr)
            Fail("[Expression] ISmartComponentListener " + sourceName + " is not an expression", "onAllGUILoaded",
                 __LINE__);
        // Registered before the source evaluates, so that its result reaches this variable at
        // once. The source keeps a bare pointer, so this object must live as long as the source
        // evaluates. A second call would add the dependent twice.
        source->mDependents.emplace_back(this, variable);
        if (source->mEvaluateOnChange)
            source->Evaluate();
    }
    CreateSignalConnection(true);
    if (mEvaluateOnChange)
        Evaluate();
}

// Evaluates even when the stored value did not change, unlike the slots and the dependents, which
// check for a change first.
void Expression::UpdateViewFromModel(ParamId id)
{
    UpdateParamVariables(id);
    if (mEvaluateOnChange)
        Evaluate();
}

void Expression::UpdateParamVariables(ParamId id)
{
    // Goes on after a match, because one parameter may feed several variables, for example one
    // normalized and one mapped.
    for (const auto& [variable, binding] : mParamVariables) {
        const int position = static_cast<int>(binding.first);
        if (GetParamIdFromIdx(position) != id)
            continue;
        const IParameterController* controller = GetEntries()[binding.first].controller.get();
        if (controller == nullptr)
            continue;
        switch (binding.second) {
        case ParamType::kNormalized:
            SetNumberVariable(variable, controller->GetValue());
            break;
        case ParamType::kMapped:
            // The same marker gives a string expression the display text, a discrete parameter its
            // item index and a continuous one the value in its range.
            if (mIsString)
                SetTextVariable(variable, controller->GetValueText());
            else if (controller->IsDiscrete())
                SetIntVariable(variable, controller->GetItemIndex());
            else
                // The flip, the clamp to 0..1, the curve and the scaling into the range.
                SetNumberVariable(variable, controller->GetMapping().PositionToValue(controller->GetValue()));
            break;
        case ParamType::kData:
            SetTextVariable(variable, controller->GetValueAsString());
            break;
        }
    }
}

void Expression::LogFailure(const std::string& error) const
{
    OLOG("gui", CLog::kError, "[Expression]", name, "Failed to evaluate expression ", mEvaluate,
         ". Error returned: ", error);
}

void Expression::Evaluate()
{
    // Must be created before the checks below, which read the counters it raises.
    const EvaluationScope scope;
    if (EvaluationScope::TooDeep()) {
        OLOG("gui", CLog::kError, "[Expression] ", name, ": evaluation dropped, expressions nested deeper than ",
             kMaxNestedEvaluations, " (they feed each other in a cycle)");
        return;
    }
    if (EvaluationScope::OverBudget()) {
        // Reported once per change; otherwise each further dropped evaluation would write its own
        // log line.
        if (EvaluationScope::ReportBudget())
            OLOG("gui", CLog::kError, "[Expression] ", name, ": evaluation dropped, one change caused more than ",
                 kMaxEvaluationsPerChange, " evaluations");
        return;
    }
    if (mIsString)
        EvaluateText();
    else
        EvaluateNumber();
}

void Expression::EvaluateNumber()
{
    double value = 0.0;
    try {
        value = ArithmeticExpression(mEvaluate).Evaluate(mNumbers);
    } catch (const std::exception& error) {
        // A failure is logged and not thrown. Nothing is sent, so receivers and dependents keep
        // their previous value.
        LogFailure(error.what());
        return;
    }
    // For a bool, 0.2 sends 1, while 0, -3 and a NaN send 0. An int result of 2.9 sends 2.
    if (mResultType == ResultType::kDouble)
        (*mDoubleResult)(value);
    else
        (*mIntResult)(mResultType == ResultType::kBool ? (value > 0.0 ? 1 : 0) : TruncatedInt(value));
    // By index: the loop stays valid should an evaluation below add a dependent.
    for (std::size_t i = 0; i < mDependents.size(); ++i) {
        // The pair is copied, because a dependent added during the nested evaluation may move the
        // vector's storage.
        const auto [dependent, variable] = mDependents[i];
        const bool changed = mResultType == ResultType::kDouble ? dependent->SetNumberVariable(variable, value)
                                                                : dependent->SetIntVariable(variable, TruncatedInt(value));
        // An unchanged value stops here, so expressions that feed each other come to rest once
        // their values settle.
        if (changed && dependent->mEvaluateOnChange)
            dependent->Evaluate();
    }
}

void Expression::EvaluateText()
{
    std::string text;
    try {
        // The whole formula is a template: the variables are replaced by their texts and the
        // outcome is sent as it is, without arithmetic.
        text = stlutils::replace_variables(mEvaluate, mTexts);
    } catch (const std::exception& error) {
        LogFailure(error.what());
        return;
    }
    (*mTextResult)(text);
    for (std::size_t i = 0; i < mDependents.size(); ++i) {
        const auto [dependent, variable] = mDependents[i];
        if (dependent->SetTextVariable(variable, text) && dependent->mEvaluateOnChange)
            dependent->Evaluate();
    }
}

// Returns whether the stored value changed, which the callers use to decide on an evaluation. In a
// string expression the comparison is made on six decimals, so 0.1234561 and 0.1234564 both become
// "0.123456" and count as equal.
bool Expression::SetNumberVariable(const std::string& variable, double value)
{
    if (mIsString)
        return SetTextVariable(variable, std::to_string(value));
    // A missing name is created as 0, so storing 0 in it first reports no change. A NaN is unequal
    // even to itself, so a plain comparison would report a change each time it is set.
    double& stored = mNumbers[variable];
    const double previous = std::exchange(stored, value);
    // Setting a NaN is never a change; leaving one is.
    return !std::isnan(value) && (std::isnan(previous) || previous != value);
}

bool Expression::SetIntVariable(const std::string& variable, int value)
{
    // Converted as an int, so 3 becomes "3" and not "3.000000".
    if (mIsString)
        return SetTextVariable(variable, std::to_string(value));
    return SetNumberVariable(variable, static_cast<double>(value));
}

bool Expression::SetTextVariable(const std::string& variable, const std::string& text)
{
    // A missing name is created with an empty text, so setting it to an empty text adds the entry
    // but reports no change.
    std::string& stored = mTexts[variable];
    if (stored == text)
        return false;
    stored = text;
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
