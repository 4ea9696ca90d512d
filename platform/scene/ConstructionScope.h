#pragma once
// While a ConstructionScope is open, new scene objects (SceneObject::Create) go into the
// scope's scene and their lifecycle hooks wait: fields can be filled in and the whole
// hierarchy built before any OnCreate or OnEnable runs. Closing the scope runs them for
// everything built in it, parents before children. Scene loading and cloning use it.

#include <vector>

#include "platform/scene/Ref.h"

namespace engine {

class Scene;
class SceneObject;

class ConstructionScope {
public:
    explicit ConstructionScope(Scene* scene = nullptr);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

    // Runs the waiting hooks now (the destructor does it otherwise).
    void Close();
    // Drops what was built without running any hook (used when building failed).
    void Abandon();

    Scene* TargetScene() const { return _scene; }
    void Record(SceneObject& root);
    static ConstructionScope* Current();

private:
    Scene* _scene;
    std::vector<Ref<SceneObject>> _roots;
    ConstructionScope* _outer;
    bool _closed = false;
};

}  // namespace engine
