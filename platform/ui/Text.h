#pragma once
// Text: a label in DejaVu Sans (or its bold face). `fontSize` is the height of a line in canvas units (a
// line spacing of 1 puts lines that far apart). With wrap on, lines break between words
// to fit the rectangle's width (a word longer than the width breaks where it must);
// with wrap off only line breaks in the text do. Text is never cut: lines beyond the
// rectangle are drawn anyway. The alignment places the block of lines in the rectangle.
//
// The glyphs are laid out once per change of text, size, face, alignment, wrap or rectangle
// and kept (the setters mark the change); a frame that changes none of them lays out
// nothing and allocates nothing. They are placed on the screen by the 2D part of the
// widget's transform, only when the widget is built again (Graphic).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

class Text : public Graphic {
public:
    static void DescribeFields(FieldList<Text>& f);

    const std::string& GetText() const { return _text; }
    // Setting the same text again lays out and builds nothing (labels set every frame):
    // the text is compared with the one laid out when it is next laid out or drawn.
    void SetText(std::string text) {
        _text = std::move(text);
        _textSet = true;
    }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { Change(_fontSize, size); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { Change(_alignment, alignment); }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { Change(_wrap, wrap); }
    // The bold face (titles, buttons); it covers printable ASCII.
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { Change(_bold, bold); }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { Change(_lineSpacing, spacing); }

    // The text as laid out in its rectangle now: the number of lines, and the width of
    // the widest line by the height of all lines, in canvas units.
    int LineCount() const;
    Vector2 TextSize() const;

protected:
    void Build(UiPiece& piece, const Rect& rect, const Matrix4& toScreen, Color color) override;
    bool SourcesChanged(const UiPiece& built) const override;

private:
    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        TextChanged();
    }
    void TextChanged() {
        _shaped.stale = true;
        MarkShapeChanged();
    }

    struct GlyphQuad {
        Vector2 min, max;      // in the rectangle's local space
        Vector2 uvMin, uvMax;
    };
    struct Line {
        std::size_t begin, end;  // code points
        float width;
    };
    struct Shaped {
        std::uint64_t version = 0;   // grows with each layout
        std::string text;            // the text laid out
        Vector2 rectSize{-1.0f};
        Vector2 rectMin{0.0f};
        std::vector<GlyphQuad> quads;
        std::vector<char32_t> codepoints;
        std::vector<float> advances;
        std::vector<Line> lines;
        int lineCount = 0;
        Vector2 size{0.0f};
        bool stale = true;  // a setter changed what the glyphs are laid out from
    };
    const Shaped& LaidOut() const;
    void Shape(const Rect& rect) const;

    std::string _text;
    int _fontSize = 40;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    bool _bold = false;
    mutable bool _textSet = false;  // since the last layout; perhaps to the same text
    float _lineSpacing = 1.0f;
    mutable Shaped _shaped;  // the layout cache
};

}  // namespace engine
