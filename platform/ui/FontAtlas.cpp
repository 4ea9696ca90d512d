#include "platform/ui/FontAtlas.h"

#include <imgui.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/core/BackgroundJob.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// Bold texts run up to the score's 320 canvas units (160 pixels on a 960-pixel-tall
// window); regular ones stay under 60 units, 65 pixels even on a 4K screen. A smaller
// regular face keeps the atlas, its upload and its memory small, and shrinks less when drawn.
constexpr float BoldFontSize = 128.0f;
constexpr float RegularFontSize = 80.0f;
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

// ImGui writes into what it allocates without a check: memory that runs out is thrown as
// std::bad_alloc instead, like any other allocation of the program.
void* AllocateOrThrow(std::size_t size, void*) {
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
void Free(void* memory, void*) { std::free(memory); }
[[maybe_unused]] const bool allocatorSet = (ImGui::SetAllocatorFunctions(AllocateOrThrow, Free), true);

// A font file added to the atlas, or null when it cannot be read. Read here rather than by
// ImGui, which stops the program on a file it cannot load (memory that ran out, say).
ImFont* AddFontFile(ImFontAtlas& atlas, const std::filesystem::path& file, float size, const ImFontConfig* config,
                    const ImWchar* ranges) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MediaFileLimit);
    if (!bytes || bytes->empty()) return nullptr;
    void* owned = IM_ALLOC(bytes->size());  // the atlas frees it
    if (!owned) throw std::bad_alloc();
    std::memcpy(owned, bytes->data(), bytes->size());
    return atlas.AddFontFromMemoryTTF(owned, static_cast<int>(bytes->size()), size, config, ranges);
}

}  // namespace

// What the background thread makes: the ImGui atlas with its fonts and its pixels, rows
// bottom to top. The texture, an engine object, is made from it on the frame thread.
struct FontAtlas::Baked {
    std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
    ImFont* widgetFont = nullptr;
    ImFont* overlayFont = nullptr;
    ImFont* boldFont = nullptr;
    std::filesystem::path source, boldSource;  // found by the thread that asked for the atlas
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    void Bake() {
        atlas->TexDesiredWidth = 2048;
        atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // only the rows the glyphs fill
        // Large glyphs are drawn scaled down far more often than up, so oversampling buys
        // nothing but atlas space.
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        if (!source.empty()) {
            widgetFont = AddFontFile(*atlas, source, RegularFontSize, &config, WidgetGlyphRanges());
            ImFontConfig small;
            small.OversampleH = 2;
            overlayFont = AddFontFile(*atlas, source, OverlayFontSize, &small, atlas->GetGlyphRangesDefault());
            if (!boldSource.empty())
                boldFont = AddFontFile(*atlas, boldSource, BoldFontSize, &config, BoldGlyphRanges());
        }
        if (!widgetFont || !overlayFont) {
            atlas->Clear();
            widgetFont = overlayFont = atlas->AddFontDefault();
            boldFont = nullptr;
            source.clear();
        }
        unsigned char* rgba = nullptr;
        atlas->GetTexDataAsRGBA32(&rgba, &width, &height);
        // ImGui stores the top row first; engine textures the bottom row first.
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        pixels.resize(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + row * static_cast<std::size_t>(height - 1 - y), rgba + row * static_cast<std::size_t>(y), row);
        atlas->ClearTexData();  // ImGui's own copies (alpha and colour): the texture has it now
        atlas->ClearInputData();  // the font files, 2 MB: the glyphs are baked
    }
};

namespace {

struct Building {
    std::shared_ptr<BackgroundJob> job;
    std::shared_ptr<FontAtlas::Baked> baked;
    FontAtlas* atlas = nullptr;
};

Building& TheBuilding() {
    static Building building;
    return building;
}

}  // namespace

void FontAtlas::Prepare() {
    Building& building = TheBuilding();
    if (building.job) return;
    building.baked = std::make_shared<Baked>();
    Baked* baked = building.baked.get();
    // Here, not on the job's thread: the content folder is the frame thread's to change.
    baked->source = FindFontFile("DejaVuSans.ttf");
    baked->boldSource = FindFontFile("DejaVuSans-Bold.ttf");
    building.job = std::make_shared<BackgroundJob>([baked] { baked->Bake(); }, BackgroundJob::Memory::LeavesFreedMemory);
    BackgroundJob::Start(building.job);
}

FontAtlas& FontAtlas::Get() {
    Building& building = TheBuilding();
    if (building.atlas) return *building.atlas;
    Prepare();
    building.job->Finish();
    static FontAtlas atlas(std::move(*building.baked));
    building.baked.reset();
    building.atlas = &atlas;
    return atlas;
}

FontAtlas::FontAtlas(Baked baked)
    : _atlas(std::move(baked.atlas)), _widgetFont(baked.widgetFont), _overlayFont(baked.overlayFont),
      _boldFont(baked.boldFont), _source(std::move(baked.source)) {
    if (_source.empty())
        Log::Error("The UI font DejaVuSans.ttf was not found (install fonts-dejavu-core); texts use a small fallback font.");
    _texture = std::make_unique<Texture>(baked.width, baked.height, std::move(baked.pixels));
    _texture->SetName("UI font atlas");
    _texture->SetWrap(TextureWrap::Clamp);
    _atlas->SetTexID(_texture.get());
    _whitePixel = Vector2(_atlas->TexUvWhitePixel.x, 1.0f - _atlas->TexUvWhitePixel.y);
    _texture->SetSolidWhiteUv(_whitePixel);

    // Glyphs are measured at one size whatever size a face was baked at: the regular
    // face's are scaled up to the bold face's. A missing bold face draws bold text in the
    // regular one.
    _bakedSize = _source.empty() ? _widgetFont->FontSize : BoldFontSize;
    _regularScale = _bakedSize / _widgetFont->FontSize;
    ImFont* bold = _boldFont ? _boldFont : _widgetFont;
    const float boldScale = _bakedSize / bold->FontSize;
    for (char32_t c = 0; c < 128; ++c) {
        const auto code = static_cast<ImWchar>(c < 32 ? '?' : c);
        _ascii[c] = Convert(_widgetFont->FindGlyph(code), _regularScale);
        _boldAscii[c] = Convert(bold->FindGlyph(code), boldScale);
    }
}

FontAtlas::~FontAtlas() = default;

float FontAtlas::BakedSize() const { return _bakedSize; }

float FontAtlas::BakedLineHeight() const { return _bakedSize; }

FontAtlas::Glyph FontAtlas::Convert(const void* imguiGlyph, float scale) const {
    const auto* glyph = static_cast<const ImFontGlyph*>(imguiGlyph);
    Glyph converted;
    if (!glyph) return converted;
    converted.left = glyph->X0 * scale;
    converted.right = glyph->X1 * scale;
    converted.top = -glyph->Y0 * scale;
    converted.bottom = -glyph->Y1 * scale;
    converted.uvMin = Vector2(glyph->U0, 1.0f - glyph->V1);
    converted.uvMax = Vector2(glyph->U1, 1.0f - glyph->V0);
    converted.advance = glyph->AdvanceX * scale;
    converted.visible = glyph->Visible != 0;
    return converted;
}

FontAtlas::Glyph FontAtlas::Find(char32_t codepoint, bool bold) const {
    if (codepoint < 128) return bold ? _boldAscii[codepoint] : _ascii[codepoint];
    ImWchar c = codepoint <= IM_UNICODE_CODEPOINT_MAX ? static_cast<ImWchar>(codepoint) : static_cast<ImWchar>('?');
    return Convert(_widgetFont->FindGlyph(c), _regularScale);
}

}  // namespace engine
