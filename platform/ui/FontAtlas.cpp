#include "platform/ui/FontAtlas.h"

#include <imgui.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

constexpr float WidgetFontSize = 128.0f;
const char* const SystemFonts = "/usr/share/fonts/truetype/dejavu/";

std::filesystem::path FindFontFile(const char* name) {
    std::error_code error;
    std::filesystem::path shipped = Resources::ContentFolder() / "fonts" / name;
    if (std::filesystem::exists(shipped, error)) return shipped;
    std::filesystem::path system = std::filesystem::path(SystemFonts) / name;
    if (std::filesystem::exists(system, error)) return system;
    return {};
}

// The bold face is for titles and buttons: printable ASCII keeps the atlas small.
const ImWchar* BoldGlyphRanges() {
    static const ImWchar ranges[] = {0x0020, 0x007E, 0};
    return ranges;
}

// Latin-1, and the few symbols that the game's texts use: dashes and quotation marks,
// the ellipsis, arrows, a check mark and a star.
const ImWchar* WidgetGlyphRanges() {
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2018, 0x201D, 0x2026, 0x2026,
                                     0x2190, 0x2193, 0x2605, 0x2605, 0x2713, 0x2713, 0};
    return ranges;
}

}  // namespace

FontAtlas& FontAtlas::Get() {
    static FontAtlas atlas;
    return atlas;
}

FontAtlas::FontAtlas() : _atlas(std::make_unique<ImFontAtlas>()) {
    _source = FindFontFile("DejaVuSans.ttf");
    const std::filesystem::path boldSource = FindFontFile("DejaVuSans-Bold.ttf");
    _atlas->TexDesiredWidth = 2048;
    // Large glyphs are drawn scaled down far more often than up, so oversampling buys
    // nothing but atlas space.
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    if (!_source.empty()) {
        _widgetFont = _atlas->AddFontFromFileTTF(_source.c_str(), WidgetFontSize, &config, WidgetGlyphRanges());
        ImFontConfig small;
        small.OversampleH = 2;
        _overlayFont = _atlas->AddFontFromFileTTF(_source.c_str(), OverlayFontSize, &small, _atlas->GetGlyphRangesDefault());
        if (!boldSource.empty())
            _boldFont = _atlas->AddFontFromFileTTF(boldSource.c_str(), WidgetFontSize, &config, BoldGlyphRanges());
    }
    if (!_widgetFont || !_overlayFont) {
        Log::Error("The UI font DejaVuSans.ttf was not found (install fonts-dejavu-core); texts use a small fallback font.");
        _atlas->Clear();
        _widgetFont = _overlayFont = _atlas->AddFontDefault();
        _boldFont = nullptr;
        _source.clear();
    }

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    _atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    _texture = std::make_unique<Texture>(width, height);
    _texture->SetName("UI font atlas");
    _texture->SetWrap(TextureWrap::Clamp);
    // ImGui stores the top row first; engine textures the bottom row first.
    auto& target = _texture->Pixels();
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(target.data() + row * static_cast<std::size_t>(height - 1 - y), pixels + row * static_cast<std::size_t>(y), row);
    _texture->Apply();
    _atlas->SetTexID(_texture.get());
    _whitePixel = Vector2(_atlas->TexUvWhitePixel.x, 1.0f - _atlas->TexUvWhitePixel.y);

    // A missing bold face draws bold text in the regular one.
    ImFont* bold = _boldFont ? _boldFont : _widgetFont;
    for (char32_t c = 0; c < 128; ++c) {
        const auto code = static_cast<ImWchar>(c < 32 ? '?' : c);
        _ascii[c] = Convert(_widgetFont->FindGlyph(code));
        _boldAscii[c] = Convert(bold->FindGlyph(code));
    }
}

FontAtlas::~FontAtlas() = default;

float FontAtlas::BakedSize() const { return _widgetFont->FontSize; }

float FontAtlas::BakedLineHeight() const { return _widgetFont->FontSize; }

FontAtlas::Glyph FontAtlas::Convert(const void* imguiGlyph) const {
    const auto* glyph = static_cast<const ImFontGlyph*>(imguiGlyph);
    Glyph converted;
    if (!glyph) return converted;
    converted.left = glyph->X0;
    converted.right = glyph->X1;
    converted.top = -glyph->Y0;
    converted.bottom = -glyph->Y1;
    converted.uvMin = Vector2(glyph->U0, 1.0f - glyph->V1);
    converted.uvMax = Vector2(glyph->U1, 1.0f - glyph->V0);
    converted.advance = glyph->AdvanceX;
    converted.visible = glyph->Visible != 0;
    return converted;
}

FontAtlas::Glyph FontAtlas::Find(char32_t codepoint, bool bold) const {
    if (codepoint < 128) return bold ? _boldAscii[codepoint] : _ascii[codepoint];
    ImWchar c = codepoint <= IM_UNICODE_CODEPOINT_MAX ? static_cast<ImWchar>(codepoint) : static_cast<ImWchar>('?');
    return Convert(_widgetFont->FindGlyph(c));
}

}  // namespace engine
