#pragma once
// Shader: one of the engine's built-in shaders, found by name, with the properties its
// materials can set and how it draws (queue, blending, depth writes, culling).
//
//   "Unlit/Texture"          _MainTex × _Color × vertex colour, opaque
//   "Unlit/Transparent"      the same, alpha-blended
//   "Unlit/CurvedWorld"      Unlit/Texture whose vertices bend sideways with the square of
//                            their distance ahead of the camera: a point d units ahead
//                            moves by _QOffset.xy × (d / _Dist)² in the camera's right and
//                            up directions, so the world seems to curve away; it fades
//                            into _FogColor between the distances _FogRange.x and .y
//                            ahead (no fog unless .y > .x)
//   "Sprites/Default"        sprites: _MainTex × vertex colour × _Color, alpha-blended
//   "Particles/Unlit"        particles: the same as sprites
//
// Every shader takes _MainTex (white when unset), _MainTex_ST (tiling xy, offset zw;
// default (1, 1, 0, 0)) and _Color (white). The sources are GLSL 3.30 core and GLSL ES
// 3.00 alike: the renderer puts the version line in front.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Off };
enum class ShaderPropertyKind { Float, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Vector;
    Vector4 defaultVector{0.0f};  // Vector (colours too)
    float defaultFloat = 0.0f;    // Float
};

class Shader {
public:
    // Render queues: lower draws first; from TransparentFrom on a renderer counts as
    // transparent (drawn after the opaque ones, back to front).
    static constexpr int GeometryQueue = 2000;
    static constexpr int TransparentFrom = 2500;
    static constexpr int TransparentQueue = 3000;

    // A built-in shader, or null. The shaders live as long as the program.
    static const Shader* Find(std::string_view name);
    static std::vector<std::string> Names();

    const std::string& Name() const { return _name; }
    std::string_view VertexSource() const { return _vertex; }
    std::string_view FragmentSource() const { return _fragment; }
    int RenderQueue() const { return _queue; }
    BlendMode Blend() const { return _blend; }
    bool DepthWrite() const { return _depthWrite; }
    CullMode Cull() const { return _cull; }
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    const ShaderProperty* FindProperty(std::string_view name) const;

    struct Description {
        std::string name;
        std::string_view vertex, fragment;
        int queue = GeometryQueue;
        BlendMode blend = BlendMode::Off;
        bool depthWrite = true;
        CullMode cull = CullMode::Back;
        std::vector<ShaderProperty> extraProperties;
    };
    explicit Shader(Description description);

private:
    std::string _name;
    std::string_view _vertex, _fragment;
    int _queue;
    BlendMode _blend;
    bool _depthWrite;
    CullMode _cull;
    std::vector<ShaderProperty> _properties;
};

}  // namespace engine
