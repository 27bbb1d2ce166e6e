/*
 * Paints into an in-memory image, counts pixels that match a test and writes the picture as a PNG
 * named after the running test. Painting accumulates: each call draws over what earlier calls
 * left, since the image is filled with the background just once, at construction. The destructor
 * decides whether a picture is kept, so a probe has to go out of scope while its test is still
 * current for the failure state and the file name to belong to it.
 */
#include "PaintProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace OrvexTest {
namespace {

std::string CurrentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr)
        return "no-test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests carry slashes, which a path would read as folders: "Sizes/Knob.Paints/0"
    // becomes "Sizes_Knob.Paints_0".
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

// ORVEX_PAINT_PREVIEW=<n> writes the images n times larger over white, for
// looking at small pictures; by default they are written as painted.
juce::Image PreviewIfAsked(const juce::Image& image)
{
    const char* scaleText = std::getenv("ORVEX_PAINT_PREVIEW");
    // Text that is no number gives 0 from atoi and so leaves the image as painted, like an unset
    // variable.
    const int scale = scaleText != nullptr ? std::atoi(scaleText) : 0;
    if (scale <= 0)
        return image;
    juce::Image preview(juce::Image::RGB, image.getWidth() * scale, image.getHeight() * scale, false);
    juce::Graphics g(preview);
    g.fillAll(juce::Colours::white);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(image, juce::AffineTransform::scale(static_cast<float>(scale)));
    return preview;
}

} // namespace

PaintProbe::PaintProbe(int width, int height, juce::Colour background, std::string label)
    : mImage(juce::Image::ARGB, width, height, true), mBackground(background), mLabel(std::move(label))
{
    if (!background.isTransparent())
        mImage.clear(mImage.getBounds(), background);
}

PaintProbe::~PaintProbe()
{
    if (::testing::Test::HasFailure() || std::getenv("ORVEX_PAINT_SAVE_ALL") != nullptr)
        Save(mLabel);
}

void PaintProbe::Paint(const std::function<void(juce::Graphics&)>& painter)
{
    juce::Graphics g(mImage);
    painter(g);
}

void PaintProbe::PaintComponent(juce::Component& component)
{
    juce::Graphics g(mImage);
    component.paintEntireComponent(g, true);
}

int PaintProbe::Count(const std::function<bool(juce::Colour)>& test) const
{
    int count = 0;
    for (int y = 0; y < mImage.getHeight(); ++y)
        for (int x = 0; x < mImage.getWidth(); ++x)
            if (test(mImage.getPixelAt(x, y)))
                ++count;
    return count;
}

int PaintProbe::CountPainted() const
{
    const juce::uint32 background = mBackground.getARGB();
    return Count([background](juce::Colour c) { return c.getARGB() != background; });
}

juce::File PaintProbe::Save(const std::string& label) const
{
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("paint-output");
    folder.createDirectory();
    const std::string name = CurrentTestName() + (label.empty() ? "" : "-" + label) + ".png";
    const juce::File file = folder.getChildFile(name);
    // A FileOutputStream on an existing file writes after its old content, so an earlier run's
    // picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream(PreviewIfAsked(mImage), out);
    return file;
}

} // namespace OrvexTest
