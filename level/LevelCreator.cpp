#include "level/LevelCreator.h"

#include "platform/core/Log.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(LevelCreator, "LevelCreator");

void LevelCreator::OnCreate() {
    if (_startOnAwake) StartCreating();
}

void LevelCreator::StartCreating() {
    _isCreating = true;
    StreamingStep();
}

void LevelCreator::ClearLevel() {
    for (const auto& tile : _tileList)
        if (auto* component = dynamic_cast<engine::Component*>(tile.Get())) engine::Destroy(component->Owner());
    _tileList.clear();
}

void LevelCreator::StreamingStep() {
    DropDestroyedTiles();
    if (!_isCreating) return;
    for (;;) {
        if (!_tileList.empty()) {
            ICycleTile& last = *_tileList.back();
            if (last.Position().z + last.Size() - _targetTransform->Position().z >= _coverage) break;
        }
        if (!AddNextTile()) return;  // no template this frame: nothing is removed either
    }
    if (_tileList.empty()) return;
    ICycleTile& first = *_tileList.front();
    if (_targetTransform->Position().z - (first.Position().z + first.Size()) > _coverage) RemoveTile(first);
}

// A tile destroyed by others (a continue or a restart that destroys an obstacle group on a
// tile's root object takes the tile with it) leaves the list, without a RemovedTile: there
// is no tile left to hand out. The chain goes on from the last tile that is left.
void LevelCreator::DropDestroyedTiles() {
    std::erase_if(_tileList, [](const engine::Ref<ICycleTile>& tile) { return !tile; });
}

bool LevelCreator::AddNextTile() {
    const bool firstOfChain = _tileList.empty();
    engine::Vector3 start = firstOfChain ? _startPointTrans->Position()
                                         : _tileList.back()->Position() + engine::Vector3(0, 0, 1) * _tileList.back()->Size();
    ICycleTile* chosen = firstOfChain ? static_cast<ICycleTile*>(_firstCycleTile.Get()) : _templateSelector->GetSelectedTemplate();
    auto* templateComponent = dynamic_cast<engine::Component*>(chosen);
    if (!templateComponent) return false;

    engine::Component& clone = engine::Clone(*templateComponent, &GetTransform());
    clone.Owner().SetActive(true);  // templates may be stored inactive
    auto& tile = dynamic_cast<ICycleTile&>(clone);
    tile.SetPosition(start);
    AddTile(tile);
    if (tile.Size() <= 0.0f) {
        // A tile of no length could never fill the coverage; stop here instead of forever.
        engine::Log::Error("The tile '{0}' has no length (its end point is at its start point); streaming stops.",
                           clone.Name());
        _isCreating = false;
        return false;
    }
    return true;
}

void LevelCreator::AddTile(ICycleTile& tile) {
    _tileList.emplace_back(&tile);
    _levelMapList.push_back(tile.Id());
    CreatedTile.Raise(tile);
}

void LevelCreator::RemoveTile(ICycleTile& tile) {
    engine::Ref<ICycleTile> removed(&tile);
    _tileList.erase(_tileList.begin());
    RemovedTile.Raise(tile);
    if (auto* component = dynamic_cast<engine::Component*>(removed.Get())) engine::Destroy(component->Owner());
}
