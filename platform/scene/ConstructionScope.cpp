/*
 * Keeps the open scopes as a chain, innermost first, linked through _outer. Recorded roots wait
 * until the scope ends, when Close finishes their construction or Abandon destroys them.
 */
#include "platform/scene/ConstructionScope.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace engine {
namespace {
ConstructionScope*& CurrentScope() {
    static ConstructionScope* current = nullptr;
    return current;
}
}  // namespace

ConstructionScope::ConstructionScope(Scene* scene) : _scene(scene), _outer(CurrentScope()) {
    CurrentScope() = this;
}

ConstructionScope::~ConstructionScope() { Close(); }

ConstructionScope* ConstructionScope::Current() { return CurrentScope(); }

void ConstructionScope::Record(SceneObject& root) { _roots.emplace_back(root); }

// The outer scope is restored before the hooks run, so objects created by a hook do not join this
// one. _closed turns the destructor's call into a no-op after Close or Abandon.
void ConstructionScope::Close() {
    if (_closed) return;
    _closed = true;
    if (CurrentScope() == this) CurrentScope() = _outer;
    std::vector<Ref<SceneObject>> roots = std::move(_roots);
    // A hook may destroy a root still waiting here; its Ref then yields null and it is skipped.
    for (const auto& root : roots)
        if (SceneObject* object = root.Get()) object->EndConstruction();
}

void ConstructionScope::Abandon() {
    if (_closed) return;
    _closed = true;
    if (CurrentScope() == this) CurrentScope() = _outer;
    for (const auto& root : _roots)
        if (SceneObject* object = root.Get()) LifecycleAccess::DestroyObjectNow(*object);
    _roots.clear();
}

}  // namespace engine
