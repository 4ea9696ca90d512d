#pragma once
// AutoCameraSizer: sizes the orthographic camera on its object so that the world, 10
// units across, fills the screen's height (VerticalFit) or its width (HorizontalFit).
// It sizes once: on creation, or earlier when someone calls Init().

#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "run/IInilizable.h"

class AutoCameraSizer : public engine::Behaviour, public IInilizable {
public:
    enum class Mode : std::int32_t { VerticalFit = 0, HorizontalFit = 1 };

    static constexpr float WORLD_SIZE = 10.0f;

    static void DescribeFields(engine::FieldList<AutoCameraSizer>& f) { f.Add("_mode", &AutoCameraSizer::_mode); }

    bool Initialized() const override { return _initialized; }
    // Sizes the camera the first time; later calls do nothing.
    void Init() override;

protected:
    void OnCreate() override { Init(); }

private:
    Mode _mode = Mode::VerticalFit;
    engine::Ref<engine::Camera> _camera;
    bool _initialized = false;
};
