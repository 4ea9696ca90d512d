// Scene files with their templates: whatever bytes a scene and the templates it includes
// hold (the input, split at lines "---": the scene first, then templates/T0.json,
// templates/T1.json...), building the scene either gives its objects or is a ContentError
// that leaves nothing behind; never a crash, a hang, runaway memory or another exception.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace {

// Components with the kinds of fields scenes hold: numbers, texts, lists, references
// (one of them needed).
class FuzzTile : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> start;
    engine::Ref<FuzzTile> next;
    std::vector<engine::Ref<engine::SceneObject>> spots;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    static void DescribeFields(engine::FieldList<FuzzTile>& f) {
        f.Add("start", &FuzzTile::start, engine::Required);
        f.Add("next", &FuzzTile::next);
        f.Add("spots", &FuzzTile::spots);
        f.Add("count", &FuzzTile::count);
        f.Add("speed", &FuzzTile::speed);
        f.Add("label", &FuzzTile::label);
    }
};
ENGINE_REGISTER_COMPONENT(FuzzTile, "FuzzTile");

void Write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleOutput(false), true);
    (void)quiet;
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-scene-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 0;
    const std::filesystem::path content = pattern;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t cut; (cut = input.find("\n---\n")) != std::string_view::npos && parts.size() < 16;) {
        parts.push_back(input.substr(0, cut));
        input.remove_prefix(cut + 5);
    }
    parts.push_back(input);
    Write(content / "scenes" / "Fuzz.json", parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) Write(content / "templates" / ("T" + std::to_string(i - 1) + ".json"), parts[i]);

    {
        engine::Scene scene("Fuzz", 0);
        try {
            engine::BuildSceneFile(content / "scenes" / "Fuzz.json", scene, content);
        } catch (const engine::ContentError&) {
            fuzz::Check(scene.Roots().empty(), "a scene that failed leaves no object behind");
        }
    }
    engine::Log::ClearRecords();
    std::error_code error;
    std::filesystem::remove_all(content, error);
    return 0;
}
