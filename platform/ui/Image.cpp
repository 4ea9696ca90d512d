/*
 * Turns an image's settings into textured triangles in screen pixels. Build first finds the
 * outline to draw in the widget's own space, then the texture with its coordinate range, then the
 * bounds on screen. From there it takes one of three ways: a plain image spanning the safe area is
 * widened to the screen's edges, a sliced one with a texture becomes a grid of nine quads, and
 * anything else is a fan of triangles around the outline's first point. SourcesChanged compares
 * the texture a piece was built from with the one that would be drawn now.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SafeArea.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image, "Image");

// The base's fields are added by an explicit call, since this function hides the one in Graphic;
// without it the colour and raycastTarget would not be described.
void Image::DescribeFields(FieldList<Image>& f) {
    Graphic::DescribeFields(f);
    f.Add("sprite", &Image::_sprite);
    f.Add("imageType", &Image::_type);  // "type" names the component in scene files
    f.Add("fillMethod", &Image::_fillMethod);
    f.Add("fillOrigin", &Image::_fillOrigin);
    f.Add("fillAmount", &Image::_fillAmount);
    f.Add("fillClockwise", &Image::_fillClockwise);
    f.Add("border", &Image::_border);
    f.Add("borderScale", &Image::_borderScale);
}

// ---- Fill outlines

namespace {

// Where the ray from `centre` at `degrees` leaves the rectangle.
Vector2 RayExit(const Rect& rect, Vector2 centre, float degrees) {
    float radians = degrees * math::Deg2Rad;
    Vector2 direction(std::cos(radians), std::sin(radians));
    // The smallest distance to an edge the ray heads for is the exit. Components below 1e-6 count
    // as zero because the cosine of 90 degrees comes out as a tiny non-zero number: from a centre
    // on the left edge it could give a distance of 0 and end the ray where it starts.
    float t = std::numeric_limits<float>::max();
    if (direction.x > 1e-6f) t = std::min(t, (rect.x + rect.width - centre.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, (rect.x - centre.x) / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (rect.y + rect.height - centre.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, (rect.y - centre.y) / direction.y);
    Vector2 exit = centre + direction * t;
    // Keep points that should lie on an edge exactly on it.
    return glm::clamp(exit, rect.Min(), rect.Max());
}

// Writes the centre, the point where the sweep starts, the corners it passes and the point where
// it ends: at most 1 + 1 + 4 + 1 = 7 points, which fits the array. Angles are in degrees,
// counter-clockwise from the x axis. The fan holds for sweeps beyond a half turn too, since each
// outline point is in plain view of the centre.
int RadialOutline(const Rect& rect, Vector2 centre, float startDegrees, float sweepDegrees, bool clockwise,
                  std::array<Vector2, 8>& points) {
    float direction = clockwise ? -1.0f : 1.0f;
    int count = 0;
    points[count++] = centre;
    points[count++] = RayExit(rect, centre, startDegrees);
    // Corners strictly inside the sweep, in the order the sweep meets them.
    std::array<std::pair<float, Vector2>, 4> corners;
    int cornerCount = 0;
    for (Vector2 corner : {rect.Min(), Vector2(rect.x, rect.y + rect.height), rect.Max(), Vector2(rect.x + rect.width, rect.y)}) {
        Vector2 offset = corner - centre;
        // A centre that is itself a corner, as in Radial90, has no direction to that corner.
        if (glm::length(offset) < 1e-4f) continue;
        float angle = std::atan2(offset.y, offset.x) * math::Rad2Deg;
        // How far the sweep has turned when it meets the corner. In a square filled clockwise from
        // the bottom-left, start is 90 and the top-right corner lies at 45, so along is -1 * (45 -
        // 90) = 45 and the corner counts once the sweep passes 45 degrees. Corners at either end
        // are left out, as the exit points already lie there.
        float along = math::Repeat(direction * (angle - startDegrees), 360.0f);
        if (along > 1e-3f && along < sweepDegrees - 1e-3f) corners[static_cast<std::size_t>(cornerCount++)] = {along, corner};
    }
    // The corners come in a fixed order, not the sweep's. Clockwise from the top of a square they
    // are met at 225, 315, 45 and 135 degrees and have to be reordered, or the fan would cross
    // itself.
    for (int i = 1; i < cornerCount; ++i)  // at most four: a plain insertion sort
        for (int k = i; k > 0 && corners[static_cast<std::size_t>(k)].first < corners[static_cast<std::size_t>(k - 1)].first; --k)
            std::swap(corners[static_cast<std::size_t>(k)], corners[static_cast<std::size_t>(k - 1)]);
    for (int i = 0; i < cornerCount; ++i) points[static_cast<std::size_t>(count++)] = corners[static_cast<std::size_t>(i)].second;
    points[static_cast<std::size_t>(count++)] = RayExit(rect, centre, startDegrees + direction * sweepDegrees);
    return count;
}

}  // namespace

int Image::FillOutline(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise,
                       std::array<Vector2, 8>& points) {
    // Clamped here as well as in SetFillAmount, since callers can pass their own amount and the
    // field can be set through its description.
    amount = math::Clamp01(amount);
    if (amount <= 0.0f) return 0;
    Vector2 min = rect.Min(), max = rect.Max();
    // Same corner order as the full rectangle in Build: bottom-left, top-left, top-right,
    // bottom-right.
    auto quad = [&](Vector2 a, Vector2 b) {
        points[0] = a;
        points[1] = Vector2(a.x, b.y);
        points[2] = b;
        points[3] = Vector2(b.x, a.y);
        return 4;
    };
    switch (method) {
        case FillMethod::Horizontal: {
            float width = rect.width * amount;
            // With x from 0 to 200 and amount 0.25, origin 1 draws 150 to 200; other origins draw
            // 0 to 50.
            return origin == 1 ? quad({max.x - width, min.y}, max) : quad(min, {min.x + width, max.y});
        }
        case FillMethod::Vertical: {
            float height = rect.height * amount;
            return origin == 1 ? quad({min.x, max.y - height}, max) : quad(min, {max.x, min.y + height});
        }
        case FillMethod::Radial90: {
            // Corners bottom-left, top-left, top-right, bottom-right; a clockwise quarter
            // starts on the edge that leaves the corner counter-clockwise.
            const Vector2 centres[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
            // Wraps an origin into 0..3, negative ones included: 5 becomes 1 and -1 becomes 3.
            int o = ((origin % 4) + 4) % 4;
            float start = 90.0f - 90.0f * static_cast<float>(o);
            // The counter-clockwise quarter starts at the other edge of the same corner, so both
            // directions cover the same quarter when full: 90 down to 0 or 0 up to 90 at the
            // bottom-left.
            if (!clockwise) start -= 90.0f;
            return RadialOutline(rect, centres[o], start, 90.0f * amount, clockwise, points);
        }
        case FillMethod::Radial180: {
            Vector2 c = rect.Center();
            const Vector2 centres[4] = {{c.x, min.y}, {min.x, c.y}, {c.x, max.y}, {max.x, c.y}};
            int o = ((origin % 4) + 4) % 4;
            // From the bottom edge a clockwise half turn runs from 180 over the top to 0; the
            // other way starts at 0.
            float start = 180.0f - 90.0f * static_cast<float>(o);
            if (!clockwise) start -= 180.0f;
            return RadialOutline(rect, centres[o], start, 180.0f * amount, clockwise, points);
        }
        case FillMethod::Radial360: {
            int o = ((origin % 4) + 4) % 4;
            // A full turn starts at the same angle in both directions, so the flag shifts nothing
            // here.
            float start = -90.0f + 90.0f * static_cast<float>(o);
            return RadialOutline(rect, rect.Center(), start, 360.0f * amount, clockwise, points);
        }
    }
    return 0;
}

// ---- Drawing

// The sprite's texture; the font's, whose white pixel a plain rectangle samples, without one.
const Texture& Image::DrawnTexture() const {
    // Must choose as Build does: if the two differed, SourcesChanged would report a change each
    // time it was asked.
    const Sprite* sprite = _sprite.Get();
    const Texture* texture = sprite ? sprite->GetTexture() : nullptr;
    return texture ? *texture : FontAtlas::Get().AtlasTexture();
}

// A sprite that was destroyed, or whose texture was, draws as a plain rectangle: a change
// to draw. (Another sprite is one by SetSprite.)
bool Image::SourcesChanged(const UiPiece& built) const { return &DrawnTexture() != built.texture; }

void Image::Build(UiPiece& piece, const Rect& rect, const Matrix4& toScreen, Color color) {
    std::array<Vector2, 8> outline;
    int count = 0;
    if (_type == ImageType::Filled) {
        count = FillOutline(rect, _fillMethod, _fillOrigin, _fillAmount, _fillClockwise, outline);
    } else {
        outline = {rect.Min(), Vector2(rect.x, rect.y + rect.height), rect.Max(), Vector2(rect.x + rect.width, rect.y)};
        count = 4;
    }

    Sprite* sprite = _sprite.Get();
    Texture* spriteTexture = sprite ? sprite->GetTexture() : nullptr;
    const Texture& texture = spriteTexture ? *spriteTexture : FontAtlas::Get().AtlasTexture();
    // Both ends of the range are the one white pixel, so without a sprite texture each vertex
    // samples the same point and only the colour shows.
    Vector2 uvMin = FontAtlas::Get().WhitePixelUv(), uvMax = uvMin;
    if (spriteTexture) {
        Vector2 textureSize(static_cast<float>(spriteTexture->Width()), static_cast<float>(spriteTexture->Height()));
        const PixelRect& area = sprite->Rect();
        // A sprite at x 64, 64 wide, in a texture 256 wide spans 0.25 to 0.5.
        uvMin = Vector2(area.x, area.y) / textureSize;
        uvMax = Vector2(area.x + area.width, area.y + area.height) / textureSize;
    }

    const ScreenTransform2D place = ScreenTransform2D::Of(toScreen);
    // All four corners are taken, since a turned or mirrored widget may have its screen extremes
    // at any of them. The bounds are those of the whole rectangle, even for a partial fill.
    Vector2 screenMin = place.Apply(rect.Min()), screenMax = screenMin;
    for (Vector2 corner : {Vector2(rect.x, rect.y + rect.height), rect.Max(), Vector2(rect.x + rect.width, rect.y)}) {
        screenMin = glm::min(screenMin, place.Apply(corner));
        screenMax = glm::max(screenMax, place.Apply(corner));
    }

    // A plain image as wide (or as tall) as the safe area is a backdrop (a screen's dimming,
    // the loading screen, the veil behind the in-run numbers): it goes on under the notch and
    // the corners, to the screen's side edges and past each safe edge it reaches.
    if (_type == ImageType::Simple && count == 4) {
        const Rect area = SafeArea::Area();
        const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        const float slack = 0.5f;
        auto near = [slack](float a, float b) { return std::abs(a - b) < slack; };
        // Nothing is widened when the safe area fills the screen.
        const bool inset = area.x > 0.0f || area.y > 0.0f || area.width < screen.x || area.height < screen.y;
        const bool wide = near(screenMin.x, area.x) && near(screenMax.x, area.Max().x);
        const bool tall = near(screenMin.y, area.y) && near(screenMax.y, area.Max().y);
        if (inset && (wide || tall)) {
            Vector2 drawMin = screenMin, drawMax = screenMax;
            // On a 2400 x 1080 screen with a safe area from x 100 to 2300, an image over 100 to
            // 2300 is drawn over 0 to 2400. Its top and bottom move only if they lie within half a
            // pixel of the safe area's own.
            if (wide) {
                drawMin.x = 0.0f;
                drawMax.x = screen.x;
                if (near(screenMin.y, area.y)) drawMin.y = 0.0f;
                if (near(screenMax.y, area.Max().y)) drawMax.y = screen.y;
            }
            if (tall) {
                drawMin.y = 0.0f;
                drawMax.y = screen.y;
                if (near(screenMin.x, area.x)) drawMin.x = 0.0f;
                if (near(screenMax.x, area.Max().x)) drawMax.x = screen.x;
            }
            piece.Begin(UiDrawKind::Image, texture, Rect::MinMax(drawMin, drawMax), color);
            piece.Reserve(2, 4);
            // These corners are screen pixels already and must not go through place again.
            piece.AddVertex(drawMin, uvMin);
            piece.AddVertex(Vector2(drawMin.x, drawMax.y), Vector2(uvMin.x, uvMax.y));
            piece.AddVertex(drawMax, uvMax);
            piece.AddVertex(Vector2(drawMax.x, drawMin.y), Vector2(uvMax.x, uvMin.y));
            piece.AddTriangle(0, 1, 2);
            piece.AddTriangle(0, 2, 3);
            return;
        }
    }

    piece.Begin(UiDrawKind::Image, texture, Rect::MinMax(screenMin, screenMax), color);
    // A sliced image without a texture falls through to the fan, where its four corners make a
    // plain rectangle.
    if (_type == ImageType::Sliced && spriteTexture) {
        BuildSliced(piece, rect, uvMin, uvMax, place);
    } else if (count >= 3) {
        piece.Reserve(count - 2, count);
        Vector2 size = rect.Size();
        for (int i = 0; i < count; ++i) {
            Vector2 p = outline[static_cast<std::size_t>(i)];
            // The point's place in the rectangle as a fraction, which picks the same place in the
            // sprite: x 150 of 200 is 0.75, so a range of 0.25 to 0.5 gives 0.4375. A rectangle
            // without width or height uses 0 instead of dividing by it.
            Vector2 f((size.x != 0.0f ? (p.x - rect.x) / size.x : 0.0f), (size.y != 0.0f ? (p.y - rect.y) / size.y : 0.0f));
            piece.AddVertex(place.Apply(p), uvMin + (uvMax - uvMin) * f);
        }
        for (int i = 1; i + 1 < count; ++i) piece.AddTriangle(0, i, i + 1);
    }
}

// ---- Sliced images

namespace {

// The three spans of one axis of a sliced image: where its edges end in the rectangle
// (lo, hi) and in the texture (uvLo, uvHi). Borders too wide for the span shrink to fit.
struct SliceAxis {
    float start, lo, hi, end;
    float uvStart, uvLo, uvHi, uvEnd;
};

// Borders are in sprite pixels, and scale turns them into rectangle units. Borders of 80 and 40 at
// scale 1 in a length of 100 shrink by 100 / 120 to about 66.7 and 33.3, leaving no middle. The
// texture side keeps the full borders, so shrunken corners are squeezed, not cut.
SliceAxis Slice(float start, float length, float borderLow, float borderHigh, float scale, float uvStart, float uvEnd,
                float spritePixels) {
    float low = std::max(borderLow, 0.0f) * scale, high = std::max(borderHigh, 0.0f) * scale;
    if (low + high > length && low + high > 0.0f) {
        float fit = length / (low + high);
        low *= fit;
        high *= fit;
    }
    // For a 64-pixel sprite spanning 0.25 to 0.5, a low border of 16 pixels ends at 0.25 + 16 *
    // 0.25 / 64 = 0.3125.
    float uvPerPixel = spritePixels > 0.0f ? (uvEnd - uvStart) / spritePixels : 0.0f;
    return {start,
            start + low,
            start + length - high,
            start + length,
            uvStart,
            uvStart + std::max(borderLow, 0.0f) * uvPerPixel,
            uvEnd - std::max(borderHigh, 0.0f) * uvPerPixel,
            uvEnd};
}

}  // namespace

// Needs a live sprite and a piece already begun; Build sees to both before calling.
void Image::BuildSliced(UiPiece& piece, const Rect& rect, Vector2 uvMin, Vector2 uvMax, const ScreenTransform2D& place) const {
    const PixelRect& area = _sprite->Rect();
    SliceAxis x = Slice(rect.x, rect.width, _border.x, _border.z, _borderScale, uvMin.x, uvMax.x, area.width);
    SliceAxis y = Slice(rect.y, rect.height, _border.y, _border.w, _borderScale, uvMin.y, uvMax.y, area.height);
    const float xs[4] = {x.start, x.lo, x.hi, x.end}, us[4] = {x.uvStart, x.uvLo, x.uvHi, x.uvEnd};
    const float ys[4] = {y.start, y.lo, y.hi, y.end}, vs[4] = {y.uvStart, y.uvLo, y.uvHi, y.uvEnd};
    // A 4 x 4 grid of corners makes the nine quads.
    piece.Reserve(18, 16);
    // Added row by row, so the corner at row and column has index row * 4 + column, which the
    // triangles below rely on.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            piece.AddVertex(place.Apply(Vector2(xs[column], ys[row])), Vector2(us[column], vs[row]));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // The quad's lowest corner in both axes; a + 1 is the next column and a + 4 the next
            // row. Row 1, column 2 uses 6, 7, 11 and 10. A zero border still adds its quads, with
            // no area, so the counts reserved above hold.
            int a = row * 4 + column;
            piece.AddTriangle(a, a + 1, a + 5);
            piece.AddTriangle(a, a + 5, a + 4);
        }
}

}  // namespace engine
