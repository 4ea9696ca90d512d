/*
 * Holds the GLSL sources of the built-in shaders and the table that pairs them with drawing state
 * and material properties. The table is built on the first lookup and not changed afterwards, so
 * the pointers that Find and FindProperty hand out stay valid while the program runs. Each shader
 * gets the common properties from its constructor, and its own extra ones follow them.
 */
#include "platform/render/Shader.h"

#include <memory>

namespace engine {
namespace {

// ---- Sources (the version line comes from the renderer). A mesh without colours draws
// with WHITE_VERTICES defined: its vertex colour is white, known without passing it on
// (a software renderer interpolates every value passed on to every pixel).

constexpr std::string_view PlainVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 _MainTex_ST;
out vec2 v_Uv;
#ifndef WHITE_VERTICES
out vec4 v_Color;
#endif
void main() {
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifndef WHITE_VERTICES
    v_Color = a_Color;
#endif
    gl_Position = u_Projection * u_View * u_Model * vec4(a_Position, 1.0);
}
)";

// The view space of the renderer looks down -z, so the distance ahead is -z.
constexpr std::string_view CurvedVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec4 _MainTex_ST;
uniform vec4 _QOffset;
uniform float _Dist;
uniform vec4 _FogRange;
out vec2 v_Uv;
#ifndef WHITE_VERTICES
out vec4 v_Color;
#endif
out float v_Fog;
void main() {
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
#ifndef WHITE_VERTICES
    v_Color = a_Color;
#endif
    vec4 viewPosition = u_View * u_Model * vec4(a_Position, 1.0);
    float ahead = -viewPosition.z / _Dist;
    viewPosition.xy += _QOffset.xy * (ahead * ahead);
    float fogSpan = _FogRange.y - _FogRange.x;
    v_Fog = fogSpan > 0.0 ? clamp((-viewPosition.z - _FogRange.x) / fogSpan, 0.0, 1.0) : 0.0;
    gl_Position = u_Projection * viewPosition;
}
)";

// Fog replaces colour but leaves alpha alone. WHITE_VERTICES has to be defined for both stages or
// for neither: without it this stage reads a v_Color that the vertex stage must write.
constexpr std::string_view FoggedFragment = R"(
in vec2 v_Uv;
#ifdef WHITE_VERTICES
const vec4 v_Color = vec4(1.0);
#else
in vec4 v_Color;
#endif
in float v_Fog;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _FogColor;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 color = texture(_MainTex, v_Uv) * _Color * v_Color;
    o_Color = vec4(mix(color.rgb, _FogColor.rgb, v_Fog), color.a);
}
)";

// Shared by every built-in except the curved one; those four differ only in the state listed in
// MakeBuiltIns.
constexpr std::string_view TintedFragment = R"(
in vec2 v_Uv;
#ifdef WHITE_VERTICES
const vec4 v_Color = vec4(1.0);
#else
in vec4 v_Color;
#endif
uniform sampler2D _MainTex;
uniform vec4 _Color;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_Uv) * _Color * v_Color;
}
)";

std::vector<std::unique_ptr<Shader>> MakeBuiltIns() {
    // A zero offset means no bend until a material sets one. With _QOffset.x at 10 and _Dist at
    // 100, a point 50 ahead moves by 10 × 0.5² = 2.5.
    ShaderProperty curveOffset{"_QOffset", ShaderPropertyKind::Vector, Vector4(0.0f), 0.0f};
    // The vertex shader divides by this distance, so its default must not be 0.
    ShaderProperty curveDistance{"_Dist", ShaderPropertyKind::Float, Vector4(0.0f), 100.0f};
    ShaderProperty fogColor{"_FogColor", ShaderPropertyKind::Vector, Vector4(0.0f, 0.0f, 0.0f, 1.0f), 0.0f};
    // Equal ends give a span of 0, which the vertex shader turns into no fog. A range of 20 to 60
    // puts a point 30 ahead at (30 - 20) / 40 = 0.25 fog.
    ShaderProperty fogRange{"_FogRange", ShaderPropertyKind::Vector, Vector4(0.0f), 0.0f};
    std::vector<std::unique_ptr<Shader>> shaders;
    auto add = [&](Shader::Description description) { shaders.push_back(std::make_unique<Shader>(std::move(description))); };
    add({"Unlit/Texture", PlainVertex, TintedFragment});
    // The positional values after the sources are queue, blend, depth write and cull. Blended
    // shaders leave depth unwritten, so that a see-through surface does not hide what is drawn
    // behind it later.
    add({"Unlit/Transparent", PlainVertex, TintedFragment, Shader::TransparentQueue, BlendMode::Alpha, false, CullMode::Back});
    // The state values here equal the defaults; they are spelled out because the extra properties
    // come last in the description.
    add({"Unlit/CurvedWorld", CurvedVertex, FoggedFragment, Shader::GeometryQueue, BlendMode::Off, true, CullMode::Back,
         {curveOffset, curveDistance, fogColor, fogRange}});
    // Culling is off so that a quad stays visible from behind or when a negative scale mirrors it.
    add({"Sprites/Default", PlainVertex, TintedFragment, Shader::TransparentQueue, BlendMode::Alpha, false, CullMode::Off});
    add({"Particles/Unlit", PlainVertex, TintedFragment, Shader::TransparentQueue, BlendMode::Alpha, false, CullMode::Off});
    return shaders;
}

const std::vector<std::unique_ptr<Shader>>& BuiltIns() {
    // Being local to the function, the table is ready even for a lookup made while other globals
    // are still being initialised.
    static const std::vector<std::unique_ptr<Shader>> shaders = MakeBuiltIns();
    return shaders;
}

}  // namespace

// Only views of the sources are kept, so their text must outlive the shader; the built-ins point
// at string constants.
Shader::Shader(Description description)
    : _name(std::move(description.name)), _vertex(description.vertex), _fragment(description.fragment),
      _queue(description.queue), _blend(description.blend), _depthWrite(description.depthWrite), _cull(description.cull) {
    _properties.push_back({"_MainTex", ShaderPropertyKind::Texture, Vector4(0.0f), 0.0f});
    // Tiling 1 and offset 0 leave texture coordinates as they are. With (2, 1, 0.5, 0), a u of
    // 0.25 becomes 0.25 × 2 + 0.5 = 1.
    _properties.push_back({"_MainTex_ST", ShaderPropertyKind::Vector, Vector4(1.0f, 1.0f, 0.0f, 0.0f), 0.0f});
    _properties.push_back({"_Color", ShaderPropertyKind::Vector, Vector4(1.0f), 0.0f});
    for (auto& property : description.extraProperties) _properties.push_back(std::move(property));
}

const Shader* Shader::Find(std::string_view name) {
    for (const auto& shader : BuiltIns())
        if (shader->Name() == name) return shader.get();
    return nullptr;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (const auto& shader : BuiltIns()) names.push_back(shader->Name());
    return names;
}

// The first match wins, so an extra property named like a common one would be hidden by it.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const auto& property : _properties)
        if (property.name == name) return &property;
    return nullptr;
}

}  // namespace engine
