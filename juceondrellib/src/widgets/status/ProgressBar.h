#pragma once

#include "widgets/status/IPollingStatusBar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A bar drawn by the widget: the value's share of the width in its "fg-"
// colour with the percentage as text, or, for a value outside 0..1, a band of
// up to 40 % of the width sweeping across every two seconds. It polls the
// value it was given while it is visible and active. Message thread.
class ProgressBar : public IPollingStatusBar {
public:
    // The clock of the sweeping band, in microseconds (tests set it).
    using Clock = std::function<int64_t()>;

    explicit ProgressBar(const std::string& name);
    ~ProgressBar() override;

    // The creator of "progressbar" (the plain bar; a bound one comes with the controlled variant).
    static std::unique_ptr<ProgressBar> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared);

    // "full-hide" and "concatenate-percent-and-status".
    void ReadBarAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;

    // The painted span of the bar, in pixels (empty while nothing is shown).
    juce::Range<float> GetFilledSpan() const;
    static void SetClock(Clock clock);

    bool mFullHide = false;
};

} // namespace Ondrel::JuceOndrelLib
