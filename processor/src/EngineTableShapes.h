#pragma once

#include <cstdint>
#include <vector>

namespace Ondrel::Processor {

// The engine's six large function tables (sine, 2^(9x), 2^(3x), 10^x, 2^(4x),
// tan), each sampled 8192 times plus one guard entry. The build computes them
// once and compiles the result into the engine (EngineTableData), so no
// process spends the computation or writes the tables; the tests compare the two.
struct EngineTableShapes {
    enum Table : int { kSine, kExp9, kExp3, kPow10, kExp4, kTan, kCount };
    static constexpr int64_t kSize = 8192;
    static constexpr int64_t kEntries = kSize + 1;
    // Entries of table n, rounded to float as the engine holds them.
    static std::vector<float> Compute(int n);
};

// The compiled tables, one after the other (kEntries each, in Table order).
extern const float kEngineTableData[];
extern const int64_t kEngineTableDataLength;

} // namespace Ondrel::Processor
