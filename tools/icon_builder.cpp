/*
 * Turns a text description into the bytes of an icon file. readImages reads it line by line:
 * "colour" lines give a character an RRGGBBAA value, "image N" lines are followed by N rows of
 * those characters, and "image N from M" enlarges an image described earlier. encode then writes
 * the icon directory, with one 16-byte entry per image in the order described, followed by each
 * image as a 32-bit bitmap with a transparency mask. A malformed line is reported through fail
 * with its line number.
 */
#include "icon_builder.h"

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "description_support.h"

namespace {

// size is both the width and the height, so a finished image holds size * size pixels.
struct Image {
    int size = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, top row first
};

// Printable ASCII other than space and '#'. Because no colour can be named '#', a row containing
// it fails as an unnamed colour.
bool isColourCharacter(char c) { return c > ' ' && c <= '~' && c != '#'; }

std::uint32_t parseColour(const std::string& hex, int line) {
    // Exactly 8 hex digits always fit in 32 bits, so stoul cannot overflow. For example,
    // "ff000080" gives 0xFF000080.
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        fail(line, "a colour is 8 hex digits, RRGGBBAA, not \"" + hex + "\"");
    return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
}

int parseSize(const std::string& text, int line) {
    // Allowing at most three digits keeps stoi in range. "0" passes this check and is refused by
    // the range check below.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        fail(line, "an image size is a number, not \"" + text + "\"");
    const int size = std::stoi(text);
    if (size < 1 || size > 256) fail(line, "an image is 1 to 256 pixels wide, not " + text);
    return size;
}

// The image of `size` drawn from the image of `sourceSize` above it, each of
// its pixels repeated size / sourceSize times across and down: a whole
// factor, so that every edge of the drawing stays as sharp as drawn.
Image enlarged(const std::vector<Image>& above, int size, int sourceSize, int line) {
    // Sizes are unique, so at most one earlier image matches.
    const Image* source = nullptr;
    for (const Image& image : above) {
        if (image.size == sourceSize) source = &image;
    }
    if (!source) fail(line, "image " + std::to_string(size) + " is made from image " + std::to_string(sourceSize) +
                                ", which is not described above it");
    // 32 from 16 gives a factor of 2. 48 from 32 is refused because 48 % 32 is 16. The same size
    // is refused too.
    if (size <= sourceSize || size % sourceSize != 0)
        fail(line, "image " + std::to_string(size) + " is not a whole multiple of image " + std::to_string(sourceSize));
    const int factor = size / sourceSize;
    Image image{size, {}};
    image.pixels.reserve(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.pixels.push_back(source->pixels[static_cast<std::size_t>(y / factor) * sourceSize + x / factor]);
    }
    return image;
}

std::vector<Image> readImages(std::istream& description) {
    std::map<char, std::uint32_t> colours;
    std::set<int> sizes;
    std::vector<Image> images;
    int rowsLeft = 0;  // of the last image
    int lineNumber = 0;
    for (std::string line; std::getline(description, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // While rows are owed to the last drawn image, each line is taken whole as a row. Nothing
        // is stripped after '#', and a blank line fails the width check.
        if (rowsLeft > 0) {
            Image& image = images.back();
            if (static_cast<int>(line.size()) != image.size)
                fail(lineNumber, "a row of image " + std::to_string(image.size) + " is " +
                                     std::to_string(image.size) + " characters, not " + std::to_string(line.size()));
            for (const char c : line) {
                const auto colour = colours.find(c);
                if (colour == colours.end()) fail(lineNumber, std::string("no colour is named '") + c + "'");
                image.pixels.push_back(colour->second);
            }
            --rowsLeft;
            continue;
        }
        // Outside rows, everything from '#' on is ignored, and a line with no word left is
        // skipped.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword;
        if (!(words >> keyword)) continue;
        std::string first, second, extra;
        // extra catches a word beyond the expected ones, so trailing text can be refused.
        words >> first >> second >> extra;
        if (keyword == "colour") {
            if (first.size() != 1 || !isColourCharacter(first[0]))
                fail(lineNumber, "a colour is named by one printable character other than #");
            if (second.empty() || !extra.empty()) fail(lineNumber, "colour takes a character and RRGGBBAA");
            if (!colours.emplace(first[0], parseColour(second, lineNumber)).second)
                fail(lineNumber, "colour '" + first + "' is named twice");
        } else if (keyword == "image") {
            // "image N", rows follow; or "image N from M", made from image M.
            std::string more;
            words >> more;
            // With no second word, the image's rows follow on the next lines.
            const bool drawn = second.empty();
            if (!drawn && (second != "from" || extra.empty() || !more.empty()))
                fail(lineNumber, "image takes its size, or its size, \"from\" and the size of an image above");
            const int size = parseSize(first, lineNumber);
            // Refusing a repeated size keeps enlarged's source lookup unambiguous.
            if (!sizes.insert(size).second) fail(lineNumber, "image " + first + " is described twice");
            if (drawn) {
                images.push_back({size, {}});
                images.back().pixels.reserve(static_cast<std::size_t>(size) * size);
                rowsLeft = size;
            } else {
                images.push_back(enlarged(images, size, parseSize(extra, lineNumber), lineNumber));
            }
        } else {
            fail(lineNumber, "unknown line \"" + keyword + "\"");
        }
    }
    // A description that ends partway through an image's rows is refused.
    if (rowsLeft > 0)
        fail(lineNumber, "image " + std::to_string(images.back().size) + " lacks " + std::to_string(rowsLeft) + " rows");
    if (images.empty()) fail(lineNumber, "no image is described");
    return images;
}

constexpr std::uint32_t bitmapHeaderSize = 40;

// Each mask row holds one bit per pixel, padded to a multiple of 4 bytes. Size 16 gives 4 bytes,
// and size 48 gives (48 + 31) / 32 * 4 = 8 bytes.
std::uint32_t maskRowBytes(int size) { return static_cast<std::uint32_t>((size + 31) / 32 * 4); }

std::uint32_t imageDataSize(const Image& image) {
    const auto size = static_cast<std::uint32_t>(image.size);
    // For size 16 this is 40 + 1024 colour bytes + 16 * 4 mask bytes, which is 1128.
    return bitmapHeaderSize + size * size * 4 + size * maskRowBytes(image.size);
}

void writeImage(LittleEndianWriter& out, const Image& image) {
    const int size = image.size;
    out.u32(bitmapHeaderSize);
    out.u32(static_cast<std::uint32_t>(size));
    out.u32(static_cast<std::uint32_t>(size) * 2);  // the colour rows and the mask rows
    out.u16(1);                                      // planes
    out.u16(32);                                     // bits per pixel
    out.u32(0);                                      // no compression
    out.u32(imageDataSize(image) - bitmapHeaderSize);
    for (int i = 0; i < 4; ++i) out.u32(0);  // resolution, colours used and important
    // Bitmap rows are written bottom row first, while pixels are stored top row first, so y counts
    // down.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            // The RRGGBBAA value is split by shifting into the B, G, R, A byte order below.
            const std::uint32_t rgba = image.pixels[static_cast<std::size_t>(y) * size + x];
            out.u8(rgba >> 8);   // blue
            out.u8(rgba >> 16);  // green
            out.u8(rgba >> 24);  // red
            out.u8(rgba);        // alpha
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRowBytes(size), 0);
        for (int x = 0; x < size; ++x) {
            // A pixel with alpha 0 sets its mask bit, filling each byte from the most significant
            // bit. For example, x = 9 sets 0x40 in byte 1.
            if ((image.pixels[static_cast<std::size_t>(y) * size + x] & 0xFF) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.bytes.insert(out.bytes.end(), row.begin(), row.end());
    }
}

std::vector<std::uint8_t> encode(const std::vector<Image>& images) {
    LittleEndianWriter out;
    out.u16(0);  // reserved
    out.u16(1);  // an icon, not a cursor
    out.u16(static_cast<std::uint32_t>(images.size()));
    // The first image starts after the 6-byte header and one 16-byte entry per image. With two
    // images, it starts at 38.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const Image& image : images) {
        // Width and height take one byte each, so 256 is written as 0.
        out.u8(image.size == 256 ? 0 : image.size);
        out.u8(image.size == 256 ? 0 : image.size);
        out.u8(0);  // not a palette image
        out.u8(0);
        out.u16(1);
        out.u16(32);
        // Both this size and the running offset use imageDataSize, so they agree with what
        // writeImage emits.
        out.u32(imageDataSize(image));
        out.u32(offset);
        offset += imageDataSize(image);
    }
    // The images are written in the same order as their directory entries, so each stored offset
    // points at its own image.
    for (const Image& image : images) writeImage(out, image);
    return out.bytes;
}

}  // namespace

std::vector<std::uint8_t> buildIconFile(std::istream& description) { return encode(readImages(description)); }

std::vector<std::uint8_t> buildIconFile(const std::string& description) {
    std::istringstream in(description);
    return buildIconFile(in);
}
