#pragma once
// LevelCreator: streams the endless tube as a chain of tile segments laid end to end
// along +z. Each step clones tiles in front of the target until the chain's front lies at
// least the coverage ahead of it, then removes the rearmost tile once its end lies more
// than the coverage behind it (at most one per step). The first tile of a chain is a
// clone of the first template; the selector names every later one.
//
// CreatedTile is raised for each new tile, rear to front, once the tile has been cloned,
// activated and positioned and is the last of Tiles() and LevelMap(). A tile destroyed by
// others leaves Tiles() at the next step, without RemovedTile.

#include <vector>

#include "level/CycleTile.h"
#include "level/LevelCreatorTemplateSelector.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class LevelCreator : public engine::Behaviour {
public:
    static constexpr float WORLD_WIDTH = 10.0f;

    static void DescribeFields(engine::FieldList<LevelCreator>& f) {
        f.Add("_coverage", &LevelCreator::_coverage);
        f.Add("_startOnAwake", &LevelCreator::_startOnAwake);
        f.Add("_startPointTrans", &LevelCreator::_startPointTrans);
        f.Add("_firstCycleTile", &LevelCreator::_firstCycleTile);
        f.Add("_templateSelector", &LevelCreator::_templateSelector);
        f.Add("_targetTransform", &LevelCreator::_targetTransform);
        f.Add("_isVerticalDirection", &LevelCreator::_isVerticalDirection);
    }

    engine::Event<ICycleTile&> CreatedTile;
    engine::Event<ICycleTile&> RemovedTile;

    // Turns streaming on and runs one step at once, so the first chain exists on return.
    void StartCreating();
    // Turns streaming off; the tiles stay where they are.
    void StopCreating() { _isCreating = false; }
    // Destroys every live tile and empties the list (the level map keeps its ids).
    void ClearLevel();

    // Whether streaming runs (written only by the streamer).
    bool IsCreating() const { return _isCreating; }
    // The live tiles, rearmost first (the list itself).
    const std::vector<engine::Ref<ICycleTile>>& Tiles() const { return _tileList; }
    // The id of every tile created so far, in creation order (the list itself).
    const std::vector<int>& LevelMap() const { return _levelMapList; }
    bool IsVerticalDirection() const { return _isVerticalDirection; }
    engine::Transform* TargetTransform() const { return _targetTransform.Get(); }
    void SetTargetTransform(engine::Ref<engine::Transform> target) { _targetTransform = target; }
    float Coverage() const { return _coverage; }
    void SetCoverage(float coverage) { _coverage = coverage; }

protected:
    void OnCreate() override;
    void OnUpdate() override { StreamingStep(); }

private:
    void StreamingStep();
    void DropDestroyedTiles();
    // False when the step must end at once (no template to clone).
    bool AddNextTile();
    void AddTile(ICycleTile& tile);
    void RemoveTile(ICycleTile& tile);

    std::vector<engine::Ref<ICycleTile>> _tileList;
    std::vector<int> _levelMapList;
    float _coverage = 0.0f;
    bool _startOnAwake = false;
    engine::Ref<engine::Transform> _startPointTrans;
    engine::Ref<CycleTile> _firstCycleTile;
    engine::Ref<LevelCreatorTemplateSelector> _templateSelector;
    engine::Ref<engine::Transform> _targetTransform;
    bool _isVerticalDirection = false;
    bool _isCreating = false;
};
