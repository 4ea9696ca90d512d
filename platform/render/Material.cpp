/*
 * Stores a material's values in one list of named slots, reads them back with the shader's
 * defaults as fallback, and builds materials from JSON. The setters find or add a slot by name,
 * and the getters use it only when its kind matches the one asked for. Fog is worked out on the
 * first request and kept until a vector or the shader changes. FromFile checks the type and shader
 * first, then fills the slots through the same setters, and reports bad content through one
 * FieldReader. A loader registered at program start connects this to Resources.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Fields.h"
#include "platform/storage/JsonValue.h"

namespace engine {

Material::Material(const Shader& shader) : _shader(&shader) {}

// The pointer is tested before any other method can run, since the rest of the class dereferences
// _shader without a check.
Material::Material(std::string_view shaderName) : _shader(Shader::Find(shaderName)) {
    if (!_shader) throw ArgumentOutOfRangeError("There is no shader named '" + std::string(shaderName) + "'.");
}

// ---- Properties

const MaterialProperty* Material::FindSet(std::string_view name) const {
    for (const auto& property : _properties)
        if (property.name == name) return &property;
    return nullptr;
}

// Names are unique in the list: setting one again reuses its slot and keeps its place in the
// order. A new kind only relabels the slot, so the fields of the old kind keep their values but
// the getters stop reading them. The returned reference holds only until the next new name,
// because adding to the vector may move its elements.
MaterialProperty& Material::Slot(std::string_view name, ShaderPropertyKind kind) {
    for (auto& property : _properties) {
        if (property.name != name) continue;
        property.kind = kind;
        return property;
    }
    MaterialProperty& added = _properties.emplace_back();
    added.name = std::string(name);
    added.kind = kind;
    return added;
}

void Material::SetTexture(std::string_view name, Texture* texture) { Slot(name, ShaderPropertyKind::Texture).texture = Ref<Texture>(texture); }

Texture* Material::GetTexture(std::string_view name) const {
    const MaterialProperty* set = FindSet(name);
    return set && set->kind == ShaderPropertyKind::Texture ? set->texture.Get() : nullptr;
}

void Material::SetVector(std::string_view name, Vector4 value) {
    Slot(name, ShaderPropertyKind::Vector).vector = value;
    // _FogRange and _FogColor both arrive through here, SetColor included, so any vector change
    // drops the cached fog.
    _fogKnown = false;
}

// Const because it fills only the mutable cache. A range whose x is 20 and y is 100 gives an end
// of 100; (0, 0) or (50, 20) gives 0, meaning no fog. Without a declared _FogRange it returns
// before reading the colour, so FogColor has meaning only while FogEnd is above 0.
void Material::KnowFog() const {
    if (_fogKnown) return;
    _fogKnown = true;
    _fogEnd = 0.0f;
    if (!_shader->FindProperty("_FogRange")) return;
    const Vector4 range = GetVector("_FogRange");
    if (range.y > range.x && range.y > 0.0f) _fogEnd = range.y;
    _fogColor = GetColor("_FogColor");
}

float Material::FogEnd() const {
    KnowFog();
    return _fogEnd;
}

Color Material::FogColor() const {
    KnowFog();
    return _fogColor;
}

// A name set as another kind counts as unset here: after SetFloat on it, the shader's default
// vector is returned, or zeros when the shader declares no vector of that name.
Vector4 Material::GetVector(std::string_view name) const {
    if (const MaterialProperty* set = FindSet(name); set && set->kind == ShaderPropertyKind::Vector) return set->vector;
    if (const ShaderProperty* declared = _shader->FindProperty(name); declared && declared->kind == ShaderPropertyKind::Vector)
        return declared->defaultVector;
    return Vector4(0.0f);
}

Color Material::GetColor(std::string_view name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetFloat(std::string_view name, float value) { Slot(name, ShaderPropertyKind::Float).value = value; }

float Material::GetFloat(std::string_view name) const {
    if (const MaterialProperty* set = FindSet(name); set && set->kind == ShaderPropertyKind::Float) return set->value;
    if (const ShaderProperty* declared = _shader->FindProperty(name); declared && declared->kind == ShaderPropertyKind::Float)
        return declared->defaultFloat;
    return 0.0f;
}

bool Material::HasProperty(std::string_view name) const { return FindSet(name) || _shader->FindProperty(name); }

// ---- Defaults

namespace {

// A soft round dot: opaque white in the middle, fading to transparent at the rim.
std::unique_ptr<Texture> MakeParticleDot() {
    constexpr int size = 32;
    auto texture = std::make_unique<Texture>(size, size);
    texture->SetName("Default particle");
    texture->SetWrap(TextureWrap::Clamp);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres map to -1..1: x = 0 gives -0.96875 and x = 16 gives 0.03125, so the
            // dot is symmetric about the middle of the texture.
            float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            float fade = math::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // Smoothstep eases both ends of the fade: halfway out fade is 0.5 and alpha 0.5, while
            // the corners, farther than 1 from the middle, were clamped to 0.
            texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, fade * fade * (3.0f - 2.0f * fade)});
        }
    }
    texture->Apply();
    return texture;
}

// Owns the dot texture as well as the materials, because a material's texture reference does not
// keep it alive. All members exist before the constructor body runs, so dot is ready when particle
// takes it.
struct Defaults {
    Material mesh{"Unlit/Texture"};
    Material sprite{"Sprites/Default"};
    std::unique_ptr<Texture> dot = MakeParticleDot();
    Material particle{"Particles/Unlit"};
    Defaults() {
        mesh.SetName("Default mesh material");
        sprite.SetName("Default sprite material");
        particle.SetName("Default particle material");
        particle.SetMainTexture(dot.get());
    }
};

Defaults& TheDefaults() {
    // Built on the first call, so the shader lookups wait until a default is needed instead of
    // running during static initialisation.
    static Defaults defaults;
    return defaults;
}

}  // namespace

Material& Material::DefaultMesh() { return TheDefaults().mesh; }
Material& Material::DefaultSprite() { return TheDefaults().sprite; }
Material& Material::DefaultParticle() { return TheDefaults().particle; }

// ---- Material files

namespace {

// AsObject is reached only for an object, because Fail throws.
const JsonValue::Object& ObjectAt(const JsonValue& json, FieldReader& reader) {
    if (!json.IsObject()) reader.Fail(std::string("expected an object of property names, found ") + std::string(json.KindName()));
    return json.AsObject();
}

// Accepts null for no texture, a plain path string, or an object with an "asset" path. An object
// lacking "asset" leaves path null and fails like a wrong type.
Texture* ReadTexture(const JsonValue& json, FieldReader& reader) {
    if (json.IsNull()) return nullptr;
    const JsonValue* path = json.IsObject() ? json.Find("asset") : &json;
    if (!path || !path->IsString()) reader.Fail("a texture is a path under resources/ (or {\"asset\": path} or null)");
    auto* texture = Resources::Load<Texture>(path->AsString());
    if (!texture) reader.Fail("there is no texture at '" + path->AsString() + "'");
    return texture;
}

// Each Scope adds its key to the place named in an error, and leaves it again at the end of its
// block.
void ReadProperties(const JsonValue& json, Material& material, FieldReader& reader) {
    for (const auto& [key, value] : json.AsObject()) {
        // FromFile has already dealt with these two; without the skip they would end in the
        // unknown key error.
        if (key == "type" || key == "shader") continue;
        FieldReader::Scope scope(reader, key);
        if (key == "renderQueue") {
            int queue = -1;
            FieldCodec<int>::Read(value, queue, reader);
            material.SetRenderQueue(queue);
        } else if (key == "textures") {
            for (const auto& [name, texture] : ObjectAt(value, reader)) {
                FieldReader::Scope item(reader, name);
                material.SetTexture(name, ReadTexture(texture, reader));
            }
        } else if (key == "colors") {
            for (const auto& [name, color] : ObjectAt(value, reader)) {
                FieldReader::Scope item(reader, name);
                Color read;
                FieldCodec<Color>::Read(color, read, reader);
                // Colours and vectors share slots, so a name given in both groups keeps whichever
                // is read later.
                material.SetColor(name, read);
            }
        } else if (key == "vectors") {
            for (const auto& [name, vector] : ObjectAt(value, reader)) {
                FieldReader::Scope item(reader, name);
                Vector4 read(0.0f);
                FieldCodec<Vector4>::Read(vector, read, reader);
                material.SetVector(name, read);
            }
        } else if (key == "floats") {
            for (const auto& [name, number] : ObjectAt(value, reader)) {
                FieldReader::Scope item(reader, name);
                float read = 0.0f;
                FieldCodec<float>::Read(number, read, reader);
                material.SetFloat(name, read);
            }
        } else {
            reader.Fail("unknown key '" + key + "' (a material has shader, renderQueue, textures, colors, vectors, floats)");
        }
    }
}

}  // namespace

std::unique_ptr<Material> Material::FromFile(const std::filesystem::path& file) {
    JsonValue json = ReadJsonFile(file.string());
    FieldReader reader(file.string());
    if (!json.IsObject()) reader.Fail("a material is a JSON object");
    // A missing type is accepted; only a present one that differs from "Material" is refused.
    if (const JsonValue* type = json.Find("type"); type && !(type->IsString() && type->AsString() == "Material")) {
        FieldReader::Scope scope(reader, "type");
        reader.Fail("a material file's type is \"Material\"");
    }
    const JsonValue* shaderName = json.Find("shader");
    if (!shaderName || !shaderName->IsString()) reader.Fail("a material needs \"shader\", the name of a built-in shader");
    const Shader* shader = Shader::Find(shaderName->AsString());
    if (!shader) {
        FieldReader::Scope scope(reader, "shader");
        std::string known;
        for (const auto& name : Shader::Names()) known += (known.empty() ? "" : ", ") + name;
        reader.Fail("there is no shader named '" + shaderName->AsString() + "' (there are " + known + ")");
    }
    auto material = std::make_unique<Material>(*shader);
    ReadProperties(json, *material, reader);
    return material;
}

namespace {
// The constant exists to run the lambda during static initialisation, which registers the loader
// without an explicit call.
const bool materialLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Material), {".json"}, [](const std::filesystem::path& file, const std::string& path) {
        std::unique_ptr<Material> material = Material::FromFile(file);
        material->SetName(std::filesystem::path(path).filename().string());
        return std::unique_ptr<Object>(material.release());
    });
    return true;
}();
}  // namespace

}  // namespace engine
