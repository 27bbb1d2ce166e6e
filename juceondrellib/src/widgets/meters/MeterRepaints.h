#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <optional>

namespace Ondrel::JuceOndrelLib {

// A meter's whole-area repaints, counted, and whether it shows: tests answer
// isShowing() through the override, since headless components are never on screen.
class MeterRepaints {
public:
    explicit MeterRepaints(DeclarativeUI::SmartComponent& meter) : mMeter(meter) {}

    bool IsShowing() const { return mShowingOverride.value_or(mMeter.isShowing()); }
    void Request()
    {
        ++mRequests;
        mMeter.RepaintWholePaintingArea();
    }
    // Repaints when the meter shows.
    void RequestIfShowing()
    {
        if (IsShowing())
            Request();
    }
    int Count() const { return mRequests; }
    void SetShowingOverride(std::optional<bool> showing) { mShowingOverride = showing; }

private:
    DeclarativeUI::SmartComponent& mMeter;
    std::optional<bool> mShowingOverride;
    int mRequests = 0;
};

} // namespace Ondrel::JuceOndrelLib
