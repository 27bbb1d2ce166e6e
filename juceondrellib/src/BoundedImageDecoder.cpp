/*
 * Decodes PNG, JPEG and GIF data into a juce::Image, checking the declared dimensions before any
 * pixels are decoded. The file and stream forms cap the byte count and end in the memory form,
 * which picks the path by the leading bytes. PNG goes through libpng, whose errors leave by a long
 * jump; for JPEG and GIF only the size is read here and JUCE does the decoding. Failures come back
 * as an invalid image with the reason in error.
 */
#include "BoundedImageDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kBytesPerPixel = 4;
// Ancillary chunks (profiles, texts) are small: a larger one is damage.
constexpr png_alloc_size_t kMaxPngChunkBytes = png_alloc_size_t{8} << 20;

bool WithinBounds(int64_t width, int64_t height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "the image is empty";
        return false;
    }
    // The sides are tested first, so the product is only formed for sides within the limit. An
    // image of 1000 x 500 counts as 2,000,000 bytes.
    if (width > BoundedImageDecoder::kMaxSide || height > BoundedImageDecoder::kMaxSide ||
        width * height * kBytesPerPixel > BoundedImageDecoder::kMaxDecodedBytes) {
        error = "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

// Serves libpng both as read source and as error target. It owns neither the data nor the string,
// and position never passes size.
struct PngInput {
    const unsigned char* data;
    size_t size;
    size_t position;
    std::string* error;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // Compares with what is left, because position + length could wrap. At position 90 of 100, a
    // request for 10 bytes passes and one for 11 fails; png_error does not return.
    if (length > input->size - input->position)
        png_error(png, "the data is truncated");
    std::memcpy(out, input->data + input->position, length);
    input->position += length;
}

// Leaves the library by its own jump, as it requires: returning from here
// would let it go on with a broken state.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    *input->error = message != nullptr ? message : "decoding failed";
    png_longjmp(png, 1);
}

// Warnings do not stop decoding. Passing no handler would make libpng print them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// The library's structures, released whatever happens.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Also correct after a partial setup: info is passed only if it was created, and a null png is
    // accepted.
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// The two steps that may jump back hold nothing that needs destroying.
bool ReadPngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height)
{
    // Gives 0 when set and nonzero when OnPngError jumps back. Each step sets its own jump point,
    // since a jump into a function that has returned is undefined.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_info(png, info);
    // Brings every source format to 8-bit RGBA: palettes and low depths are expanded, 16 bits cut
    // to 8, grey turned to RGB, and opaque alpha added where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Until this call the row size would still describe the file's own layout.
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // DecodePng sizes its rows at four bytes per pixel; a longer row would be written past its
    // end.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * kBytesPerPixel;
}

bool ReadPngRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_image(png, rows);
    // Reads the chunks after the pixels too, so damage there also fails the decode.
    png_read_end(png, nullptr);
    return true;
}

juce::Image DecodePng(const unsigned char* data, size_t size, std::string& error)
{
    PngInput input{data, size, 0, &error};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnPngError, OnPngWarning);
    if (reader.png == nullptr || (reader.info = png_create_info_struct(reader.png)) == nullptr) {
        error = "no memory for the decoder";
        return {};
    }
    // libpng applies these while reading the header, so an oversized side already fails there;
    // WithinBounds adds the limit on total bytes.
    png_set_user_limits(reader.png, BoundedImageDecoder::kMaxSide, BoundedImageDecoder::kMaxSide);
    png_set_chunk_malloc_max(reader.png, kMaxPngChunkBytes);
    png_set_read_fn(reader.png, &input, ReadPngBytes);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadPngHeader(reader.png, reader.info, width, height)) {
        // An empty error means that nothing jumped and the row size did not match; a message from
        // libpng is kept.
        if (error.empty())
            error = "unsupported pixel layout";
        return {};
    }
    if (!WithinBounds(width, height, error))
        return {};
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * kBytesPerPixel);
    std::vector<png_bytep> rows(height);
    // Rows point into one block: at width 10, row 2 starts at byte 80. The cast keeps the product
    // out of 32-bit arithmetic.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * kBytesPerPixel;
    if (!ReadPngRows(reader.png, rows.data()))
        return {};
    juce::Image image(juce::Image::ARGB, static_cast<int>(width), static_cast<int>(height), false);
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < bitmap.height; ++y) {
        const unsigned char* source = rows[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<juce::PixelARGB*>(bitmap.getLinePointer(y));
        for (int x = 0; x < bitmap.width; ++x, source += kBytesPerPixel) {
            // libpng delivers red, green, blue, alpha, while JUCE stores premultiplied colour: a
            // red of 200 at alpha 128 becomes about 100.
            line[x].setARGB(source[3], source[0], source[1], source[2]);
            line[x].premultiply();
        }
    }
    return image;
}

// The frame size a JPEG declares in its first start-of-frame segment; false
// when none is found.
bool JpegSize(const unsigned char* data, size_t size, int64_t& width, int64_t& height)
{
    // Skips the two-byte start marker that Decode has checked.
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const unsigned char marker = data[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes, which are passed one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        // C4, C8 and CC lie inside the range but are not frames: Huffman tables, a reserved code
        // and arithmetic conditioning.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size)
                return false;
            // Height comes before width, high byte first: 02 58 is 600.
            height = static_cast<int64_t>(data[at + 5]) << 8 | data[at + 6];
            width = static_cast<int64_t>(data[at + 7]) << 8 | data[at + 8];
            return true;
        }
        if (length < 2)
            return false;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20.
        at += 2 + length;
    }
    return false;
}

} // namespace

juce::Image BoundedImageDecoder::Decode(const void* data, size_t size, std::string& error)
{
    error.clear();
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr || size == 0) {
        error = "no data";
        return {};
    }
    if (static_cast<int64_t>(size) > kMaxFileBytes) {
        error = "the file is too large";
        return {};
    }
    if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0)
        return DecodePng(bytes, size, error);
    int64_t width = 0;
    int64_t height = 0;
    if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        if (!JpegSize(bytes, size, width, height)) {
            error = "no frame in the JPEG data";
            return {};
        }
    } else if (size >= 10 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)) {
        // GIF stores the low byte first, width before height: 40 01 is 320.
        width = bytes[6] | bytes[7] << 8;
        height = bytes[8] | bytes[9] << 8;
    } else {
        error = "not a PNG, JPEG or GIF image";
        return {};
    }
    if (!WithinBounds(width, height, error))
        return {};
    juce::Image image = juce::ImageFileFormat::loadFrom(data, size);
    if (!image.isValid())
        error = "the data cannot be decoded";
    return image;
}

juce::Image BoundedImageDecoder::Decode(juce::InputStream& stream, std::string& error)
{
    juce::MemoryBlock block;
    // Asks for one byte beyond the limit, which tells a stream of exactly the allowed size from a
    // longer one.
    const auto read = stream.readIntoMemoryBlock(block, kMaxFileBytes + 1);
    if (static_cast<int64_t>(read) > kMaxFileBytes) {
        error = "the file is too large";
        return {};
    }
    return Decode(block.getData(), block.getSize(), error);
}

juce::Image BoundedImageDecoder::DecodeFile(const juce::File& file, std::string& error)
{
    // Refuses a large file before opening it. A missing file has size 0, passes here and is
    // reported by the stream's status.
    if (file.getSize() > kMaxFileBytes) {
        error = "the file is too large";
        return {};
    }
    juce::FileInputStream stream(file);
    if (!stream.openedOk()) {
        error = stream.getStatus().getErrorMessage().toStdString();
        return {};
    }
    return Decode(stream, error);
}

} // namespace Ondrel::JuceOndrelLib
