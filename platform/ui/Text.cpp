/*
 * Lays a string out as glyph quads in its rectangle and turns them into a screen-space piece for
 * the draw list. LaidOut is the way to the cached layout: it calls Shape only when the text, a
 * setting or the rectangle differs from what the cache was made from. Shape decodes the text,
 * breaks it into lines, aligns them and raises the version. Build stores that version in the
 * piece, and SourcesChanged compares the two to tell whether the piece is out of date.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text, "Text");

void Text::DescribeFields(FieldList<Text>& f) {
    Graphic::DescribeFields(f);
    f.Add("text", &Text::_text);
    f.Add("fontSize", &Text::_fontSize);
    f.Add("alignment", &Text::_alignment);
    f.Add("wrap", &Text::_wrap);
    f.Add("bold", &Text::_bold);
    f.Add("lineSpacing", &Text::_lineSpacing);
}

namespace {

// Decodes UTF-8; a malformed sequence reads as one U+FFFD.
void Decode(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char lead = s[i];
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a character.
        // 0xC3 0xA9 has length 2: the mask 0x7F >> 2 leaves 3, and 3 << 6 | 0x29 is U+00E9.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = s[i + static_cast<std::size_t>(k)];
            valid = valid && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : 0xFFFD);
        // After a bad sequence only its lead byte is skipped, so a valid character that starts at
        // the next byte is still read.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
}

// The enum counts row by row in threes, so the remainder is the column and the quotient the row:
// LowerCenter, 7, gives 0.5 across and 1 down. The enum's order must stay as it is.
float HorizontalFactor(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f; }
float VerticalFactor(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f; }

}  // namespace

// ---- Layout

const Text::Shaped& Text::LaidOut() const {
    if (_textSet) {
        _textSet = false;
        // Comparing here rather than in SetText lets a label be set many times between layouts at
        // the cost of one comparison.
        if (_text != _shaped.text) _shaped.stale = true;
    }
    RectTransform* rectTransform = GetRectTransform();
    Rect rect = rectTransform ? rectTransform->GetRect() : Rect{};
    if (_shaped.stale || _shaped.rectSize != rect.Size() || _shaped.rectMin != rect.Min()) Shape(rect);
    return _shaped;
}

void Text::Shape(const Rect& rect) const {
    Shaped& s = _shaped;
    s.stale = false;
    ++s.version;
    s.text = _text;
    s.rectSize = rect.Size();
    s.rectMin = rect.Min();
    s.quads.clear();

    const FontAtlas& font = FontAtlas::Get();
    // Font metrics are in units of the baked size; this scale brings them to canvas units. A
    // negative font size counts as 0.
    float scale = static_cast<float>(std::max(_fontSize, 0)) / font.BakedSize();
    float lineHeight = font.BakedLineHeight() * scale * _lineSpacing;
    Decode(_text, s.codepoints);
    std::size_t n = s.codepoints.size();
    s.advances.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.advances[i] = s.codepoints[i] == '\n' ? 0.0f : font.Find(s.codepoints[i], _bold).advance * scale;

    // Lines as [begin, end) ranges of code points, greedy: break after the last space
    // that keeps the line within the width.
    auto measure = [&](std::size_t begin, std::size_t end) {
        while (end > begin && s.codepoints[end - 1] == ' ') --end;  // trailing spaces take no room
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) width += s.advances[i];
        return width;
    };
    std::vector<Line>& lines = s.lines;
    lines.clear();
    std::size_t i = 0;
    do {
        std::size_t begin = i, breakAt = 0;
        float x = 0.0f;
        bool ended = false;
        while (i < n) {
            char32_t c = s.codepoints[i];
            if (c == '\n') {
                lines.push_back({begin, i, measure(begin, i)});
                ++i;
                ended = true;
                break;
            }
            // With a width of 50 and advances of 10, "ab cdef" overflows at 'e' and breaks after
            // the space, giving "ab" and "cdef". A word with no space before it on the line is cut
            // at the glyph that overflows. The test i > begin gives each line at least one glyph,
            // so the loop moves on even in a rectangle of no width.
            if (_wrap && c != ' ' && i > begin && x + s.advances[i] > rect.width) {
                std::size_t end = breakAt > begin ? breakAt : i;
                lines.push_back({begin, end, measure(begin, end)});
                i = end;
                while (i < n && s.codepoints[i] == ' ') ++i;  // a wrapped line starts at its word
                ended = true;
                break;
            }
            if (c == ' ') breakAt = i + 1;
            x += s.advances[i];
            ++i;
        }
        if (!ended) lines.push_back({begin, n, measure(begin, n)});
    } while (i < n);
    // The loop runs once even for empty text, and the line it adds is dropped here so that the
    // count is 0. A final line break opens one more, empty line: "a\n" has two.
    if (!n) lines.clear();
    else if (s.codepoints[n - 1] == '\n') lines.push_back({n, n, 0.0f});

    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // y points up, so the top edge is y + height, and the free height is shared out by the
    // alignment. A block of 40 centred in a rectangle from 0 to 100 starts at 70; one taller than
    // the rectangle sticks out equally at both ends.
    float top = rect.y + rect.height - (rect.height - blockHeight) * VerticalFactor(_alignment);
    float widest = 0.0f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        widest = std::max(widest, line.width);
        float pen = rect.x + (rect.width - line.width) * HorizontalFactor(_alignment);
        float lineTop = top - lineHeight * static_cast<float>(l);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            FontAtlas::Glyph glyph = font.Find(s.codepoints[k], _bold);
            if (glyph.visible) {
                s.quads.push_back({Vector2(pen + glyph.left * scale, lineTop + glyph.bottom * scale),
                                   Vector2(pen + glyph.right * scale, lineTop + glyph.top * scale), glyph.uvMin, glyph.uvMax});
            }
            // The pen moves on for invisible glyphs too, which is how spaces take up room without
            // a quad.
            pen += s.advances[k];
        }
    }
    s.lineCount = static_cast<int>(lines.size());
    s.size = Vector2(widest, blockHeight);
}

int Text::LineCount() const { return LaidOut().lineCount; }

Vector2 Text::TextSize() const { return LaidOut().size; }

// ---- Drawing

// A text set since it was drawn is laid out again if it differs (and then built again).
bool Text::SourcesChanged(const UiPiece& built) const {
    if (_textSet) LaidOut();
    // Versions start at 0 and Shape raises them, so a piece built from an earlier layout differs.
    return _shaped.version != built.source;
}

void Text::Build(UiPiece& piece, const Rect& rect, const Matrix4& toScreen, Color color) {
    const Shaped& shaped = LaidOut();
    const ScreenTransform2D place = ScreenTransform2D::Of(toScreen);
    // All four corners are needed, as under a rotation any of them may be the outermost.
    Vector2 a = place.Apply(rect.Min()), b = place.Apply(rect.Max());
    Vector2 c = place.Apply({rect.x, rect.y + rect.height}), d = place.Apply({rect.x + rect.width, rect.y});
    Rect screenRect = Rect::MinMax(glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d)));

    // Column 1 is where the matrix takes the local y axis, so its length is the vertical scale,
    // whatever the rotation. A font size of 40 at scale 2 is reported as 80.
    float screenScale = glm::length(Vector3(toScreen[1]));
    piece.Begin(UiDrawKind::Text, FontAtlas::Get().AtlasTexture(), screenRect, color);
    // The piece points at this string rather than copying it, and the draw list reads it in Add,
    // so this object must still exist then.
    piece.text = &_text;
    piece.source = shaped.version;
    piece.fontSize = static_cast<float>(_fontSize) * screenScale;
    int quadCount = static_cast<int>(shaped.quads.size());
    // A text without visible glyphs leaves a piece with its text and bounds but no vertices, which
    // the draw list still records as an item.
    if (quadCount == 0) return;
    piece.Reserve(quadCount * 2, quadCount * 4);
    for (const GlyphQuad& q : shaped.quads) {
        // Corners run bottom-left, top-left, top-right, bottom-right; the two triangles share the
        // diagonal from v0 to v2.
        int v0 = piece.AddVertex(place.Apply(q.min), q.uvMin);
        int v1 = piece.AddVertex(place.Apply({q.min.x, q.max.y}), {q.uvMin.x, q.uvMax.y});
        int v2 = piece.AddVertex(place.Apply(q.max), q.uvMax);
        int v3 = piece.AddVertex(place.Apply({q.max.x, q.min.y}), {q.uvMax.x, q.uvMin.y});
        piece.AddTriangle(v0, v1, v2);
        piece.AddTriangle(v0, v2, v3);
    }
}

}  // namespace engine
