#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
template <typename Sig>
class NamedSignal;

// Computes one value from a formula (or, for the "string" type, a text
// template of "${name}" references) over named variables: parameters
// (normalised, mapped or data text), values set through slots or wired from
// other components' signals, constants of the node and the results of other
// expressions. It publishes the result on "Result" and hands it to the
// expressions that read it. Formulas are bounded in length and checked at
// build time; expressions that feed each other are bounded in depth and in
// the number of evaluations one change may cause. Message thread only.
class Expression : public Signals, public Slots, public ISmartComponentListener, public IViewControlled {
public:
    enum class ResultType : uint8_t { kBool, kInt, kDouble, kString };
    enum class ParamType : uint8_t { kNormalized, kMapped, kData };
    // A variable fed by a value rather than a parameter.
    struct ValueSignaled {
        double value = 0.0;
        std::string text;
        std::string source; // a component or action whose signal feeds the variable
        std::string signal;
        ResultType type = ResultType::kInt;
    };
    // Variable -> (parameter id, then its position in the binding's list; kind).
    using ParamVariables = std::unordered_map<std::string, std::pair<unsigned, ParamType>>;
    using ValueVariables = std::unordered_map<std::string, ValueSignaled>;
    // (source expression, variable) pairs.
    using ExpressionRefs = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t kMaxFormulaLength = 4096;
    static constexpr int kMaxNestedEvaluations = 64;
    static constexpr int kMaxEvaluationsPerChange = 10000;

    // The node's "evaluate", "type", "evaluate-on-change", "dest"/"slot", variable
    // attributes and variable children; owned by the caller.
    static Expression* Create(const void* node, const std::string& name, SShared& shared);
    // "bool", "int", "double" or "string"; throws "[Expression] Invalid type <word>".
    static ResultType ParseType(const std::string& word);

    Expression(const std::string& expressionName, IParameterControllerGenerator* generator,
               const std::string& evaluate, ResultType resultType, ParamVariables&& paramVariables,
               ValueVariables&& valueVariables, ExpressionRefs&& expressionRefs, SShared& shared);
    ~Expression() override;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    // Reads the parameters, links the expressions it reads, makes the late
    // wires and evaluates (when it evaluates on change).
    void onAllGUILoaded() override;
    void UpdateViewFromModel(ParamId id) override;

    // Publishes the result; a failure is logged and publishes nothing.
    void Evaluate();
    // Wires the value variables (lastChance false) or the pending ones (true).
    void CreateSignalConnection(bool lastChance);
    void UpdateParamVariables(ParamId id);
    // Each stores the value and answers whether it changed.
    bool SetNumberVariable(const std::string& variable, double value);
    bool SetIntVariable(const std::string& variable, int value);
    bool SetTextVariable(const std::string& variable, const std::string& text);

    void SetEvaluateOnChange(bool evaluateOnChange) { mEvaluateOnChange = evaluateOnChange; }
    bool EvaluatesOnChange() const { return mEvaluateOnChange; }
    ResultType GetResultType() const { return mResultType; }
    const std::string& GetFormula() const { return mEvaluate; }

private:
    void RegisterValueSlots(const std::string& variable);
    void EvaluateNumber();
    void EvaluateText();
    void LogFailure(const std::string& error) const;

    std::string mEvaluate;
    ResultType mResultType;
    bool mEvaluateOnChange = true;
    ParamVariables mParamVariables;
    ValueVariables mValueVariables;
    ValueVariables mPendingConnections;
    bool mIsString;
    std::unordered_map<std::string, double> mNumbers;
    std::map<std::string, std::string> mTexts;
    std::unique_ptr<NamedSignal<void(int)>> mIntResult;
    std::unique_ptr<NamedSignal<void(double)>> mDoubleResult;
    std::unique_ptr<NamedSignal<void(const std::string&)>> mTextResult;
    ExpressionRefs mExpressionRefs;
    SShared& mShared;
    std::vector<std::pair<Expression*, std::string>> mDependents; // not owned
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
