#pragma once
// FontAtlas: the UI's font, DejaVu Sans, rasterised once per process into one texture
// through Dear ImGui's font atlas: widget text (sharp on a 1080 x 1920 screen) in a
// regular face and a larger bold face for printable ASCII (titles, buttons, the score),
// and a small size for the debug overlay. The font file is content/fonts/
// DejaVuSans.ttf, else the system's copy from fonts-dejavu-core; without either the
// atlas falls back to ImGui's built-in font and logs an error.
//
// The texture follows the engine's convention (rows bottom to top, v = 0 at the bottom),
// so glyph and white-pixel UVs below are in that convention too.
//
// Rasterising the glyphs takes a while (tens of milliseconds), so the program has it
// done on a background thread (Prepare) while it opens its window; the first Get waits
// for what is left of it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

class Texture;

class FontAtlas {
public:
    struct Glyph {
        // Quad relative to the pen at the top of the line, y up, at the baked size.
        float left = 0, top = 0, right = 0, bottom = 0;
        Vector2 uvMin{0.0f}, uvMax{0.0f};  // uvMin at (left, bottom), uvMax at (right, top)
        float advance = 0;
        bool visible = false;
    };

    // Starts building the process's atlas on a background thread (once; later calls do
    // nothing). Needs the content folder set. Frame thread only, like Get.
    static void Prepare();
    // The process's atlas, built on first use (or finished, after Prepare).
    static FontAtlas& Get();
    ~FontAtlas();

    Texture& AtlasTexture() const { return *_texture; }
    // The pixel size that glyphs are measured at (both faces'), and the line height at it.
    float BakedSize() const;
    float BakedLineHeight() const;
    // The glyph of a code point; the fallback '?' for code points the atlas lacks. Bold
    // covers printable ASCII; other code points come from the regular face.
    Glyph Find(char32_t codepoint, bool bold = false) const;
    Vector2 WhitePixelUv() const { return _whitePixel; }
    const std::filesystem::path& SourceFile() const { return _source; }

    // For ImGui contexts (the debug overlay): the shared atlas and its two fonts.
    ImFontAtlas& ImGuiAtlas() const { return *_atlas; }
    ImFont* WidgetFont() const { return _widgetFont; }
    ImFont* OverlayFont() const { return _overlayFont; }
    static constexpr float OverlayFontSize = 32.0f;

    // What the background build hands over; engine-internal.
    struct Baked;

private:
    explicit FontAtlas(Baked baked);
    Glyph Convert(const void* imguiGlyph, float scale) const;

    std::unique_ptr<ImFontAtlas> _atlas;
    ImFont* _widgetFont = nullptr;
    ImFont* _overlayFont = nullptr;
    ImFont* _boldFont = nullptr;
    std::unique_ptr<Texture> _texture;
    Vector2 _whitePixel{0.0f};
    float _bakedSize = 0.0f;
    float _regularScale = 1.0f;  // from the regular face's baked size to _bakedSize
    std::filesystem::path _source;
    Glyph _ascii[128];
    Glyph _boldAscii[128];
};

}  // namespace engine
