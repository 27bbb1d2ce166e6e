#include "modules/oscillators/BlepSteps.h"

#include <algorithm>

#include <cmath>

namespace Ondrel::Processor {

namespace {

// A step is the running integral of a Kaiser-windowed sinc impulse (or of a
// blend of two, the second slower one shaping the late ripple of the
// high-rate table), scaled so that it settles at `gain`.
struct StepShape {
    int64_t subSamples;
    int64_t length;
    double centre;     // samples from the edge index to the impulse centre
    double halfWidth;  // window half-width in samples
    double cutoff;     // of the main impulse, in cycles per sample
    double beta;       // its Kaiser parameter
    double slowCutoff; // of the blended slow impulse
    double slowBeta;
    double slowShare;  // 0 = no slow impulse
    double gain;       // final level of the step
};

// Fitted so that the 0.5 crossing, the maximum and the last entry fall where
// the oscillator's timing (edge index and late-edge delay) assumes them.
constexpr StepShape kShapes[3] = {
    {512, 16384, 0.324318, 4.516076, 0.410850, 16.056993, 0.0, 0.0, 0.0, 1.00154},
    {1024, 34950, -0.719565, 3.938717, 0.434490, 20.898233, 0.0, 0.0, 0.0, 1.01533},
    {2048, 40400, -1.248374, 8.564908, 0.499565, 7.385421, 0.081422, 1.387783, 0.185294, 1.011767},
};

double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    const double quarter = 0.25 * x * x;
    for (int k = 1; k < 200 && term > 1e-17 * sum; ++k) {
        term *= quarter / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// `windowScale` is BesselI0(beta), the window's value at its centre.
double WindowedSinc(double t, double halfWidth, double cutoff, double beta, double windowScale)
{
    const double u = t / halfWidth;
    if (std::fabs(u) >= 1.0)
        return 0.0;
    const double x = 2.0 * cutoff * t;
    const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
    return 2.0 * cutoff * sinc * BesselI0(beta * std::sqrt(1.0 - u * u)) / windowScale;
}

std::vector<float> BuildStep(const StepShape& shape)
{
    const int64_t edge = shape.length / 2;
    std::vector<double> impulse(static_cast<size_t>(shape.length));
    double total = 0.0;
    const double scale = BesselI0(shape.beta);
    const double slowScale = BesselI0(shape.slowBeta);
    for (int64_t i = 0; i < shape.length; ++i) {
        const double t = static_cast<double>(i - edge) / static_cast<double>(shape.subSamples) - shape.centre;
        double value = (1.0 - shape.slowShare) * WindowedSinc(t, shape.halfWidth, shape.cutoff, shape.beta, scale);
        if (shape.slowShare != 0.0)
            value += shape.slowShare * WindowedSinc(t, shape.halfWidth, shape.slowCutoff, shape.slowBeta, slowScale);
        impulse[static_cast<size_t>(i)] = value;
        total += value;
    }
    std::vector<float> entries(static_cast<size_t>(shape.length));
    double running = 0.0;
    for (int64_t i = 0; i < shape.length; ++i) {
        const double value = impulse[static_cast<size_t>(i)];
        running += value;
        entries[static_cast<size_t>(i)] = static_cast<float>(shape.gain * (running - 0.5 * value) / total);
    }
    return entries;
}

} // namespace

int64_t BlepSteps::SubSamples(int n)
{
    return kShapes[n].subSamples;
}

int64_t BlepSteps::Length(int n)
{
    return kShapes[n].length;
}

std::vector<float> BlepSteps::Compute(int n)
{
    return BuildStep(kShapes[n]);
}

int64_t BlepSteps::ColumnLength(int n)
{
    return Length(n) / SubSamples(n) + 1;
}

std::vector<float> BlepSteps::Columns(int n, const float* entries)
{
    const int64_t d = SubSamples(n);
    const int64_t length = Length(n);
    const int64_t columnLength = ColumnLength(n);
    std::vector<float> columns(static_cast<size_t>(d * columnLength));
    for (int64_t f = 0; f < d; ++f)
        for (int64_t k = 0; k < columnLength; ++k)
            columns[static_cast<size_t>(f * columnLength + k)] = entries[std::min(f + k * d, length - 1)];
    return columns;
}

} // namespace Ondrel::Processor
