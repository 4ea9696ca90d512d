#include "platform/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Errors.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"

namespace engine {

Texture::Texture(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0) {}

std::unique_ptr<Texture> Texture::FromPngBytes(const std::vector<std::uint8_t>& bytes, const std::string& source) {
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // our rows run bottom to top
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) throw ContentError(source + ": not a readable image (" + stbi_failure_reason() + ")");
    auto texture = std::make_unique<Texture>(width, height);
    texture->SetMipMaps(true);
    std::copy(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, texture->_pixels.begin());
    stbi_image_free(data);
    return texture;
}

std::unique_ptr<Texture> Texture::FromPngFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": cannot be read");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromPngBytes(bytes, file);
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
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
    int x0 = std::max({x, 0, x - destX}), y0 = std::max({y, 0, y - destY});
    int x1 = std::min({x + static_cast<int>(source.width), sourceWidth, x - destX + _width});
    int y1 = std::min({y + static_cast<int>(source.height), sourceHeight, y - destY + _height});
    if (x1 <= x0 || y1 <= y0) return;
    int width = x1 - x0, height = y1 - y0;
    std::vector<std::uint8_t> read = module->ReadPixels(from, x0, y0, width, height);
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
    // PNG rows run top to bottom: start at our last row and step backwards.
    int stride = _width * 4;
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
        auto* texture = Resources::Load<Texture>(path);
        if (!texture) throw ContentError(path + ": the sprite's image could not be loaded");
        PixelRect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        return std::unique_ptr<Object>(new Sprite(Ref<Texture>(texture), rect, Vector2(0.5f, 0.5f)));
    });
    return true;
}();
}  // namespace

}  // namespace engine
