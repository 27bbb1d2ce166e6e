// The expression evaluator on any text, with a few constants.
#include "FuzzSupport.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Evaluates the input as one formula against a fixed table of constants; a CException counts as an
// ordinary refusal, while an exception of another type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::map<std::string, double> kConstants = {{"NB", 4.0}, {"x", 0.5}, {"${A}", 2.0}, {"Z", 0.0}};
    const std::string formula(reinterpret_cast<const char*>(data), size);
    try {
        ArithmeticExpression(formula).Evaluate(kConstants);
    } catch (const Ondrel::CException&) {
    }
    return 0;
}
