#pragma once
// Image: a sprite stretched over the widget's rectangle, tinted by its colour; without
// a sprite, a plain rectangle of its colour. A Filled image draws only part of itself,
// `fillAmount` (0..1) of it:
//
//   Horizontal   from the left (origin 0) or the right (1)
//   Vertical     from the bottom (0) or the top (1)
//   Radial90     a quarter turn about a corner: bottom-left 0, top-left 1, top-right 2, bottom-right 3
//   Radial180    a half turn about an edge's middle: bottom 0, left 1, top 2, right 3
//   Radial360    a full turn about the centre, starting at the bottom 0, right 1, top 2, left 3
//
// Radial fills turn clockwise unless fillClockwise is off. The texture coordinates of the
// drawn part are those of the same part of the sprite, so a fill cuts the picture
// instead of squeezing it.
//
// A Sliced image keeps the sprite's corners at their size and stretches only its middle:
// `border` (left, bottom, right, top) is the width of each edge in sprite pixels, drawn
// at `borderScale` canvas units per pixel; a rectangle too small for both borders of an
// axis shrinks them to fit. Buttons and panels of any shape keep round corners this way.

#include <array>

#include "platform/core/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    static void DescribeFields(FieldList<Image>& f);

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Ref<Sprite> sprite) {
        _sprite = sprite;
        MarkShapeChanged();
    }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { Change(_type, type); }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { Change(_fillMethod, method); }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { Change(_fillOrigin, origin); }
    // Kept within [0, 1].
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { Change(_fillAmount, math::Clamp01(amount)); }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { Change(_fillClockwise, clockwise); }
    // Sliced images: the edges in sprite pixels (left, bottom, right, top) and their scale.
    Vector4 Border() const { return _border; }
    void SetBorder(Vector4 border) { Change(_border, border); }
    float BorderScale() const { return _borderScale; }
    void SetBorderScale(float scale) { Change(_borderScale, scale); }

    // The outline of the part of `rect` that a fill draws, as a fan around its first
    // point; returns the number of points (0 when nothing is drawn, at most 7).
    static int FillOutline(const Rect& rect, FillMethod method, int origin, float amount, bool clockwise,
                           std::array<Vector2, 8>& points);

protected:
    void Build(UiPiece& piece, const Rect& rect, const Matrix4& toScreen, Color color) override;
    bool SourcesChanged(const UiPiece& built) const override;

private:
    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkShapeChanged();
    }
    const Texture& DrawnTexture() const;
    void BuildSliced(UiPiece& piece, const Rect& rect, Vector2 uvMin, Vector2 uvMax, const ScreenTransform2D& place) const;

    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    Vector4 _border{0.0f};
    float _borderScale = 1.0f;
};

}  // namespace engine
