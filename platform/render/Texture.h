#pragma once
// Texture: an image in memory (8-bit RGBA, rows bottom to top, as the renderer samples
// it). The renderer uploads it on first use and again after Apply().
//
// ReadPixels copies from what was drawn (the active render texture, else the screen) into
// the texture's pixels; like SetPixel it needs Apply() before the renderer sees it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/scene/Object.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture : public Object {
public:
    Texture(int width, int height);
    // Reads a PNG file; throws ContentError when it is not one.
    static std::unique_ptr<Texture> FromPngFile(const std::string& file);
    static std::unique_ptr<Texture> FromPngBytes(const std::vector<std::uint8_t>& bytes, const std::string& source);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Pixel (x, y) with y = 0 at the bottom row.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::vector<std::uint8_t>& Pixels() { return _pixels; }

    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap) { _wrap = wrap; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }
    // Whether the renderer keeps smaller copies for drawing it small (no shimmer in the
    // distance). On for textures read from files, off for those made in code.
    bool MipMaps() const { return _mipMaps; }
    void SetMipMaps(bool mipMaps) { _mipMaps = mipMaps; }

    // Copies the rectangle `source` (pixels, from the bottom-left) of the active render
    // texture, or of the screen when none is active, to (destX, destY) in this texture.
    // Parts outside either image are left out. Throws InvalidOperationError when the
    // engine has no renderer.
    void ReadPixels(const Rect& source, int destX, int destY);
    // The image as a PNG file's bytes.
    std::vector<std::uint8_t> EncodeToPng() const;

    // Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++_revision; }
    std::uint64_t Revision() const { return _revision; }

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
    TextureWrap _wrap = TextureWrap::Repeat;
    TextureFilter _filter = TextureFilter::Bilinear;
    bool _mipMaps = false;
    std::uint64_t _revision = 1;
};

}  // namespace engine
