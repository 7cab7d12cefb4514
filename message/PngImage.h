#pragma once
// PNG files of preview pictures, through libpng: 8-bit RGB, no interlace.
// [any thread]: no shared state; each call uses its own libpng objects.
#include "message/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qvr {

// The PNG bytes of `image`; false with `error` set when libpng refuses (an empty picture).
bool encodePng(const PixelBuffer& image, std::vector<uint8_t>& png, std::string& error);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped) into `image`; false with `error` set otherwise.
bool decodePng(const std::vector<uint8_t>& png, PixelBuffer& image, std::string& error);

// Writes `image` to `path` through a temporary file beside it that is renamed over `path`, so a
// failed write never leaves a half-written picture. False with `error` set on failure.
bool writePngFile(const std::filesystem::path& path, const PixelBuffer& image, std::string& error);
bool readPngFile(const std::filesystem::path& path, PixelBuffer& image, std::string& error);

} // namespace qvr
