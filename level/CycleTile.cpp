/*
 * Places a tile by its start marker instead of its root, measures it from marker to marker, and
 * lists the angles open to a score. On creation it draws once against the coin probability and may
 * clone a coin under itself.
 */
#include "level/CycleTile.h"

#include "level/Extensions.h"
#include "platform/core/Random.h"
#include "platform/scene/Clone.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(CycleTile, "CycleTile");

// The markers' positions are taken through the root's transform (with the markers as
// direct children, that is their world position).
engine::Vector3 CycleTile::StartPosition() const { return GetTransform().TransformPoint(_startPoint->LocalPosition()); }
engine::Vector3 CycleTile::EndPosition() const { return GetTransform().TransformPoint(_endPoint->LocalPosition()); }

float CycleTile::Size() const { return glm::distance(EndPosition(), StartPosition()); }
engine::Vector3 CycleTile::Position() const { return StartPosition(); }

void CycleTile::SetPosition(engine::Vector3 position) {
    engine::Transform& root = GetTransform();
    // The root keeps its offset from the start point: with the root at z 5 and the start at z 2, a
    // position of z 20 puts the root at 23 and the start at 20.
    root.SetPosition(position + (root.Position() - StartPosition()));
}

engine::Vector3 CycleTile::StartPointLocalPosition() const { return _startPoint->LocalPosition(); }
void CycleTile::SetStartPointLocalPosition(engine::Vector3 position) { _startPoint->SetLocalPosition(position); }
engine::Vector3 CycleTile::EndPointLocalPosition() const { return _endPoint->LocalPosition(); }
void CycleTile::SetEndPointLocalPosition(engine::Vector3 position) { _endPoint->SetLocalPosition(position); }

std::vector<float> CycleTile::GetAnglesForScore(int score) const {
    std::vector<float> angles;
    // Overlapping ranges give several angles, and a score in no range gives an empty list.
    for (const ScoreAndAngle& entry : _scoreAngles)
        if (entry.WithIn(score)) angles.push_back(entry.angle);
    return angles;
}

void CycleTile::OnCreate() { PlaceCoin(); }

void CycleTile::PlaceCoin() {
    // Drawn even when there is no spot: the draws of a run stay the same whatever the content.
    float r = engine::Random::Value();
    if (r >= _coinProbability) return;
    if (_coinSpawnList.empty()) return;
    engine::Ref<engine::Transform> spot = Extensions::GetRandom(_coinSpawnList);
    // As a child of the tile, the coin moves along when SetPosition is called later.
    engine::SceneObject& coin = engine::Clone(*_coinTemplate, &GetTransform());
    coin.GetTransform().SetPositionAndRotation(spot->Position(), spot->Rotation());
}
