// fontgen: builds the panel's five pixel fonts and writes them as C++ tables.
//
// The 2-inch font is drawn by hand (glyphs/size1.txt). The larger sizes are rendered from a
// freely licensed outline font with FreeType at the dot size of each cell, thresholded to
// dots, and then corrected by the hand-drawn glyphs of glyphs/sizeN.txt, which win over the
// rendering. See README.md beside this file.
//
// Usage: fontgen SIZES.conf GLYPH_DIR OUT_DIR [--sheets SHEET_DIR] [--dump SIZE]
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirstChar = 0x21;
constexpr int kLastChar = 0x7E;
constexpr int kBlockWidth = 6;
constexpr int kBlockHeight = 7;

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> dots; // row-major, 1 = lit

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w)
        , height(h)
        , dots(static_cast<size_t>(w * h), 0)
    {
    }
    uint8_t at(int x, int y) const { return dots[static_cast<size_t>(y * width + x)]; }
    void set(int x, int y, uint8_t v) { dots[static_cast<size_t>(y * width + x)] = v; }
};

// One line of sizes.conf: how a size is rendered.
struct SizeLayout {
    int size = 0;
    int blocksWide = 1;
    int blocksHigh = 1;
    std::string fontFile; // empty: the size is drawn entirely by hand
    int inkWidth = 0; // dots a glyph may use; the rest of the cell is the gap to the next one
    int inkHeight = 0;
    double emboldenX = 0; // extra stroke weight in dots, horizontal and vertical
    double emboldenY = 0;
    double threshold = 0.5; // coverage from which a dot is lit
};

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fontgen: %s\n", what.c_str());
    std::exit(1);
}

std::vector<SizeLayout> readSizes(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path);
    std::vector<SizeLayout> layouts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        SizeLayout s;
        fields >> s.size >> s.blocksWide >> s.blocksHigh >> s.fontFile >> s.inkWidth >> s.inkHeight
            >> s.emboldenX >> s.emboldenY >> s.threshold;
        if (!fields)
            fail("bad line in " + path + ": " + line);
        if (s.fontFile == "-")
            s.fontFile.clear();
        layouts.push_back(s);
    }
    return layouts;
}

// Reads hand-drawn glyphs: "char 0xNN ..." then `height` rows of '#' and '.'.
std::map<int, Bitmap> readArt(const std::string& path, int width, int height)
{
    std::map<int, Bitmap> glyphs;
    std::ifstream in(path);
    if (!in)
        return glyphs;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("char ", 0) != 0)
            continue;
        const int code = static_cast<int>(std::strtol(line.c_str() + 5, nullptr, 16));
        if (code < kFirstChar || code > kLastChar)
            fail(path + ":" + std::to_string(lineNo) + ": character out of range");
        Bitmap b(width, height);
        for (int y = 0; y < height; ++y) {
            if (!std::getline(in, line))
                fail(path + ": glyph 0x" + std::to_string(code) + " is cut short");
            ++lineNo;
            if (static_cast<int>(line.size()) > width)
                fail(path + ":" + std::to_string(lineNo) + ": row wider than " + std::to_string(width));
            for (int x = 0; x < static_cast<int>(line.size()); ++x)
                b.set(x, y, line[static_cast<size_t>(x)] == '#' ? 1 : 0);
        }
        glyphs[code] = b;
    }
    return glyphs;
}

// Renders one character in gray levels with its bitmap's top-left corner and the baseline row.
struct Coverage {
    Bitmap gray; // 0..255
    int top = 0; // rows above the baseline
};

// Hinted for monochrome targets: the hinter snaps stems to whole dots, which thresholding alone
// does not.
Coverage renderGray(FT_Face face, int ch, int ppemX, int ppemY, const SizeLayout& s)
{
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY));
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO))
        fail("cannot load character " + std::to_string(ch));
    FT_Outline_EmboldenXY(
        &face->glyph->outline, static_cast<FT_Pos>(s.emboldenX * 64), static_cast<FT_Pos>(s.emboldenY * 64));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        fail("cannot render character " + std::to_string(ch));
    const FT_Bitmap& fb = face->glyph->bitmap;
    Coverage c;
    c.gray = Bitmap(static_cast<int>(fb.width), static_cast<int>(fb.rows));
    for (int y = 0; y < c.gray.height; ++y)
        for (int x = 0; x < c.gray.width; ++x)
            c.gray.set(x, y, fb.buffer[y * fb.pitch + x]);
    c.top = face->glyph->bitmap_top;
    return c;
}

// The lit part of a thresholded coverage: its bounding box.
struct Ink {
    Bitmap dots;
    int top = 0; // rows of the first lit row above the baseline
};

Ink threshold(const Coverage& c, double level)
{
    const int cut = static_cast<int>(level * 255.0 + 0.5);
    int x0 = c.gray.width, x1 = -1, y0 = c.gray.height, y1 = -1;
    for (int y = 0; y < c.gray.height; ++y)
        for (int x = 0; x < c.gray.width; ++x)
            if (c.gray.at(x, y) >= cut) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    Ink ink;
    if (x1 < 0)
        return ink;
    ink.dots = Bitmap(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            ink.dots.set(x - x0, y - y0, c.gray.at(x, y) >= cut ? 1 : 0);
    ink.top = c.top - y0;
    return ink;
}

// Pixel size at which a capital 'H' is exactly the ink height.
int capPpem(FT_Face face, const SizeLayout& s)
{
    for (int ppem = s.inkHeight; ppem < s.inkHeight * 3; ++ppem) {
        const Ink ink = threshold(renderGray(face, 'H', ppem, ppem, s), s.threshold);
        if (ink.dots.height > s.inkHeight)
            return ppem - 1;
    }
    fail("no pixel size gives capitals of the ink height");
}

// Renders a character into the ink box: capitals fill the height, the baseline sits on the
// bottom row, a character reaching below the baseline is lifted until it fits, and one that is
// still too large is rendered smaller. A letter that hangs from the x-height below the baseline
// (g p q y) is squeezed into the x-height, so that it keeps its lower-case look instead of
// standing as tall as a capital.
Bitmap renderGlyph(FT_Face face, int ch, int ppem, int ppemX, int xHeight, const SizeLayout& s)
{
    Bitmap out(s.inkWidth, s.inkHeight);
    int py = ppem, px = ppemX;
    Ink ink = threshold(renderGray(face, ch, px, py, s), s.threshold);
    const bool hangsFromXHeight = ink.dots.height > ink.top && ink.top > 0 && ink.top <= xHeight + 1;
    const int maxHeight = hangsFromXHeight ? std::min(xHeight, s.inkHeight) : s.inkHeight;
    while (ink.dots.width > s.inkWidth || ink.dots.height > maxHeight) {
        if (ink.dots.height > maxHeight)
            --py;
        if (ink.dots.width > s.inkWidth)
            --px;
        if (px < 2 || py < 2)
            fail("character " + std::to_string(ch) + " does not fit");
        ink = threshold(renderGray(face, ch, px, py, s), s.threshold);
    }
    if (ink.dots.width == 0)
        return out;
    int top = s.inkHeight - ink.top; // row of the first lit row when the baseline is the bottom row
    top = std::clamp(top, 0, s.inkHeight - ink.dots.height);
    const int left = (s.inkWidth - ink.dots.width) / 2;
    for (int y = 0; y < ink.dots.height; ++y)
        for (int x = 0; x < ink.dots.width; ++x)
            out.set(left + x, top + y, ink.dots.at(x, y));
    return out;
}

// Glyph in font-table order: the blocks row by row, each block seven rows of six dots, one byte a
// row with bit 5 the leftmost dot.
std::vector<uint8_t> pack(const Bitmap& glyph, const SizeLayout& s)
{
    std::vector<uint8_t> bytes;
    for (int by = 0; by < s.blocksHigh; ++by)
        for (int bx = 0; bx < s.blocksWide; ++bx)
            for (int row = 0; row < kBlockHeight; ++row) {
                uint8_t v = 0;
                for (int col = 0; col < kBlockWidth; ++col) {
                    const int x = bx * kBlockWidth + col, y = by * kBlockHeight + row;
                    if (x < glyph.width && y < glyph.height && glyph.at(x, y))
                        v |= static_cast<uint8_t>(0x20 >> col);
                }
                bytes.push_back(v);
            }
    return bytes;
}

std::string charNote(int ch)
{
    if (ch == '\\')
        return "backslash";
    return std::string("'") + static_cast<char>(ch) + "'";
}

void writeTable(const std::string& dir, const SizeLayout& s, const std::map<int, Bitmap>& glyphs)
{
    const int perGlyph = s.blocksWide * s.blocksHigh * kBlockHeight;
    const int total = perGlyph * (kLastChar - kFirstChar + 1);
    const std::string path = dir + "/PixelFontData" + std::to_string(s.size) + ".cpp";
    std::ofstream out(path);
    if (!out)
        fail("cannot write " + path);
    out << "// Generated by tools/fontgen from tools/fontgen/glyphs and sizes.conf: do not edit.\n"
        << "// Size " << s.size << ": glyphs of " << s.blocksWide << " x " << s.blocksHigh
        << " blocks, blocks row by row, seven bytes a block, bit 5 the leftmost dot.\n"
        << "// clang-format off\n"
        << "#include \"message/PixelFontData.h\"\n\n"
        << "namespace qvr::fontdata {\n\n"
        << "const std::array<uint8_t, " << total << "> kSize" << s.size << " = {\n";
    for (int ch = kFirstChar; ch <= kLastChar; ++ch) {
        const std::vector<uint8_t> bytes = pack(glyphs.at(ch), s);
        out << "    // " << charNote(ch) << "\n   ";
        for (size_t i = 0; i < bytes.size(); ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[i]);
            out << hex;
            if (i % 14 == 13 && i + 1 < bytes.size())
                out << "\n   ";
        }
        out << "\n";
    }
    out << "};\n\n} // namespace qvr::fontdata\n// clang-format on\n";
}

// A sheet of the whole character set, 16 glyphs a row, dots drawn as on the panel.
void writeSheet(const std::string& path, const SizeLayout& s, const std::map<int, Bitmap>& glyphs)
{
    const int pitch = 4, cellW = s.blocksWide * kBlockWidth + 2, cellH = s.blocksHigh * kBlockHeight + 2;
    const int cols = 16, rows = (kLastChar - kFirstChar + 1 + cols - 1) / cols;
    const int w = cols * cellW * pitch, h = rows * cellH * pitch;
    std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3), 0);
    for (int i = 0; i <= kLastChar - kFirstChar; ++i) {
        const Bitmap& g = glyphs.at(kFirstChar + i);
        const int ox = (i % cols) * cellW + 1, oy = (i / cols) * cellH + 1;
        for (int y = 0; y < s.blocksHigh * kBlockHeight; ++y)
            for (int x = 0; x < s.blocksWide * kBlockWidth; ++x) {
                const bool lit = x < g.width && y < g.height && g.at(x, y);
                for (int dy = 0; dy < pitch; ++dy)
                    for (int dx = 0; dx < pitch; ++dx) {
                        const bool corner = (dx == 0 || dx == 3) && (dy == 0 || dy == 3);
                        if (corner)
                            continue;
                        uint8_t* p = &rgb[static_cast<size_t>(
                            (((oy + y) * pitch + dy) * w + (ox + x) * pitch + dx) * 3)];
                        p[0] = lit ? 255 : 40;
                        p[1] = lit ? 0 : 0;
                        p[2] = lit ? 0 : 0;
                    }
            }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        fail("cannot encode " + path);
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &rgb[static_cast<size_t>(y * w * 3)]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void dump(const SizeLayout& s, const std::map<int, Bitmap>& glyphs)
{
    for (const auto& [ch, g] : glyphs) {
        std::printf("char 0x%02X %s\n", ch, charNote(ch).c_str());
        for (int y = 0; y < s.inkHeight; ++y) {
            for (int x = 0; x < s.inkWidth; ++x)
                std::putchar(g.at(x, y) ? '#' : '.');
            std::putchar('\n');
        }
    }
}

std::map<int, Bitmap> buildSize(
    FT_Library lib, const SizeLayout& s, const std::string& glyphDir, const std::string& fontDir)
{
    std::map<int, Bitmap> glyphs;
    if (!s.fontFile.empty()) {
        FT_Face face;
        const std::string fontPath = s.fontFile[0] == '/' ? s.fontFile : fontDir + "/" + s.fontFile;
        if (FT_New_Face(lib, fontPath.c_str(), 0, &face))
            fail("cannot open " + fontPath);
        const int ppem = capPpem(face, s);
        // Width: the pixel size at which a capital 'M' just fills the ink width.
        int ppemX = ppem * 2;
        while (ppemX > 2
            && threshold(renderGray(face, 'M', ppemX, ppem, s), s.threshold).dots.width > s.inkWidth)
            --ppemX;
        const int xHeight = threshold(renderGray(face, 'x', ppemX, ppem, s), s.threshold).dots.height;
        for (int ch = kFirstChar; ch <= kLastChar; ++ch)
            glyphs[ch] = renderGlyph(face, ch, ppem, ppemX, xHeight, s);
        FT_Done_Face(face);
    }
    const std::string artPath = glyphDir + "/size" + std::to_string(s.size) + ".txt";
    for (auto& [ch, art] : readArt(artPath, s.inkWidth, s.inkHeight))
        glyphs[ch] = art;
    for (int ch = kFirstChar; ch <= kLastChar; ++ch)
        if (!glyphs.count(ch))
            fail("size " + std::to_string(s.size) + " has no glyph for " + charNote(ch));
    return glyphs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
            "usage: fontgen SIZES.conf GLYPH_DIR OUT_DIR [--sheets DIR] [--dump SIZE] "
            "[--fonts DIR]\n");
        return 2;
    }
    std::string sheetDir, fontDir = "/usr/share/fonts/truetype/dejavu";
    std::optional<int> dumpSize;
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--sheets")
            sheetDir = argv[i + 1];
        else if (opt == "--dump")
            dumpSize = std::atoi(argv[i + 1]);
        else if (opt == "--fonts")
            fontDir = argv[i + 1];
        else
            fail("unknown option " + opt);
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        fail("cannot start FreeType");
    for (const SizeLayout& s : readSizes(argv[1])) {
        const std::map<int, Bitmap> glyphs = buildSize(lib, s, argv[2], fontDir);
        if (dumpSize && *dumpSize == s.size) {
            dump(s, glyphs);
            continue;
        }
        if (dumpSize)
            continue;
        writeTable(argv[3], s, glyphs);
        if (!sheetDir.empty())
            writeSheet(sheetDir + "/font-size" + std::to_string(s.size) + ".png", s, glyphs);
    }
    FT_Done_FreeType(lib);
    return 0;
}
