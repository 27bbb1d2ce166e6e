#include "GuiTestSupport.h"

#include "Resources.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// JUCE is pinned to the DejaVu fonts before anything reads the font list, and
// its message manager exists for the whole run (the image cache needs it).
class JuceEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("JUCE_FONT_PATH", kDejaVuFolder, 1);
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { mJuce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
};

[[maybe_unused]] testing::Environment* const kJuceEnvironment =
    testing::AddGlobalTestEnvironment(new JuceEnvironment());

} // namespace

ResourceFolderFixture::ResourceFolderFixture()
{
    CSingleton<Ondrel::Resources>::DestroyInstance();
    Ondrel::Resources::GetInstance()->AddNewResourcesPath(Path());
}

ResourceFolderFixture::~ResourceFolderFixture()
{
    CSingleton<Ondrel::Resources>::DestroyInstance();
}

std::string ResourceFolderFixture::Copy(const std::string& source, const std::string& relativePath) const
{
    return mFolder.WriteFile(relativePath, TemporaryFolder::ReadFile(source));
}

namespace {

std::string Encode(juce::ImageFileFormat& format, int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream out;
    format.writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

void AppendLittleEndian(std::string& bytes, juce::uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

} // namespace

std::string EncodePng(int width, int height, juce::Colour colour)
{
    juce::PNGImageFormat format;
    return Encode(format, width, height, colour);
}

std::string EncodeJpeg(int width, int height, juce::Colour colour)
{
    juce::JPEGImageFormat format;
    return Encode(format, width, height, colour);
}

std::string EncodeStrip(int frameWidth, int frameHeight, const std::vector<std::string>& frames)
{
    std::string bytes = "ASTR";
    AppendLittleEndian(bytes, 0);
    AppendLittleEndian(bytes, static_cast<juce::uint32>(frames.size()));
    AppendLittleEndian(bytes, static_cast<juce::uint32>(frameWidth));
    AppendLittleEndian(bytes, static_cast<juce::uint32>(frameHeight));
    size_t offset = 20 + 4 * frames.size();
    for (const std::string& frame : frames) {
        AppendLittleEndian(bytes, static_cast<juce::uint32>(offset));
        offset += frame.size();
    }
    for (const std::string& frame : frames)
        bytes += frame;
    return bytes;
}
