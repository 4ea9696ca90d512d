/*
 * Carries out a coin's pickup and picks its chime. The streak sits in one static shared by all
 * coins, because each coin's object is destroyed on pickup. Interact advances it through JoinRow,
 * then passes the resulting number to ClipFor.
 */
#include "level/Coin.h"

#include <algorithm>
#include <limits>

#include "audio/AudioSettings.h"
#include "audio/AudioUtils.h"
#include "platform/render/Camera.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(Coin, "Coin");

namespace {
// The row of coins being collected now: how many, and when the last was taken (game time).
struct Row {
    int count = 0;
    // Far in the past, so the first coin taken starts a row at 1.
    float last = -1e9f;
};
Row& CurrentRow() {
    static Row row;
    return row;
}

// Call once per coin, since each call advances the row. Coins at 10.0, 10.5 and 11.2 seconds give
// 1, 2 and 1. A clock that went back also restarts at 1.
int JoinRow() {
    Row& row = CurrentRow();
    const float now = engine::Time::Now();
    row.count = now - row.last <= Coin::STREAK_SECONDS && now >= row.last ? row.count + 1 : 1;
    row.last = now;
    return row.count;
}
}  // namespace

engine::AudioClip* Coin::ClipFor(int inRow) const {
    if (_streakClips.empty()) return _clip.Get();
    // Rows longer than the list stay on its last clip: with 3 clips, a row of 5 gives index 2.
    const int index = std::clamp(inRow, 1, static_cast<int>(_streakClips.size())) - 1;
    engine::AudioClip* clip = _streakClips[static_cast<std::size_t>(index)].Get();
    return clip ? clip : _clip.Get();
}

void Coin::Interact(Game::Player&, const HitInfo& hit) {
    // Effect, count, sound, removal: in that order.
    if (_effect && hit.other) {
        engine::SceneObject& effect = engine::Clone(*_effect, hit.other->GetTransform().Position(), engine::math::Identity());
        effect.SetActive(true);  // effect templates are kept inactive; a burst plays when enabled
    }
    if (auto* coins = _coins.Item()) {
        const int balance = coins->Get();
        coins->Set(balance < std::numeric_limits<int>::max() ? balance + 1 : balance);  // a full purse stays full
    }

    // Joined before the sound setting is read, so muted pickups count too.
    const int inRow = JoinRow();
    if (Tavrin::Audio::AudioSettings::IsEnable(static_cast<int>(Tavrin::Audio::AudioType::SoundEffect))) {
        engine::AudioClip* clip = ClipFor(inRow);
        engine::Camera* camera = engine::Camera::Main();
        engine::Vector3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
        engine::AudioSource& source = AudioUtils::PlayClipAtPoint(clip, at, true);
        if (camera) source.GetTransform().SetParent(&camera->GetTransform());
        source.SetVolume(0.35f);
        source.SetClip(clip);
        source.Play();
    }
    engine::Destroy(Owner());
}
