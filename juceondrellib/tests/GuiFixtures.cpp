/*
 * Gives tests a private resources folder and small encoded images. The folder fixture swaps the
 * global Resources instance, while the image helpers build on each other: a solid image is encoded
 * in memory, and such encoded frames can be packed into one strip.
 */
#include "GuiFixtures.h"

#include "threads/CSingleton.h"
#include "files/Resources.h"

ResourceFolderFixture::ResourceFolderFixture()
{
    // Dropping the old instance makes the next GetInstance start without the paths of earlier
    // tests.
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

std::string Encode(juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

void AppendLittleEndian(std::string& bytes, juce::uint32 value)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

} // namespace

juce::Image SolidImage(int width, int height, juce::Colour colour)
{
    // The pixels need no clearing here, as the next line fills them all.
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    return image;
}

std::string EncodePng(const juce::Image& image)
{
    juce::PNGImageFormat format;
    return Encode(format, image);
}

std::string EncodePng(int width, int height, juce::Colour colour)
{
    return EncodePng(SolidImage(width, height, colour));
}

std::string EncodeJpeg(int width, int height, juce::Colour colour)
{
    juce::JPEGImageFormat format;
    return Encode(format, SolidImage(width, height, colour));
}

std::string EncodeStrip(int frameWidth, int frameHeight, const std::vector<std::string>& frames)
{
    std::string bytes = "ASTR";
    AppendLittleEndian(bytes, 0);
    AppendLittleEndian(bytes, static_cast<juce::uint32>(frames.size()));
    AppendLittleEndian(bytes, static_cast<juce::uint32>(frameWidth));
    AppendLittleEndian(bytes, static_cast<juce::uint32>(frameHeight));
    // The frames start after the 20-byte header and one 4-byte offset per frame: two frames of 100
    // and 50 bytes get the offsets 28 and 128.
    size_t offset = 20 + 4 * frames.size();
    for (const std::string& frame : frames) {
        AppendLittleEndian(bytes, static_cast<juce::uint32>(offset));
        offset += frame.size();
    }
    for (const std::string& frame : frames)
        bytes += frame;
    return bytes;
}
