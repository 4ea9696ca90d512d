#include "audio/AudioUtils.h"

#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"

engine::AudioSource& AudioUtils::PlayClipAtPoint(engine::AudioClip* clip, engine::Vector3 position, bool autoDestroy) {
    auto& object = engine::SceneObject::Create("Clip");
    object.GetTransform().SetPosition(position);
    // Made while inactive, so that the new source does not try to play before it has a clip.
    object.SetActive(false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    object.SetActive(true);
    source.Play();
    // Without a clip there is nothing to wait for: the object goes at the end of the frame.
    if (autoDestroy) {
        if (clip) engine::Destroy(object, clip->Length());
        else engine::Destroy(object);
    }
    return source;
}
