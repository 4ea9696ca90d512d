/*
 * The structs and classes list their loadable members in DescribeFields, pairing a JSON key with a
 * member pointer, so that a content reader can fill them by name. Members left out of those lists,
 * such as createdWithCount and enables, are written by the hooks and show a test what ran and
 * when. The call log and the count of disabled assets are function-local statics shared by all
 * instances, so they outlive a scene and carry over between tests until somebody clears them.
 */
#pragma once
// Small component and asset types for the content-pipeline tests, with every kind of field.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/DataAsset.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace content_test {

struct AngleRange {
    float angle = 0;
    engine::Vector2Int range{0, 0};
    static void DescribeFields(engine::FieldList<AngleRange>& f) {
        f.Add("angle", &AngleRange::angle);
        f.Add("range", &AngleRange::range);
    }
    // Compares both members exactly, which lets a test check a loaded element against a literal
    // such as {90, {0, 10}}.
    bool operator==(const AngleRange&) const = default;
};

class TestSettings : public engine::DataAsset {
public:
    std::vector<int> rewards;
    std::int64_t big = 0;
    double ratio = 0;
    engine::Ref<TestSettings> child;
    int enables = 0;
    // Shared by all instances, unlike enables, so it can still be read when the asset that was
    // disabled is gone.
    static int& Disabled() {
        static int count = 0;
        return count;
    }
    static void DescribeFields(engine::FieldList<TestSettings>& f) {
        f.Add("rewards", &TestSettings::rewards);
        f.Add("big", &TestSettings::big);
        f.Add("ratio", &TestSettings::ratio);
        f.Add("child", &TestSettings::child);
    }

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++Disabled(); }
};

class TestRecorder : public engine::Behaviour {
public:
    static std::vector<std::string>& Calls();
    engine::Ref<engine::SceneObject> partner;
    static void DescribeFields(engine::FieldList<TestRecorder>& f) { f.Add("partner", &TestRecorder::partner); }

protected:
    void OnCreate() override;
};

// A component that cannot work without its anchor.
class TestAnchored : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> anchor;
    // With engine::Required a scene is refused both when the key is null and when it is left out.
    static void DescribeFields(engine::FieldList<TestAnchored>& f) { f.Add("anchor", &TestAnchored::anchor, engine::Required); }
};

class TestTile : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> start, end;
    engine::Ref<TestTile> self;
    std::vector<engine::Ref<engine::SceneObject>> spots;
    static void DescribeFields(engine::FieldList<TestTile>& f) {
        f.Add("start", &TestTile::start);
        f.Add("end", &TestTile::end);
        f.Add("self", &TestTile::self);
        f.Add("spots", &TestTile::spots);
    }
};

enum class Mode { Still = 0, Moving = 1 };

class TestSpawner : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Ref<engine::SceneObject> tile;
    engine::Ref<TestTile> tileBody;
    engine::Ref<engine::Transform> target;
    std::vector<AngleRange> angles;
    engine::Color tint;
    engine::Vector3 offset{0.0f};
    Mode mode = Mode::Still;
    engine::Ref<TestSettings> settings;
    // Empty until a value is given, so an absent time can be told from a time of 0.
    std::optional<float> timeLeft;
    std::array<engine::Ref<engine::SceneObject>, 2> pair;
    int createdWithCount = -1;  // what OnCreate saw: fields are set before any hook runs

    static void DescribeFields(engine::FieldList<TestSpawner>& f) {
        f.Add("count", &TestSpawner::count);
        f.Add("speed", &TestSpawner::speed);
        f.Add("label", &TestSpawner::label);
        f.Add("tile", &TestSpawner::tile);
        f.Add("tileBody", &TestSpawner::tileBody);
        f.Add("target", &TestSpawner::target);
        f.Add("angles", &TestSpawner::angles);
        f.Add("tint", &TestSpawner::tint);
        f.Add("offset", &TestSpawner::offset);
        f.Add("mode", &TestSpawner::mode);
        f.Add("settings", &TestSpawner::settings);
        f.Add("timeLeft", &TestSpawner::timeLeft);
        f.Add("pair", &TestSpawner::pair);
    }

protected:
    // Copies count at the moment of creation: 3 from the file proves the fields came first, 0
    // would be the bare default, and -1 means the hook did not run.
    void OnCreate() override { createdWithCount = count; }
};

}  // namespace content_test
