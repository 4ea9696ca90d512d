/*
 * Writes the label text whenever the value is set, and animates the label in one routine that runs
 * from start to removal. The routine has two stages back to back, each driven by a progress n that
 * frame time moves from 0 to 1. The text object may vanish midway, so each access checks for it
 * and the timing runs on without it.
 */
#include "level/PointsFeedback.h"

#include <cstdlib>
#include <string>

#include "platform/render/Screen.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(PointsFeedback, "PointsFeedback");

void PointsFeedback::SetValue(int value) {
    // The magnitude is taken as long long because the smallest int has no positive int
    // counterpart; 0 shows as "-0".
    std::string text = value > 0 ? "+" + std::to_string(value) : "-" + std::to_string(std::abs(static_cast<long long>(value)));
    if (_text) _text->SetText(std::move(text));
    _value = value;
}

engine::Routine PointsFeedback::Float() {
    using engine::Vector3;
    engine::Ref<engine::Text> text = _text;
    auto label = [&]() -> engine::Transform* { return text ? &text->GetTransform() : nullptr; };
    auto drift = [this](float pixelsAt1024) {
        // The screen width is read at each set-up.
        float scale = static_cast<float>(engine::Screen::Width()) * pixelsAt1024 / 1024.0f;
        // On a screen 2048 wide, 150 becomes 300 pixels per unit of Direction.
        return Vector3(Direction.x, Direction.y, 0.0f) * scale;
    };

    // Show: 0.3 s, growing from 0.1 to full size while drifting.
    Vector3 from = label() ? label()->Position() : Vector3(0.0f);
    Vector3 to = from + drift(150.0f);
    float n = 0.0f;
    do {
        n = engine::math::MoveTowards(n, 1.0f, engine::Time::DeltaTime() / 0.3f);
        if (label()) {
            label()->SetPosition(from + (to - from) * n);
            label()->SetLocalScale(Vector3(1.0f) * (0.1f + (1.0f - 0.1f) * n));
        }
        co_await engine::NextFrame();
    } while (n < 1.0f);

    // Hide: 1 s, drifting on; the alpha holds until 0.3 of the way, then falls to 0.
    from = label() ? label()->Position() : Vector3(0.0f);
    // Extends the first target, so a label left alone drifts on without a jump.
    to = to + drift(120.0f);
    n = 0.0f;
    constexpr float fadeStart = 0.3f;
    do {
        n = engine::math::MoveTowards(n, 1.0f, engine::Time::DeltaTime() / 1.0f);
        if (label()) label()->SetPosition(from + (to - from) * n);
        if (text && n - fadeStart > 0.0f) {
            engine::Color color = text->GetColor();
            // At n = 0.65 the alpha is 1 - 0.35 / 0.7 = 0.5.
            color.a = 1.0f - std::min(1.0f, (n - fadeStart) / (1.0f - fadeStart));
            text->SetColor(color);
        }
        co_await engine::NextFrame();
    } while (n < 1.0f);

    engine::Destroy(Owner(), _lifeTime);
}
