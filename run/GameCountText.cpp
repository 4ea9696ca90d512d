#include "run/GameCountText.h"

#include <fmt/format.h>

#include <iterator>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "run/GameManager.h"

namespace MyGame {

void GameCountText::OnCreate() {
    // The label needs its text widget; an object made without one gets one.
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) text = &Owner().AddComponent<engine::Text>();
    _text = *text;
}

void GameCountText::OnUpdate() {
    _shown.clear();
    fmt::format_to(std::back_inserter(_shown), "{0}{1}", _prefix, GameManager::TOTAL_GAME_COUNT());
    if (_text && _text->GetText() != _shown) _text->SetText(_shown);
}

ENGINE_REGISTER_COMPONENT(GameCountText, "GameCountText");

}  // namespace MyGame
