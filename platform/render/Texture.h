#pragma once
// Texture: an image in memory (8-bit RGBA, rows bottom to top, as the renderer samples
// it). The renderer uploads it on first use and again after Apply().
//
// A texture read from a PNG file knows its size at once, from the file's header; its
// pixels are decoded on a background thread (platform/core/BackgroundJob.h), together
// with its smaller copies, and the first use of the pixels waits for them (decoding them
// then if no thread has begun). A file whose header is broken is a ContentError at the
// read; one whose image data is broken, at that first use. Once the renderer has the
// image, it lets go of such a texture's pixels (a fifth of the game's memory); asking for
// them again decodes the file again, and a texture whose pixels were asked for to be
// changed keeps them.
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
    // Takes `pixels` (width x height RGBA, rows bottom to top) as they are.
    Texture(int width, int height, std::vector<std::uint8_t> pixels);
    // Reads a PNG file; throws ContentError when it is not one.
    static std::unique_ptr<Texture> FromPngFile(const std::string& file);
    static std::unique_ptr<Texture> FromPngBytes(std::vector<std::uint8_t> bytes, const std::string& source);

    ~Texture() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Pixel (x, y) with y = 0 at the bottom row.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    const std::vector<std::uint8_t>& Pixels() const;
    std::vector<std::uint8_t>& Pixels();

    TextureWrap Wrap() const { return _wrap; }
    void SetWrap(TextureWrap wrap) { _wrap = wrap; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }
    // Whether the renderer keeps smaller copies for drawing it small (no shimmer in the
    // distance). On for textures read from files, off for those made in code.
    bool MipMaps() const { return _mipMaps; }
    void SetMipMaps(bool mipMaps) { _mipMaps = mipMaps; }
    // How many samples along a slanted footprint the renderer may take for a texture with
    // smaller copies, where the GPU filters anisotropically (1: plain trilinear). Walls
    // seen at a grazing angle, such as the far tube, stay sharp instead of shimmering
    // between blur and moire. 8 for textures read from files, 1 for those made in code;
    // the renderer lowers it to what the GPU allows.
    int Anisotropy() const { return _anisotropy; }
    void SetAnisotropy(int samples) { _anisotropy = samples < 1 ? 1 : samples; }
    // A point whose filtered sample is opaque white, where the UI's solid shapes put all
    // their corners. A shape that samples only there is drawn by the renderer without
    // reading the texture (on a software renderer, reading it is most of a backdrop's
    // cost); the renderer checks the pixels around the point when it uploads them.
    bool HasSolidWhiteUv() const { return _hasSolidWhiteUv; }
    Vector2 SolidWhiteUv() const { return _solidWhiteUv; }
    void SetSolidWhiteUv(Vector2 uv) {
        _solidWhiteUv = uv;
        _hasSolidWhiteUv = true;
    }
    // The smaller copies, each half the size of the one before (rounded down, at least
    // 1) down to 1 x 1, each pixel the mean of the 2 x 2 it stands for. Valid until the
    // pixels change (Apply()).
    struct MipLevel {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;
    };
    const std::vector<MipLevel>& MipLevels() const;
    // For the renderer, once it has uploaded the texture: lets go of the pixels of a
    // texture read from a file whose pixels nobody has changed.
    void ReleasePixels() const;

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
    struct Decoding;
    Texture(int width, int height, std::shared_ptr<Decoding> decoding);
    // Takes in the decoded pixels of a texture read from a file.
    void Resolve() const;

    int _width;
    int _height;
    mutable std::vector<std::uint8_t> _pixels;
    std::shared_ptr<Decoding> _decoding;  // a texture read from a file: its file and decode
    mutable bool _pixelsHere = true;      // false while _pixels wait for a decode
    mutable bool _changed = false;        // pixels handed out for changing, or made here
    mutable std::vector<MipLevel> _mipLevels;
    mutable std::uint64_t _mipRevision = 0;       // the revision they were made from
    TextureWrap _wrap = TextureWrap::Repeat;
    TextureFilter _filter = TextureFilter::Bilinear;
    bool _mipMaps = false;
    int _anisotropy = 1;
    Vector2 _solidWhiteUv{0.0f};
    bool _hasSolidWhiteUv = false;
    std::uint64_t _revision = 1;
};

}  // namespace engine
