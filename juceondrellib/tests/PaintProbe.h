#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace OrvexTest {

// Paints into a software juce::Image and samples its pixels. When the test
// that owns the probe has failed by the time the probe goes, the image is
// written as "paint-output/<suite>.<test>[-<label>].png" beside the test's
// output, to be looked at (ORVEX_PAINT_SAVE_ALL writes every probe's image,
// ORVEX_PAINT_PREVIEW=<n> writes them n times larger over white). Text
// renders with the DejaVu fonts that the test program pins (GuiTestSupport).
class PaintProbe {
public:
    PaintProbe(int width, int height, juce::Colour background = juce::Colours::transparentBlack,
               std::string label = {});
    ~PaintProbe();

    PaintProbe(const PaintProbe&) = delete;
    PaintProbe& operator=(const PaintProbe&) = delete;

    void Paint(const std::function<void(juce::Graphics&)>& painter);
    // Anything with a Paint(juce::Graphics&) operation (drawables).
    template <class Drawable>
    auto PaintDrawable(Drawable& drawable) -> decltype(drawable.Paint(std::declval<juce::Graphics&>()))
    {
        Paint([&drawable](juce::Graphics& g) { drawable.Paint(g); });
    }
    // A component with its children, at its own size.
    void PaintComponent(juce::Component& component);

    juce::Colour At(int x, int y) const { return mImage.getPixelAt(x, y); }
    const juce::Image& Image() const { return mImage; }
    int Width() const { return mImage.getWidth(); }
    int Height() const { return mImage.getHeight(); }

    // Pixels whose colour satisfies the test.
    int Count(const std::function<bool(juce::Colour)>& test) const;
    // Pixels that differ from the background.
    int CountPainted() const;

    // Writes the image now (whatever the test result); returns the file.
    juce::File Save(const std::string& label = {}) const;

private:
    juce::Image mImage;
    juce::Colour mBackground;
    std::string mLabel;
};

// Whether two colours differ by at most tolerance in each channel (JUCE's
// path filling and colour overlays round to a step or two below full).
inline bool NearColour(juce::Colour a, juce::Colour b, int tolerance = 3)
{
    const auto near = [tolerance](juce::uint8 x, juce::uint8 y) { return std::abs(int(x) - int(y)) <= tolerance; };
    return near(a.getAlpha(), b.getAlpha()) && near(a.getRed(), b.getRed()) && near(a.getGreen(), b.getGreen()) &&
           near(a.getBlue(), b.getBlue());
}

} // namespace OrvexTest
