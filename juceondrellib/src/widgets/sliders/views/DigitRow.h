#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The images of a numeric display for one value: a row of strip frames
// (digits 0..9 are frames 1..10, then the minus sign, the blank, the point)
// and where the decimal point sits. Pure arithmetic; the view draws it.
class DigitRow {
public:
    static constexpr int kMinusFrame = 11;
    static constexpr int kBlankFrame = 12;
    static constexpr int kPointFrame = 13;

    struct Settings {
        std::size_t digits = 3;         // positions, the sign's included
        bool signedDigits = true;       // one position for the sign; false shows the magnitude
        bool zeroWithMinusSign = true;  // exactly zero shows a lone minus sign
        int floatPrecision = 0;         // decimals; 0 or less: as many as fit
    };

    // A continuous value, already mapped.
    static DigitRow FromValue(double x, const Settings& settings);
    // A discrete parameter's value text.
    static DigitRow FromText(const std::string& text, const Settings& settings);

    // Left to right; empty when nothing is drawn.
    const std::vector<int>& Frames() const { return mFrames; }
    bool HasPoint() const { return mPoint; }
    // The point sits on the boundary at PointPosition() / positions of the row.
    long long PointPosition() const { return mPointPosition; }
    // The digit text the row was built from.
    const std::string& Text() const { return mText; }

private:
    void Build(bool zero, const Settings& settings);

    std::string mText;
    std::vector<int> mFrames;
    bool mPoint = false;
    long long mPointPosition = 0;
};

} // namespace Ondrel::JuceOndrelLib
