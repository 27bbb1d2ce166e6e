#pragma once

// Slider compositions built from inline XML the way the slider factory builds
// them, on fake parameters named P0 .. P7 (ids 0 .. 7), and a view that
// journals the drawing and repaint hooks the feature mix-ins call.
#include "DeclarativeUI/builder/SShared.h"
#include "MutableXml.h"
#include "SliderTestSupport.h"
#include "widgets/sliders/core/SliderCreation.h"
#include "widgets/sliders/features/SliderFeatures.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

// A view whose hooks write one line each: "span c=FF00FF00 b=0 s=0.50 l=0.25",
// "marker c=... id=1 v=0.50", "trail c=... 0.20..0.60 m=0.40 a=0.75/0.50",
// "region c=... e=1 h=0 0.40..0.60",
// "repaint", "markers 0.10->0.20", "trails".
class HookJournalView : public ISlider {
public:
    using ISlider::ISlider;

    void DrawValueSpan(juce::Graphics&, juce::Colour c, juce::Colour, bool bipolar, float start, float length) override
    {
        Log("span c=%s b=%d s=%.3f l=%.3f", Hex(c).c_str(), bipolar ? 1 : 0, start, length);
    }
    void DrawHighlightedRegion(juce::Graphics&, juce::Colour c, juce::Colour, const RegionOptions& options,
                               float start, float end) override
    {
        Log("region c=%s e=%d h=%d %.3f..%.3f", Hex(c).c_str(), options.endMarks ? 1 : 0, options.glowBand ? 1 : 0,
            start, end);
    }
    void DrawValueMarker(juce::Graphics&, juce::Colour c, juce::Colour, ParamId id, float position) override
    {
        Log("marker c=%s id=%d v=%.3f", Hex(c).c_str(), static_cast<int>(id), position);
    }
    void DrawValueTrail(juce::Graphics&, const ValueTrail& t, juce::Colour c, juce::Colour, ParamId) override
    {
        Log("trail c=%s %.3f..%.3f m=%.3f a=%.3f/%.3f", Hex(c).c_str(), t.start, t.end, t.marker, t.alphaAtStart,
            t.alphaAtEnd);
    }
    void RepaintWholePaintingArea() override { Log("repaint"); }
    void RepaintValueMarkers(float from, float to) override { Log("markers %.3f->%.3f", from, to); }
    void RepaintValueTrails(const ValueTrail&, const ValueTrail&) override { Log("trails"); }
    bool IsBipolar() const override { return bipolar; }

    // Paints into a small image and returns the lines it wrote.
    std::vector<std::string> PaintLines()
    {
        lines.clear();
        juce::Image image(juce::Image::ARGB, 8, 8, true);
        juce::Graphics g(image);
        PaintContent(g);
        return lines;
    }

    bool bipolar = false;
    std::vector<std::string> lines;

private:
    static std::string Hex(juce::Colour c) { return c.toDisplayString(true).toStdString(); }
    template <class... A>
    void Log(const char* format, A... args)
    {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, format, args...);
        lines.emplace_back(buffer);
    }
};

class SliderFeatureBench {
public:
    SliderFeatureBench()
    {
        shared.mGenerator = &table;
        shared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) {
            return name.size() == 2 && name[0] == 'P' && name[1] >= '0' && name[1] <= '7' ? name[1] - '0' : -1;
        };
    }
    // The composition of View with feature set Set from the node's text.
    template <class View, class Set>
    std::unique_ptr<ISlider> Compose(const std::string& xml)
    {
        xmls.push_back(std::make_unique<MutableXml>(xml));
        auto slider = Ondrel::JuceOndrelLib::Sliders::Detail::CreateSliderComposition<View, Set>(
            xmls.back()->Root(), "s", nullptr, shared);
        slider->setBounds(0, 0, 100, 20);
        return slider;
    }
    template <class Set>
    std::unique_ptr<HookJournalView> Journal(const std::string& xml)
    {
        auto* view = static_cast<HookJournalView*>(Compose<HookJournalView, Set>(xml).release());
        view->lines.clear();
        return std::unique_ptr<HookJournalView>(view);
    }
    SliderParam& Data(int id, std::vector<uint8_t> bytes)
    {
        SliderParam& p = table.params[static_cast<std::size_t>(id)];
        p.isData = true;
        p.data = std::move(bytes);
        return p;
    }
    // Tells the slider that parameter id changed to value.
    static void Notify(ISlider& slider, int id) { slider.UpdateViewFromModel(static_cast<ParamId>(id)); }

    SliderParamTable table;
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    std::vector<std::unique_ptr<MutableXml>> xmls;
};

} // namespace OrvexTest
