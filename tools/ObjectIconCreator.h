#pragma once
// ObjectIconCreator: press C to render the camera on this object once, off screen, and
// save what it sees as the PNG file `_iconName`, a path inside the working folder (an
// existing file is replaced). As the name comes from a scene file, an absolute path, a
// '..' or a symbolic link on the way is refused like a file that cannot be written. The image is as high as the camera's
// pixel height and as wide as its aspect makes that.
//
// A capture that fails (no camera, a file that cannot be written) logs the reason as an
// error and the scene goes on.

#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class ObjectIconCreator : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<ObjectIconCreator>& f) {
        f.Add("_iconName", &ObjectIconCreator::_iconName);
    }

    // The camera on this object, found on creation; null when it has none.
    engine::Camera* Camera() const { return _camera.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // Returns `_iconName` when the file was written, "" when the capture failed.
    std::string TakeScreenShot();
    void RenderInto(const std::string& path);

    std::string _iconName;
    engine::Ref<engine::Camera> _camera;
};
