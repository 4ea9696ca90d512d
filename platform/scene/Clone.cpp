/*
 * Copies an object tree in two passes. CopyHierarchy first builds all objects and components and
 * notes in a CopyMap which copy belongs to which original; CloneObject then copies the registered
 * fields through that map. The fields must come second, because a reference may point to an object
 * that the first pass reaches later. The copy is then placed, and EndConstruction lets its hooks
 * run last.
 */
#include "platform/scene/Clone.h"

#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {
namespace {

class CopyMap final : public FieldCloner {
public:
    // An object that was not copied comes back unchanged, null included; this is how references
    // out of the hierarchy are kept.
    Object* Remap(Object* original) override {
        auto found = copies.find(original);
        return found == copies.end() ? original : found->second;
    }
    std::unordered_map<const Object*, Object*> copies;
    Ref<SceneObject> root;  // the first object made, removed again if the copy fails
    // Pairs whose fields the second pass copies. A plain Transform is not among them, as
    // CopyHierarchy sets its values directly.
    std::vector<std::pair<const Component*, Component*>> componentPairs;
};

// Looks up the component's actual class, not the static type of the reference, so a derived
// component needs its own registration.
const ComponentType& TypeOf(const Component& component) {
    const ComponentType* type = ComponentTypes::Find(typeid(component));
    if (!type)
        throw InvalidOperationError("'" + component.Name() + "' cannot be cloned: its component type " +
                                    TypeName(typeid(component)) + " is not registered");
    return *type;
}

// Makes the parent before its children, since each child is created under the copied transform.
SceneObject& CopyHierarchy(const SceneObject& original, Transform* parent, Scene* scene, CopyMap& map) {
    const Transform& originalTransform = original.GetTransform();
    std::unique_ptr<Transform> transform;
    // Only a class derived from Transform has to be registered, and its own fields are copied in
    // the second pass.
    if (typeid(originalTransform) == typeid(Transform)) {
        transform = std::make_unique<Transform>();
    } else {
        transform.reset(static_cast<Transform*>(TypeOf(originalTransform).create().release()));
        map.componentPairs.emplace_back(&originalTransform, transform.get());
    }
    SceneObject& copy = SceneObject::CreateDeferred(original.Name(), std::move(transform), scene, parent);
    // Set only by the outermost call, so it names the top of the copy and destroying it takes the
    // descendants along.
    if (!map.root) map.root = copy;
    copy.SetTag(original.Tag());
    copy.SetLayer(original.Layer());
    copy.SetActiveSelfWithoutHooks(original.ActiveSelf());
    Transform& copyTransform = copy.GetTransform();
    copyTransform.SetLocalPosition(originalTransform.LocalPosition());
    copyTransform.SetLocalRotation(originalTransform.LocalRotation());
    copyTransform.SetLocalScale(originalTransform.LocalScale());
    map.copies[&original] = &copy;
    map.copies[&originalTransform] = &copyTransform;

    for (const auto& component : original.Components()) {
        // The transform already came with the new object, and parts being destroyed are not
        // carried over.
        if (!component || component.get() == &originalTransform || component->IsBeingDestroyed()) continue;
        const ComponentType& type = TypeOf(*component);
        Component& added = copy.AttachComponent(type.create());
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            static_cast<Behaviour&>(added).SetEnabled(behaviour->Enabled());
        map.copies[component.get()] = &added;
        map.componentPairs.emplace_back(component.get(), &added);
    }
    for (Transform* child : originalTransform.Children()) {
        if (child->Owner().IsBeingDestroyed()) continue;
        CopyHierarchy(child->Owner(), &copyTransform, scene, map);
    }
    return copy;
}

// A null `position` or `rotation` means that none was given.
SceneObject& CloneObject(const SceneObject& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation, CopyMap& map) {
    // The copy would become part of what is being copied, and the copy would never end.
    if (parent && parent->IsChildOf(original.GetTransform()))
        throw InvalidOperationError("'" + original.Name() + "' cannot be cloned under '" + parent->Name() +
                                    "': that is the object or one of its own descendants.");
    SceneObject* copy = nullptr;
    try {
        copy = &CopyHierarchy(original, parent, nullptr, map);
        for (const auto& [from, to] : map.componentPairs) TypeOf(*from).copy(*from, *to, map);
    } catch (...) {
        // An unregistered component type, for example, throws halfway through; the part already
        // built is removed before the error goes on.
        DestroyImmediate(map.root);
        throw;
    }
    Transform& transform = copy->GetTransform();
    // Without a parent, local and world values are the same. An original at local (1, 0, 0) under
    // an unrotated, unscaled parent at (5, 0, 0) gives a clone at (6, 0, 0). The scale stays the
    // original's local one.
    if (!parent) {
        // A root clone stands where the original stands in the world.
        transform.SetLocalPosition(original.GetTransform().Position());
        transform.SetLocalRotation(original.GetTransform().Rotation());
    }
    // Comes after the default placement, so that a given position or rotation replaces it.
    if (position) transform.SetPosition(*position);
    if (rotation) transform.SetRotation(*rotation);
    // Must stay last: OnCreate and OnEnable may read the fields and the position set above.
    copy->EndConstruction();
    return *copy;
}

}  // namespace

SceneObject& Clone(const SceneObject& original, Transform* parent) {
    CopyMap map;
    return CloneObject(original, parent, nullptr, nullptr, map);
}

SceneObject& Clone(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    CopyMap map;
    return CloneObject(original, parent, &position, &rotation, map);
}

namespace detail {
// Clones the whole owning object, then uses the map to find the copy of this one component.
Object& CloneWithComponent(const Object& component, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    const auto& original = dynamic_cast<const Component&>(component);
    CopyMap map;
    SceneObject& copy = CloneObject(original.Owner(), parent, position, rotation, map);
    // The const_cast only suits Remap's parameter; the original serves as a lookup key and is not
    // changed.
    Object* mapped = map.Remap(const_cast<Component*>(&original));
    // The copy may already have destroyed its own component in OnCreate; give the object then.
    if (!mapped->IsAlive()) throw MissingReferenceError("the cloned component was destroyed while its clone was created");
    (void)copy;
    return *mapped;
}
}  // namespace detail

}  // namespace engine
