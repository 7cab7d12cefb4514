/*
 * Converts between PixelBuffer pictures and PNG bytes in memory with libpng, and wraps that in
 * whole-file reading and writing. Encoding appends to the caller's vector through appendBytes, and
 * decoding pulls from a ReadCursor through readBytes. The caller's error string is libpng's error
 * pointer, so onPngError stores the message there before jumping back to the setjmp in encodeRows,
 * readHeader or readRows, which then return false. The public functions destroy the libpng structs
 * on success and failure alike.
 */
#include "message/PngImage.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qvr {

namespace {

// libpng reports errors by longjmp; these callbacks and the jump stay inside plain C-style
// functions whose frames own nothing with a destructor.
void onPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error)
        *error = message ? message : "PNG error";
    // The jump lands in the setjmp of whichever of encodeRows, readHeader or readRows is running,
    // and its caller then destroys the libpng structs.
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors make a call fail.
void onPngWarning(png_structp, png_const_charp) { }

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // The encoded stream grows the caller's vector chunk by chunk as libpng hands bytes over.
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) { }

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // pos never passes the size, so the subtraction cannot wrap; a short read becomes a libpng
    // error carrying this message.
    if (cursor->bytes->size() - cursor->pos < length)
        png_error(png, "PNG data ends too early");
    std::memcpy(data, cursor->bytes->data() + cursor->pos, length);
    cursor->pos += length;
}

bool encodeRows(png_structp png, png_infop info, const PixelBuffer& image)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
        8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.row(y).data()));
    png_write_end(png, info);
    return true;
}

// Reads the header and sets the transforms that give 8-bit RGB; false on a libpng error.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Together these turn palette, grey, 16-bit, alpha and interlaced images into 8-bit RGB rows
    // of width * 3 bytes; png_read_update_info applies them before any row is read.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

} // namespace

bool encodePng(const PixelBuffer& image, std::vector<uint8_t>& out, std::string& error)
{
    // Encoding appends, so out must start empty.
    out.clear();
    if (image.width() == 0 || image.height() == 0) {
        error = "The picture is empty";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    // A null png leaves info null, so one check covers both allocation failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "Out of memory for PNG";
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    const bool ok = encodeRows(png, info, image);
    png_destroy_write_struct(&png, &info);
    return ok;
}

bool decodePng(const std::vector<uint8_t>& bytes, PixelBuffer& image, std::string& error)
{
    // The 8-byte PNG signature is checked before any libpng object is created.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "Not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "Out of memory for PNG";
        return false;
    }
    ReadCursor cursor {&bytes, 0};
    png_set_read_fn(png, &cursor, readBytes);
    png_uint_32 width = 0, height = 0;
    bool ok = readHeader(png, info, width, height);
    // Preview pictures are small; a limit keeps a damaged header from asking for gigabytes.
    constexpr png_uint_32 kMaxSide = 16384;
    // At the limit a buffer would be 16384 * 16384 * 3 bytes, 768 MiB.
    if (ok && (width > kMaxSide || height > kMaxSide)) {
        error = "The PNG picture is too large";
        ok = false;
    }
    PixelBuffer decoded;
    if (ok) {
        decoded = PixelBuffer(static_cast<int>(width), static_cast<int>(height));
        // Row pointers point straight into decoded's RGB storage, y * width * 3 bytes apart, so
        // libpng writes the pixels in place.
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = decoded.rgbData().data() + static_cast<size_t>(y) * width * 3;
        ok = readRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // image is only replaced after a full decode, so any failure leaves it as it was.
    if (ok)
        image = std::move(decoded);
    return ok;
}

bool writePngFile(const std::filesystem::path& path, const PixelBuffer& image, std::string& error)
{
    std::vector<uint8_t> png;
    if (!encodePng(image, png, error))
        return false;
    std::filesystem::path temporary = path;
    // The temporary sits beside path, preview.png giving preview.png.tmp, so the rename stays in
    // one directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing before the check makes a failed flush on close count as a write failure too.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "Cannot write " + path.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // ec is reused only to swallow a failed removal.
        std::filesystem::remove(temporary, ec);
        error = "Cannot write " + path.string();
        return false;
    }
    return true;
}

bool readPngFile(const std::filesystem::path& path, PixelBuffer& image, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot read " + path.string();
        return false;
    }
    // The whole file is read into memory; decodePng does every format check.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, image, error);
}

} // namespace qvr
