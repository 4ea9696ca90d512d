/*
 * Serves scenes from code instead of files: a scene's build index is its place in the order of
 * Add, and Build finds the builder by the scene's name, runs it and returns the scene's roots.
 */
#pragma once
// A scene source for tests: scenes built by code, in the order they were added.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace testing_support {

class TestScenes : public engine::SceneSource {
public:
    using Builder = std::function<void(engine::Scene&)>;
    void Add(std::string name, Builder builder) { _scenes.emplace_back(std::move(name), std::move(builder)); }

    int BuildIndexOf(const std::string& name) const override {
        // When two scenes share a name, the first one added is found.
        for (std::size_t i = 0; i < _scenes.size(); ++i)
            if (_scenes[i].first == name) return static_cast<int>(i);
        return -1;
    }
    std::string NameAt(int index) const override { return _scenes.at(static_cast<std::size_t>(index)).first; }
    int SceneCountInBuild() const override { return static_cast<int>(_scenes.size()); }
    std::vector<engine::SceneObject*> Build(engine::Scene& scene) override {
        // An unknown name gives -1, which becomes a huge size_t, so at() throws std::out_of_range.
        _scenes.at(static_cast<std::size_t>(BuildIndexOf(scene.Name()))).second(scene);
        return scene.Roots();
    }

private:
    std::vector<std::pair<std::string, Builder>> _scenes;
};

}  // namespace testing_support
