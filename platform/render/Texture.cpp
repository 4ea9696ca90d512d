/*
 * Holds images as RGBA bytes, decodes PNG files off the calling thread, and wraps textures as
 * sprites. For a file, FromPngBytes reads just the header and starts a job on a Decoding; the
 * first access to the pixels goes through Resolve, which moves the job's results into the texture.
 * ReleasePixels can drop them again, and the next Resolve decodes from the file bytes that the
 * Decoding keeps. The _changed flag stops that cycle once the pixels may differ from the file, and
 * the revision number tells whether the smaller copies are still current. Loaders for textures and
 * sprites are registered at the end.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/BackgroundJob.h"
#include "platform/core/Errors.h"
#include "platform/core/FileBytes.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {

// stb's reason for its last failure; it has none for some (memory that ran out on the way).
std::string DecoderFailure() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "the decoder failed, perhaps for lack of memory";
}

// The pixels of a PNG file, rows bottom to top; empty with `problem` set when they cannot
// be read. Safe on any thread (stb's flip setting is global, so the rows are turned here).
std::vector<std::uint8_t> DecodePng(const std::vector<std::uint8_t>& bytes, int width, int height, std::string& problem) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    // The texture was given its width and height from the header before this decode ran, so an
    // image of another size would not fit the buffers computed from them.
    if (!data || w != width || h != height) {
        problem = data ? "its size differs from its header's" : DecoderFailure();
        stbi_image_free(data);
        return {};
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // Row 0 of the file goes to row height - 1 of the result: with height 3, rows 0, 1, 2 land in
    // 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<std::size_t>(height - 1 - y), data + row * static_cast<std::size_t>(y), row);
    stbi_image_free(data);
    return pixels;
}

// Each level half the one before, each pixel the mean of the (up to) 2 x 2 it covers.
std::vector<Texture::MipLevel> MakeMipLevels(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::vector<Texture::MipLevel> levels;
    const std::uint8_t* from = pixels.data();
    int fromWidth = width, fromHeight = height;
    // A 5 x 3 image gives levels of 2 x 1 and 1 x 1. A 1 x 1 image gives none, so an empty result
    // is valid.
    while (fromWidth > 1 || fromHeight > 1) {
        Texture::MipLevel& level = levels.emplace_back();
        level.width = std::max(fromWidth / 2, 1);
        level.height = std::max(fromHeight / 2, 1);
        level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
        for (int y = 0; y < level.height; ++y) {
            // The clamp matters once a side has shrunk to 1: with fromHeight 1, y0 and y1 are both
            // 0, and the one row is counted twice instead of reading past the end.
            const int y0 = std::min(2 * y, fromHeight - 1), y1 = std::min(2 * y + 1, fromHeight - 1);
            for (int x = 0; x < level.width; ++x) {
                const int x0 = std::min(2 * x, fromWidth - 1), x1 = std::min(2 * x + 1, fromWidth - 1);
                auto at = [&](int px, int py) { return from + (static_cast<std::size_t>(py) * static_cast<std::size_t>(fromWidth) + static_cast<std::size_t>(px)) * 4; };
                const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
                std::uint8_t* out = level.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(x)) * 4;
                // Adding 2 before dividing by 4 rounds to the nearest value: a sum of 6 (mean 1.5)
                // gives 2, where plain division would give 1. Without it each level would come out
                // slightly darker than the last.
                for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        // The next level is made from this one. The pointer survives the next emplace_back: if the
        // list of levels grows, each level's vector is moved and its pixel buffer stays where it
        // is.
        from = level.pixels.data();
        fromWidth = level.width;
        fromHeight = level.height;
    }
    return levels;
}

}  // namespace

// A file's image: its bytes (kept, for decoding again after the pixels were let go) and
// what the background job makes of them.
struct Texture::Decoding {
    std::vector<std::uint8_t> bytes;
    std::string source;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<MipLevel> mipLevels;
    // Set when a decode fails. Resolve also reads it to tell a failed decode from pixels that were
    // already taken, since both leave pixels empty.
    std::string problem;
    std::shared_ptr<BackgroundJob> job;

    // Runs on the job's thread the first time, and on the caller's thread when Resolve decodes
    // again. A failed decode leaves both vectors empty.
    void Run() {
        pixels = DecodePng(bytes, width, height, problem);
        if (!pixels.empty()) mipLevels = MakeMipLevels(pixels, width, height);
    }
};

// Negative sizes count as 0, and the zero fill makes each pixel transparent black.
Texture::Texture(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _pixels(std::move(pixels)) {
    // Makes the buffer match the size whatever was passed: a 2 x 2 texture needs 16 bytes, so a
    // longer vector is cut and a shorter one is filled up with zeros.
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
}

Texture::Texture(int width, int height, std::shared_ptr<Decoding> decoding)
    : _width(width), _height(height), _decoding(std::move(decoding)), _pixelsHere(false) {}

Texture::~Texture() {
    // A decode that has not begun is not wanted any more; one under way finishes.
    if (_decoding) _decoding->job->Cancel();
}

// Does nothing for a texture made in code, which has no file to decode again, or for one whose
// pixels were handed out for changing, where a new decode would lose the changes.
void Texture::ReleasePixels() const {
    if (!_decoding || !_pixelsHere || _changed) return;
    _pixels = {};
    _mipLevels = {};
    _pixelsHere = false;
}

std::unique_ptr<Texture> Texture::FromPngBytes(std::vector<std::uint8_t> bytes, const std::string& source) {
    int width = 0, height = 0, channels = 0;
    // Only the header is parsed here, so bad image data further on shows up later, in Resolve.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) || width <= 0 || height <= 0)
        throw ContentError(source + ": not a readable image (" + DecoderFailure() + ")");
    auto decoding = std::make_shared<Decoding>();
    decoding->bytes = std::move(bytes);
    decoding->source = source;
    decoding->width = width;
    decoding->height = height;
    // The job's function gets a plain pointer: the Decoding already owns the job, and a shared
    // pointer here would make the two own each other.
    Decoding* work = decoding.get();
    decoding->job = std::make_shared<BackgroundJob>([work] { work->Run(); }, BackgroundJob::Memory::LeavesFreedMemory);
    std::unique_ptr<Texture> texture(new Texture(width, height, decoding));
    texture->SetMipMaps(true);
    texture->SetAnisotropy(8);
    // The job makes the smaller copies along with the pixels, so they count as made for the
    // current revision and MipLevels does not build them a second time.
    texture->_mipRevision = texture->Revision();
    // Started last, because Run reads the bytes and the size on another thread and they must be in
    // place by then.
    BackgroundJob::Start(decoding->job);
    return texture;
}

std::unique_ptr<Texture> Texture::FromPngFile(const std::string& file) {
    std::string failure;
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MediaFileLimit, &failure);
    if (!bytes) throw ContentError(file + ": " + failure);
    return FromPngBytes(std::move(*bytes), file);
}

// Each access to the pixels calls this first. It is const and works on mutable fields, so even a
// read such as GetPixel can wait for a decode or throw ContentError.
void Texture::Resolve() const {
    if (_pixelsHere) return;
    Decoding& decoding = *_decoding;
    // The first time, what the background job made; after the pixels were let go, the
    // file is decoded again here.
    if (decoding.job->Done() && decoding.pixels.empty() && decoding.problem.empty()) decoding.Run();
    decoding.job->Finish();
    // Set before the error below is thrown, so the exception comes once and later calls return the
    // magenta pixels.
    _pixelsHere = true;
    if (decoding.pixels.empty()) {
        // Magenta, the colour of a missing image, until the program stops on the error.
        _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 255);
        // Starts at the green byte and steps from pixel to pixel, which turns 255, 255, 255, 255
        // into 255, 0, 255, 255.
        for (std::size_t i = 1; i < _pixels.size(); i += 4) _pixels[i] = 0;
        _changed = true;  // nothing to decode again
        throw ContentError(decoding.source + ": not a readable image (" + decoding.problem + ")");
    }
    _pixels = std::move(decoding.pixels);
    _mipLevels = std::move(decoding.mipLevels);
    // Both must be empty after the move: empty pixels are how the next Resolve knows that it has
    // to decode again.
    decoding.pixels = {};
    decoding.mipLevels = {};
    _mipRevision = _revision;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    Resolve();
    return _pixels;
}

// A non-const texture picks this overload even when the caller just reads, and from then on
// ReleasePixels leaves its pixels alone.
std::vector<std::uint8_t>& Texture::Pixels() {
    Resolve();
    _changed = true;  // the caller may change them: they are kept from now on
    return _pixels;
}

const std::vector<Texture::MipLevel>& Texture::MipLevels() const {
    Resolve();
    // A texture made in code starts with _mipRevision 0 and _revision 1, so the first call builds
    // the copies. After that only Apply makes them stale; SetPixel alone does not.
    if (_mipRevision != _revision) {
        _mipLevels = MakeMipLevels(_pixels, _width, _height);
        _mipRevision = _revision;
    }
    return _mipLevels;
}

Color Texture::GetPixel(int x, int y) const {
    Resolve();
    // Coordinates outside read the nearest edge pixel, so x = -3 reads column 0. SetPixel ignores
    // such coordinates instead.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    Resolve();
    _changed = true;
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    // The added 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Clamping first
    // keeps values such as 1.2 from overflowing the byte.
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = channel(color.r);
    p[1] = channel(color.g);
    p[2] = channel(color.b);
    p[3] = channel(color.a);
}

void Texture::ReadPixels(const Rect& source, int destX, int destY) {
    RenderModule* module = RenderModule::Current();
    if (!module) throw InvalidOperationError("Texture::ReadPixels needs the engine's renderer.");
    const RenderTexture* from = RenderTexture::Active();
    int sourceWidth = from ? from->Width() : Screen::Width(), sourceHeight = from ? from->Height() : Screen::Height();
    // The part of the rectangle that lies in the source and lands in this texture.
    int x = static_cast<int>(std::floor(source.x)), y = static_cast<int>(std::floor(source.y));
    // Each limit is in source coordinates. With source.x = -10, width 30, destX 0 and a texture 64
    // wide, x0 is max(-10, 0, -10) = 0 and x1 is at most min(20, 54) = 20. The 20 columns then
    // land at destX + (x0 - x) = 10, where they would have been without the cut.
    int x0 = std::max({x, 0, x - destX}), y0 = std::max({y, 0, y - destY});
    int x1 = std::min({x + static_cast<int>(source.width), sourceWidth, x - destX + _width});
    int y1 = std::min({y + static_cast<int>(source.height), sourceHeight, y - destY + _height});
    if (x1 <= x0 || y1 <= y0) return;
    int width = x1 - x0, height = y1 - y0;
    std::vector<std::uint8_t> read = module->ReadPixels(from, x0, y0, width, height);
    // The copy may cover just part of the texture, so a file's own pixels have to be in place
    // first; decoded later, they would replace what was copied.
    Resolve();
    _changed = true;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        std::size_t to = (static_cast<std::size_t>(destY + (y0 - y) + r) * static_cast<std::size_t>(_width) +
                          static_cast<std::size_t>(destX + (x0 - x))) * 4;
        std::memcpy(_pixels.data() + to, read.data() + static_cast<std::size_t>(r) * row, row);
    }
}

std::vector<std::uint8_t> Texture::EncodeToPng() const {
    std::vector<std::uint8_t> bytes;
    if (_width == 0 || _height == 0) return bytes;
    Resolve();
    // PNG rows run top to bottom: start at our last row and step backwards.
    int stride = _width * 4;
    // For a 2 x 3 image the stride is 8 and the last row begins at byte 16; the negative stride
    // then leads to bytes 8 and 0.
    const std::uint8_t* lastRow = _pixels.data() + static_cast<std::size_t>(_height - 1) * static_cast<std::size_t>(stride);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            auto* begin = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), begin, begin + size);
        },
        &bytes, _width, _height, 4, lastRow, -stride);
    return bytes;
}

// ---- Sprite

Sprite::Sprite(Ref<Texture> texture, PixelRect rect, Vector2 pivot, float pixelsPerUnit)
    : _texture(texture), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

// Fields are initialised in the order they are declared, and _owned comes before _texture, so
// _owned.get() already gives the texture. A pixelsPerUnit of 0 or less becomes 100, which keeps
// WorldSize from dividing by zero.
Sprite::Sprite(std::unique_ptr<Texture> ownedTexture, PixelRect rect, Vector2 pivot, float pixelsPerUnit)
    : _owned(std::move(ownedTexture)), _texture(_owned.get()), _rect(rect), _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

// ---- Loading by path

namespace {
const bool textureLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Texture), {".png"}, [](const std::filesystem::path& file, const std::string&) {
        return std::unique_ptr<Object>(Texture::FromPngFile(file.string()).release());
    });
    Resources::RegisterLoader(typeid(Sprite), {".png"}, [](const std::filesystem::path&, const std::string& path) {
        // The sprite shares the texture cached under the same path. This nested load lists the
        // texture before the sprite, so UnloadAll, which goes backwards, frees the sprite first.
        auto* texture = Resources::Load<Texture>(path);
        if (!texture) throw ContentError(path + ": the sprite's image could not be loaded");
        PixelRect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        return std::unique_ptr<Object>(new Sprite(Ref<Texture>(texture), rect, Vector2(0.5f, 0.5f)));
    });
    return true;
}();
}  // namespace

}  // namespace engine
