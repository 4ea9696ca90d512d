#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera, "Camera");

// An aspect given to SetAspect is not among the described fields.
void Camera::DescribeFields(FieldList<Camera>& f) {
    f.Add("fieldOfView", &Camera::_fieldOfView);
    f.Add("nearClipPlane", &Camera::_near);
    f.Add("farClipPlane", &Camera::_far);
    f.Add("orthographic", &Camera::_orthographic);
    f.Add("orthographicSize", &Camera::_orthographicSize);
    f.Add("clearFlags", &Camera::_clearFlags);
    f.Add("backgroundColor", &Camera::_backgroundColor);
    f.Add("depth", &Camera::_depth);
    f.Add("cullingMask", &Camera::_cullingMask);
    f.Add("targetTexture", &Camera::_targetTexture);
}

namespace {

// Grows each time a camera is enabled or disabled.
std::uint64_t& CameraListCounter() {
    static std::uint64_t counter = 1;
    return counter;
}

Camera* FindMainCamera() {
    Camera* first = nullptr;
    for (Camera* camera : detail::RenderRegistry::Get().cameras.Items()) {
        if (!camera) continue;
        if (camera->CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace

void Camera::OnEnable() {
    detail::RenderRegistry::Get().cameras.Add(this);
    ++CameraListCounter();
}

void Camera::OnDisable() {
    detail::RenderRegistry::Get().cameras.Remove(this);
    ++CameraListCounter();
}

// ---- Finding cameras

// Asked for many times a frame (whatever bends with the tube asks it each step), so the
// answer is kept until a camera comes or goes or a tag is set.
Camera* Camera::Main() {
    static std::uint64_t cameras = 0, tags = 0;
    static Camera* found = nullptr;
    if (cameras != CameraListCounter() || tags != SceneObject::TagVersion()) {
        found = FindMainCamera();
        cameras = CameraListCounter();
        tags = SceneObject::TagVersion();
    }
    return found;
}

// Enabled as A, B, C with depths 1, 0, 1, they come out as B, A, C: the strict comparison below
// never swaps equal depths.
void Camera::AllCameras(std::vector<Camera*>& cameras) {
    cameras.clear();
    for (Camera* camera : detail::RenderRegistry::Get().cameras.Items())
        if (camera) cameras.push_back(camera);
    // By depth, keeping the enabling order among equals. An insertion sort: stable, and
    // unlike std::stable_sort it needs no buffer, so a frame allocates nothing here.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->Depth() < cameras[j - 1]->Depth(); --j) std::swap(cameras[j], cameras[j - 1]);
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    AllCameras(cameras);
    return cameras;
}

// ---- Size

int Camera::PixelWidth() const {
    if (RenderTexture* target = _targetTexture.Get()) return target->Width();
    return Screen::Width();
}

int Camera::PixelHeight() const {
    if (RenderTexture* target = _targetTexture.Get()) return target->Height();
    return Screen::Height();
}

float Camera::Aspect() const {
    // Zero or a negative value counts as not set.
    if (_aspect > 0.0f) return _aspect;
    int height = PixelHeight();
    return height > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(height) : 1.0f;
}

// ---- Matrices

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    // Only position and rotation enter, so the object's scale does not stretch the view.
    Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // Our camera looks along +z; OpenGL's view space looks down -z.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::DrawnWorldToCameraMatrix() const {
    if (_drawOffset == Vector2(0.0f)) return WorldToCameraMatrix();
    // View space keeps the camera's right and up as +x and +y.
    return glm::translate(Matrix4(1.0f), Vector3(-_drawOffset.x, -_drawOffset.y, 0.0f)) * WorldToCameraMatrix();
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (_orthographic) {
        float halfHeight = _orthographicSize;
        // Size 5 with aspect 2 shows 10 units to each side of the centre.
        float halfWidth = halfHeight * aspect;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, _near, _far);
    }
    // Perspective needs a near distance above zero and different from the far one, or the depth
    // terms of the matrix break down.
    return glm::perspective(_fieldOfView * math::Deg2Rad, aspect, _near, _far);
}

// ---- Points

float Camera::DistanceAhead(Vector3 world) const {
    // Signed: negative for a point behind the camera.
    const Transform& transform = GetTransform();
    return glm::dot(world - transform.Position(), transform.Forward());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    // A point in the camera's own plane has no projection; keep its side instead of
    // dividing by zero.
    if (std::abs(w) < 1e-12f) w = w < 0.0f ? -1e-12f : 1e-12f;
    // Orthographic size 5, aspect 2, camera unrotated at the origin: the point (5, 0, 10) has
    // clip.x 0.5 and gives (0.75, 0.5, 10). In perspective w is the distance ahead, so a point
    // behind the camera comes out mirrored; callers must check that z is positive.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // The point in the camera's own axes (x right, y up, z ahead), then into the world.
    float ahead = viewport.z;
    Vector2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    // In perspective the visible half height grows with distance: 60 degrees at 10 ahead gives
    // about 5.77. At distance 0 every viewport point falls on the camera's position.
    float halfHeight = _orthographic ? _orthographicSize : ahead * std::tan(_fieldOfView * 0.5f * math::Deg2Rad);
    // Undoes the example of WorldToViewportPoint: (0.75, 0.5, 10) has ndc (0.5, 0), which becomes
    // (0.5 * 5 * 2, 0, 10) = (5, 0, 10).
    Vector3 local(ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, ahead);
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // At least 1, so that an empty screen or target does not cause a division by zero.
    float width = static_cast<float>(std::max(PixelWidth(), 1));
    float height = static_cast<float>(std::max(PixelHeight(), 1));
    return ViewportToWorldPoint({screen.x / width, screen.y / height, screen.z});
}

// ---- Drawing on request

void Camera::Render() {
    // Whether the camera is enabled is not checked here, so a disabled one is handed over too.
    if (RenderModule* module = RenderModule::Current()) {
        module->RenderCamera(*this);
        return;
    }
    Log::Warning("Camera '{0}' cannot render: the engine has no renderer", Name());
}

}  // namespace engine
