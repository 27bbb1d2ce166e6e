/*
 * Turns untrusted PNG or JPEG bytes into a premultiplied ARGB image or a reason for refusal. The
 * stream and file entry points load at most a bounded number of bytes and hand them to Decode on
 * memory, which picks the decoder by the first bytes. Both decoders go the same way: read the
 * header, check the dimensions, allocate the pixel buffer, read the rows into it, convert it.
 * Library errors come back by longjmp, so each setjmp sits in a small function without locals that
 * need destruction, while buffers and library structures belong to its caller.
 */
#include "BoundedImageDecoder.h"
#include "files/BoundedFile.h"

#include <png.h>

// libjpeg's header needs the standard types first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

// Size of a pixel in the finished image; the PNG rows are brought to the same layout.
constexpr int kBytesPerPixel = 4;
// Ancillary chunks (profiles, texts) are small: a larger one is damage.
constexpr png_alloc_size_t kMaxPngChunkBytes = png_alloc_size_t{8} << 20;

// The sides are tested before the area, so the 64-bit product cannot overflow. Both limits matter:
// 4096 x 4096 takes exactly 64 MiB and passes, while 8192 x 8192 has allowed sides but would take
// 256 MiB and is refused.
bool WithinBounds(int64_t width, int64_t height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "the image is empty";
        return false;
    }
    if (width > BoundedImageDecoder::kMaxSide || height > BoundedImageDecoder::kMaxSide ||
        width * height * kBytesPerPixel > BoundedImageDecoder::kMaxDecodedBytes) {
        error = "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

// Fills the image from rows of 4 (RGBA) or 3 (RGB) bytes a pixel.
juce::Image ImageFromRows(const std::vector<unsigned char>& pixels, int width, int height, int channels)
{
    // The memory is left uncleared because the loops below write every pixel.
    juce::Image image(juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
    const unsigned char* source = pixels.data();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<juce::PixelARGB*>(bitmap.getLinePointer(y));
        // The source runs on from row to row, so the rows must be packed without padding.
        for (int x = 0; x < width; ++x, source += channels) {
            line[x].setARGB(channels == 4 ? source[3] : 0xFF, source[0], source[1], source[2]);
            // PixelARGB holds premultiplied colour, while the decoders deliver plain RGB; without
            // this step half-transparent edges would be drawn too bright.
            line[x].premultiply();
        }
    }
    return image;
}

// Serves both as the read source and as the error target of one decode, so it must outlive the png
// structure that points to it.
struct PngInput {
    const unsigned char* data;
    size_t size;
    size_t position;
    std::string* error;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // Since position never passes size, the subtraction cannot wrap, whereas position + length
    // could. With 10 bytes left a request for 12 ends in the error jump, and nothing is copied.
    if (length > input->size - input->position)
        png_error(png, "the data is truncated");
    std::memcpy(out, input->data + input->position, length);
    input->position += length;
}

// Leaves the library by its own jump, as it requires: returning from here
// would let it go on with a broken state.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    // The message is copied into the caller's string before the jump, because DecodePng looks at
    // it afterwards to tell a library error from an unsupported layout.
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    *input->error = message != nullptr ? message : "decoding failed";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The library's structures, released whatever happens.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Copes with a half-built reader: a null png is ignored by the library, and the info pointer
    // is passed only once it has been created.
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// The two steps that may jump back hold nothing that needs destroying.
bool ReadPngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height)
{
    // setjmp returns 0 on the direct call and non-zero when OnPngError jumps back here. Each
    // function that calls the library sets its own target, since a jump into a function that has
    // already returned is undefined.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_info(png, info);
    // These settings bring palette, grey, 16-bit and alpha-less images to 8-bit RGBA. They must
    // come after png_read_info, and before png_read_update_info, which works out the resulting row
    // size.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // The caller sizes its rows as width * 4, so any other layout would overrun or misread them: a
    // 100 pixel wide image must give exactly 400 bytes a row.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * kBytesPerPixel;
}

bool ReadPngRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_image(png, rows);
    // Reads on to the end of the file, so damage after the last row also refuses the image.
    png_read_end(png, nullptr);
    return true;
}

juce::Image DecodePng(const unsigned char* data, size_t size, std::string& error)
{
    // Declared before the reader so that it is destroyed after it.
    PngInput input{data, size, 0, &error};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnPngError, OnPngWarning);
    if (reader.png == nullptr || (reader.info = png_create_info_struct(reader.png)) == nullptr) {
        error = "no memory for the decoder";
        return {};
    }
    // Applies while the header is being read, so an excessive side is refused by the library
    // itself; WithinBounds then adds the limit on the total size.
    png_set_user_limits(reader.png, BoundedImageDecoder::kMaxSide, BoundedImageDecoder::kMaxSide);
    png_set_chunk_malloc_max(reader.png, kMaxPngChunkBytes);
    png_set_read_fn(reader.png, &input, ReadPngBytes);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadPngHeader(reader.png, reader.info, width, height)) {
        // A message left by OnPngError is kept; only a row size mismatch arrives here without one.
        if (error.empty())
            error = "unsupported pixel layout";
        return {};
    }
    if (!WithinBounds(width, height, error))
        return {};
    // The buffers live here and not in ReadPngRows, because a jump out of the library must not
    // skip their destructors. The row pointers lead into one packed block, as ImageFromRows
    // expects.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * kBytesPerPixel);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * kBytesPerPixel;
    if (!ReadPngRows(reader.png, rows.data()))
        return {};
    return ImageFromRows(pixels, static_cast<int>(width), static_cast<int>(height), kBytesPerPixel);
}

// manager must stay the first member: the library knows only its address, and OnJpegError casts
// that back to the whole structure to reach jump.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// As with PNG, the library must be left by a jump, never by returning.
[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}

// info.err points into errors of the same object, so a reader must not be copied or moved once it
// is set up.
struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    bool created = false;
    ~JpegReader()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// The steps that may jump back hold nothing that needs destroying.
bool ReadJpegHeader(JpegReader& reader, const unsigned char* data, size_t size)
{
    if (setjmp(reader.errors.jump) != 0)
        return false;
    jpeg_create_decompress(&reader.info);
    reader.created = true;
    // The memory manager exists only after jpeg_create_decompress, so the limit of 128 MiB for the
    // library's working memory cannot be set earlier.
    reader.info.mem->max_memory_to_use = static_cast<long>(BoundedImageDecoder::kMaxDecodedBytes) * 2;
    // The library keeps the pointer without copying, so the data must stay alive until the pixels
    // have been read.
    jpeg_mem_src(&reader.info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&reader.info, TRUE) == JPEG_HEADER_OK;
}

bool ReadJpegPixels(JpegReader& reader, unsigned char* pixels)
{
    if (setjmp(reader.errors.jump) != 0)
        return false;
    // Reading the header chooses a default output space, so this must follow it and precede
    // jpeg_start_decompress. Grey images are converted to RGB too; a colour space the library
    // cannot convert ends in the error jump.
    reader.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&reader.info);
    // The rows are sized by the header's dimensions.
    if (reader.info.output_components != 3 || reader.info.output_width != reader.info.image_width ||
        reader.info.output_height != reader.info.image_height)
        return false;
    const size_t stride = static_cast<size_t>(reader.info.output_width) * 3;
    while (reader.info.output_scanline < reader.info.output_height) {
        // output_scanline is advanced by the library with each row it delivers. For a 100 pixel
        // wide image, row 2 starts at byte 600.
        JSAMPROW row = pixels + stride * reader.info.output_scanline;
        // Without a delivered row output_scanline would stand still and the loop would not end.
        if (jpeg_read_scanlines(&reader.info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&reader.info);
    return true;
}

juce::Image DecodeJpeg(const unsigned char* data, size_t size, std::string& error)
{
    JpegReader reader;
    // The error handlers must be in place before jpeg_create_decompress, which can already report
    // an error.
    reader.info.err = jpeg_std_error(&reader.errors.manager);
    reader.errors.manager.error_exit = OnJpegError;
    reader.errors.manager.emit_message = OnJpegMessage;
    if (!ReadJpegHeader(reader, data, size)) {
        error = "the JPEG header cannot be read";
        return {};
    }
    const int64_t width = reader.info.image_width;
    const int64_t height = reader.info.image_height;
    // Counted with 4 bytes a pixel although the rows below take 3, because the finished image is
    // ARGB.
    if (!WithinBounds(width, height, error))
        return {};
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    if (!ReadJpegPixels(reader, pixels.data())) {
        error = "the JPEG data cannot be decoded";
        return {};
    }
    return ImageFromRows(pixels, static_cast<int>(width), static_cast<int>(height), 3);
}

} // namespace

juce::Image BoundedImageDecoder::Decode(const void* data, size_t size, std::string& error)
{
    // DecodePng relies on starting with an empty error to recognise a failure that has no message.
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
    // The size is tested first, so the signature check never reads past short data. The content
    // decides the decoder; a file's extension plays no part.
    if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0)
        return DecodePng(bytes, size, error);
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, size, error);
    // GIF and the other formats are refused: the library's GIF decoder
    // reads outside its buffer on damaged data.
    error = "not a PNG or JPEG image";
    return {};
}

juce::Image BoundedImageDecoder::Decode(juce::InputStream& stream, std::string& error)
{
    juce::MemoryBlock block;
    // One byte more than allowed is requested, so that a stream of exactly 64 MiB passes while a
    // longer one is noticed instead of being cut off and decoded.
    const auto read = stream.readIntoMemoryBlock(block, kMaxFileBytes + 1);
    if (static_cast<int64_t>(read) > kMaxFileBytes) {
        error = "the file is too large";
        return {};
    }
    return Decode(block.getData(), block.getSize(), error);
}

juce::Image BoundedImageDecoder::DecodeFile(const juce::File& file, std::string& error)
{
    std::string bytes;
    const std::string path = file.getFullPathName().toStdString();
    const auto bound = static_cast<std::uintmax_t>(kMaxFileBytes);
    // The limit is passed to the reader, so an oversized file is refused there and its bytes do
    // not reach the decoder.
    if (const BoundedFile::Status status = BoundedFile::Read(path, bound, bytes); status != BoundedFile::Status::kRead) {
        error = status == BoundedFile::Status::kTooLarge ? "the file is too large" : BoundedFile::Describe(status, bound);
        return {};
    }
    return Decode(bytes.data(), bytes.size(), error);
}

} // namespace Ondrel::JuceOndrelLib
