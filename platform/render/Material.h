#pragma once
// Material: a built-in shader (Shader.h) with values for its properties: textures such as
// "_MainTex", vectors and colours such as "_QOffset" and "_Color", and floats. Renderers
// share their materials: changing one (a background's "_MainTex") changes every object
// that draws with it, from the next drawing on.
//
// A property that was never set reads as the shader's default (white for _Color, no
// texture for _MainTex, which draws white). Colours and vectors are the same kind of
// value: SetColor("_Color", c) and GetVector("_Color") meet. A material may also hold
// properties its shader does not use; they are kept and ignored.
//
// As an asset, content/resources/<path>.json (Resources::Load<Material>(path)):
//   { "type": "Material", "shader": "Unlit/CurvedWorld", "renderQueue": 2000,
//     "textures": { "_MainTex": "background/0" },           // texture paths under resources/
//     "colors": { "_Color": "#ffffff" },
//     "vectors": { "_QOffset": [0, 0, 0, 0], "_MainTex_ST": [1, 4, 0, 0] },
//     "floats": { "_Dist": 100 } }
// Every key but "shader" is optional.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/Ref.h"

namespace engine {

struct MaterialProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Vector;
    Vector4 vector{0.0f};
    float value = 0.0f;
    Ref<Texture> texture;
};

class Material : public Object {
public:
    explicit Material(const Shader& shader);
    // A material of the built-in shader of that name; throws ArgumentOutOfRangeError for
    // a name that is none.
    explicit Material(std::string_view shaderName);
    // Reads a material file (the format above); throws ContentError naming the file and
    // the place in it.
    static std::unique_ptr<Material> FromFile(const std::filesystem::path& file);

    const Shader& GetShader() const { return *_shader; }
    void SetShader(const Shader& shader) {
        _shader = &shader;
        _fogKnown = false;
    }
    // The shader's queue unless the material sets its own.
    int RenderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue(); }
    // -1: back to the shader's.
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool Transparent() const { return RenderQueue() >= Shader::TransparentFrom; }

    void SetTexture(std::string_view name, Texture* texture);
    // The texture, or null when unset or destroyed.
    Texture* GetTexture(std::string_view name) const;
    void SetVector(std::string_view name, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, Color color) { SetVector(name, {color.r, color.g, color.b, color.a}); }
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view name) const;
    // The view depth from which this material's fog hides everything in its colour, and
    // that colour; a depth of 0 when its shader has no fog or the range is empty.
    float FogEnd() const;
    Color FogColor() const;

    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color color) { SetColor("_Color", color); }

    // The properties set on this material, in the order they were first set.
    const std::vector<MaterialProperty>& Properties() const { return _properties; }
    const MaterialProperty* FindSet(std::string_view name) const;

    // Materials that renderers use when they have none of their own (they live as long
    // as the program): white Unlit/Texture for meshes, Sprites/Default, Particles/Unlit
    // with a soft round dot.
    static Material& DefaultMesh();
    static Material& DefaultSprite();
    static Material& DefaultParticle();

private:
    MaterialProperty& Slot(std::string_view name, ShaderPropertyKind kind);

    const Shader* _shader;
    int _renderQueue = -1;
    std::vector<MaterialProperty> _properties;
    void KnowFog() const;
    mutable bool _fogKnown = false;
    mutable float _fogEnd = 0.0f;
    mutable Color _fogColor;
};

}  // namespace engine
