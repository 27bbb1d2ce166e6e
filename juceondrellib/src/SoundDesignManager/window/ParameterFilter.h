#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The codes the tab passes for its "Get" operators.
enum ParameterComparison : int {
    Equal = 0,
    LessOrEqual = 1,
    GreaterOrEqual = 2,
    Less = 3,
    Greater = 4,
    NotEqual = 5
};

// Lists in the browser's result list, and in a CSV file of the export
// folder, the scope's presets whose float parameter compares with a value.
class ParameterFilter {
public:
    // Exact comparison on floats; an unknown code matches nothing.
    static bool Compare(float stored, int comparison, float value);
    // The code of an operator text ("==", "<=", ...); -1 for any other.
    static int ComparisonOfOperator(const std::string& text);
    static void FilterPresetsByParameter(SoundDesignerModeController& controller, const std::string& name,
                                         const int& comparison, float value);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
