/*
 * Turns a scene description into a live run that tests can drive frame by frame. RunSceneJson
 * supplies the text, which a test may extend by inserting more JSON before handing it to BuildRun.
 * BuildRun writes it to a temporary folder, builds it into the active scene and fills the manager
 * and player pointers that the other helpers and the tests use, so it has to come first. After
 * that a test moves the player and steps the engine to let the run react.
 */
#pragma once
// A small run built from scene content: a player on the tube wall, a level streamer with
// tile templates that carry obstacle groups, and the run controller over both.

#include <fmt/format.h>

#include <string>

#include "platform/scene/SceneFile.h"
#include "run/LevelManager.h"
#include "run/Player.h"
#include "tests/support/GameContentTest.h"
#include "tests/support/TempFolder.h"

namespace run_tests {

// Tiles of length 20 (ids 0 and 1), each with obstacle groups at local z 5 and 15; the
// player starts at the wall (radius 4) at z 0, facing +z; the streamer covers `coverage`.
inline std::string RunSceneJson(float coverage = 30.0f, const char* playerFields = "") {
    // Doubled braces are literal braces to fmt; only {0} and {1} are filled in. {1} directly
    // follows the heart3 field, so playerFields must be empty or begin with a comma. The start
    // point at z -10 puts the first tile's groups at -10 + 5 = -5 and -10 + 15 = 5. The second
    // template lists its group at 15 before the one at 5, so a queue filled in child order would
    // not be nearest first.
    return fmt::format(R"({{"objects": [
        {{"id": 1, "name": "Level", "components": [
            {{"type": "LevelCreator", "id": 2, "_coverage": {0}, "_startPointTrans": {{"ref": 3}},
              "_firstCycleTile": {{"ref": 11}}, "_templateSelector": {{"ref": 4}}, "_targetTransform": {{"ref": 50}}}},
            {{"id": 4, "type": "RandomLevelCreatorTemplateSelector", "_templates": [{{"ref": 21}}]}}]}},
        {{"id": 3, "name": "StartPoint", "position": [0, 0, -10]}},
        {{"name": "Templates", "active": false, "children": [
            {{"id": 10, "name": "First", "components": [{{"type": "CycleTile", "id": 11, "_id": 0,
                "_startPoint": {{"ref": 12}}, "_endPoint": {{"ref": 13}}}}],
              "children": [{{"id": 12, "name": "Start"}}, {{"id": 13, "name": "End", "position": [0, 0, 20]}},
                           {{"name": "GroupA", "position": [0, 0, 5], "components": [{{"type": "ObstacleGroup"}}]}},
                           {{"name": "GroupB", "position": [0, 0, 15], "components": [{{"type": "ObstacleGroup"}}]}}]}},
            {{"id": 20, "name": "Straight", "components": [{{"type": "CycleTile", "id": 21, "_id": 1,
                "_startPoint": {{"ref": 22}}, "_endPoint": {{"ref": 23}}}}],
              "children": [{{"id": 22, "name": "Start"}}, {{"id": 23, "name": "End", "position": [0, 0, 20]}},
                           {{"name": "GroupC", "position": [0, 0, 15], "components": [{{"type": "ObstacleGroup"}}]}},
                           {{"name": "GroupD", "position": [0, 0, 5], "components": [{{"type": "ObstacleGroup"}}]}}]}}]}},
        {{"id": 50, "name": "Player", "tag": "Player", "position": [0, -4, 0], "components": [
            {{"type": "SphereCollider", "radius": 0.5}}, {{"type": "RigidBody"}},
            {{"type": "AudioSource", "playOnAwake": false}},
            {{"type": "Player", "id": 51, "_speed": 5, "_maxSweep": 100, "_maxRotateSpeed": 90, "_radius": 0.5,
              "_maxRadius": 4, "heart1": {{"ref": 61}}, "heart2": {{"ref": 62}}, "heart3": {{"ref": 63}} {1}}}]}},
        {{"name": "Hearts", "children": [{{"id": 61, "name": "Heart1"}}, {{"id": 62, "name": "Heart2"}}, {{"id": 63, "name": "Heart3"}}]}},
        {{"name": "Run", "components": [{{"type": "LevelManager", "_player": {{"ref": 51}}, "_levelCreator": {{"ref": 2}},
            "_minAndMaxPlayerVelocity": [10, 20]}}]}}]}})",
                       coverage, playerFields);
}

class RunTest : public testing_support::GameContentTest {
protected:
    void BuildRun(const std::string& json = RunSceneJson()) {
        // The folder path is passed along with the file, and the pointers are fetched only once
        // the scene exists. They are plain pointers into that scene, so a test that restarts the
        // engine has to call this again before using them.
        auto file = folder.Write("Run.json", json);
        engine::BuildSceneFile(file, engine::Scenes::Active(), folder.Path());
        manager = Game::LevelManager::Instance();
        player = manager->Player();
    }
    // Keeps x and y, so the player stays at the same place on the tube wall. This only sets the
    // position; scoring follows in the next Step.
    void MovePlayerTo(float z) {
        engine::Vector3 p = player->GetTransform().Position();
        player->GetTransform().SetPosition({p.x, p.y, z});
    }
    testing_support::TempFolder folder;
    // Both stay null until BuildRun has run.
    Game::LevelManager* manager = nullptr;
    Game::Player* player = nullptr;
};

}  // namespace run_tests
