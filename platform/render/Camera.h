#pragma once
// Camera: draws the scene as seen from its object, looking along the transform's forward
// (+z) with its up (+y) up and its right (+x) to the right: with no rotation, world +x
// goes right on screen and +y goes up.
//
// Screen points are pixels from the bottom-left corner of what the camera draws into
// (its target texture, else the screen), y up, with z the distance ahead of the camera
// along its forward:
//   WorldToScreenPoint(p)   a point straight ahead lands in the centre
//   ScreenToWorldPoint(s)   the world point at pixel (s.x, s.y) and s.z ahead
//
// Perspective cameras see fieldOfView degrees from bottom to top; orthographic ones
// orthographicSize world units from the centre to the top. The width follows the aspect
// (pixel width ÷ height unless set).
//
// Cameras draw in order of their depth, lower first (cameras of one depth in the order
// they were enabled); each clears what it draws into as its clear flags say. Camera::Main
// is the first enabled camera on an object tagged "MainCamera", else the first enabled one.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Behaviour {
public:
    static void DescribeFields(FieldList<Camera>& f);

    // The main camera, or null when no camera is enabled.
    static Camera* Main();
    // Every enabled camera, in the order they draw.
    static std::vector<Camera*> AllCameras();
    // The same into `cameras` (cleared first), which keeps its memory from frame to frame.
    static void AllCameras(std::vector<Camera*>& cameras);

    // ---- Projection
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Half the visible height in world units (orthographic).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    // Width ÷ height: the pixel aspect unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }

    // ---- What it draws into
    // The size of its target texture, else of the screen.
    int PixelWidth() const;
    int PixelHeight() const;
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = Ref<RenderTexture>(texture); }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    // Bit n set: objects on layer n are drawn.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(_cullingMask) >> layer) & 1u); }

    // ---- Points
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // How far ahead of the camera a world point lies, along its forward.
    float DistanceAhead(Vector3 world) const;

    // ---- Matrices, as the renderer uses them (OpenGL conventions: view space looks
    // down -z, clip space from -1 to 1)
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // ---- Drawing only
    // An offset of the drawn view in the camera's own axes (x right, y up, world units)
    // that only drawing sees: the transform, the points above and everything the game
    // reads stay where the game put the camera. A camera shake is one.
    Vector2 DrawOffset() const { return _drawOffset; }
    void SetDrawOffset(Vector2 offset) { _drawOffset = offset; }
    // The view matrix that drawing uses: WorldToCameraMatrix seen from the offset place.
    Matrix4 DrawnWorldToCameraMatrix() const;

    // Draws this camera now, into its target (or the screen), outside the frame's drawing.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _aspect = 0.0f;  // 0: from the pixel size
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float _depth = 0.0f;
    int _cullingMask = -1;
    Ref<RenderTexture> _targetTexture;
    Vector2 _drawOffset{0.0f, 0.0f};
};

}  // namespace engine
