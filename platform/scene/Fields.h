#pragma once
// The field registry: each component, data asset or plain record type lists the fields
// a designer sets, once, by name, next to the class:
//
//   class LevelCreator : public engine::Behaviour {
//   public:
//       static void DescribeFields(engine::FieldList<LevelCreator>& f) {
//           f.Add("_coverage", &LevelCreator::_coverage);
//           f.Add("_firstCycleTile", &LevelCreator::_firstCycleTile);  // Ref<CycleTile>
//       }
//   };
//
// That one list drives reading scene, template and data-asset files, cloning (a clone
// gets a copy of every listed field; references into the cloned hierarchy are remapped
// to the copies), writing values as JSON, and showing a component's state in messages.
//
// A base class whose fields its subclasses share writes DescribeFields as a template
// over the subclass, and subclasses call it first:
//
//   template <class T> static void DescribeFields(engine::FieldList<T>& f) { f.Add("anim", &ShowHidable::anim); }
//   static void DescribeFields(engine::FieldList<MenuPanel>& f) { ShowHidable::DescribeFields(f); ... }
//
// Field value types: bool, int, 64-bit int, float, double, std::string, enums (stored as
// their number), Vector2/3/4, Vector2Int/3Int, Quaternion (euler degrees), Color,
// std::vector and std::array of field types, std::optional, Ref<T> to scene objects,
// components and assets, and plain records that have their own DescribeFields.
//
// In JSON: vectors are {"x":..,"y":..,"z":..} (an array [x, y, z] is read too), colours
// {"r","g","b","a"}, an array, or "#rrggbb[aa]"; a reference to an object or component
// of the same file is {"ref": id}, to an asset {"asset": "path/under/resources"}; an
// empty reference is null.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/JsonValue.h"

namespace engine {

template <class T>
class FieldList;

// ---- Contexts

// Reading: the file being read, the JSON path inside it, and how references resolve.
class FieldReader {
public:
    explicit FieldReader(std::string source) : _source(std::move(source)) {}
    virtual ~FieldReader() = default;

    // The object or component with this id in the file being read, or null.
    virtual Object* FindById(std::int64_t id) { (void)id; return nullptr; }
    // The asset at `path` (under resources/) as `type`, or null when there is none.
    virtual Object* LoadAsset(const std::string& path, const std::type_info& type);

    const std::string& Source() const { return _source; }
    const std::string& Path() const { return _path; }
    // Throws ContentError: "<file>: <json path>: <what>".
    [[noreturn]] void Fail(std::string_view what) const;

    // Appends a segment to the JSON path while it lives.
    class Scope {
    public:
        Scope(FieldReader& reader, std::string_view segment) : _reader(reader), _size(reader._path.size()) {
            reader._path += '/';
            reader._path += segment;
        }
        Scope(FieldReader& reader, std::size_t index) : Scope(reader, std::to_string(index)) {}
        ~Scope() { _reader._path.resize(_size); }

    private:
        FieldReader& _reader;
        std::size_t _size;
    };

protected:
    // Puts the reader back at a place it has been before (readers that resolve later).
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _source;
    std::string _path;
};

// Writing: how references are written. Without a writer they are written as null.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual std::optional<std::int64_t> IdOf(const Object& object) { (void)object; return std::nullopt; }
    virtual std::optional<std::string> AssetPathOf(const Object& object);
};

// Cloning: references to originals inside the cloned hierarchy become their copies.
class FieldCloner {
public:
    virtual ~FieldCloner() = default;
    virtual Object* Remap(Object* original) = 0;
};

// ---- Codecs: how one field type is read, written and copied.

template <class V, class Enable = void>
struct FieldCodec;

namespace detail {

template <class V>
concept DescribedRecord = requires(FieldList<V>& list) { V::DescribeFields(list); };

template <class Read>
auto Checked(FieldReader& reader, Read&& read) {
    try {
        return read();
    } catch (const ContentError& error) {
        if (std::string_view(error.what()).find(reader.Source()) == 0) throw;  // already placed
        reader.Fail(error.what());
    }
}

// Vector-like records read from {"x":..} objects or [..] arrays.
template <class V, std::size_t N, class Element>
void ReadComponents(const JsonValue& json, V& out, FieldReader& reader, const char* const (&names)[N]) {
    if (json.IsArray()) {
        const auto& array = json.AsArray();
        if (array.size() != N) reader.Fail("expected " + std::to_string(N) + " numbers, found " + std::to_string(array.size()));
        for (std::size_t i = 0; i < N; ++i) {
            FieldReader::Scope scope(reader, i);
            FieldCodec<Element>::Read(array[i], out[static_cast<int>(i)], reader);
        }
        return;
    }
    if (!json.IsObject()) reader.Fail(std::string("expected an object or an array, found ") + std::string(json.KindName()));
    for (const auto& [key, value] : json.AsObject()) {
        std::size_t i = 0;
        while (i < N && key != names[i]) ++i;
        if (i == N) reader.Fail("unknown member '" + key + "'");
        FieldReader::Scope scope(reader, key);
        FieldCodec<Element>::Read(value, out[static_cast<int>(i)], reader);
    }
}

template <class V, std::size_t N, class Element>
JsonValue WriteComponents(const V& value, const char* const (&names)[N]) {
    JsonValue json = JsonValue::MakeObject();
    for (std::size_t i = 0; i < N; ++i) json.Set(names[i], JsonValue(static_cast<Element>(value[static_cast<int>(i)])));
    return json;
}

// A reference read from a file: the object itself, or for a component-typed field the
// component of that type on the referenced object, or for an object-typed field the
// object of a referenced component.
template <class U>
U* CastReference(Object* object) {
    if (!object) return nullptr;
    if (auto* direct = dynamic_cast<U*>(object)) return direct;
    if constexpr (std::is_same_v<U, SceneObject>) {
        if (auto* component = dynamic_cast<Component*>(object)) return &component->Owner();
    } else {
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) return sceneObject->GetComponent<U>();
        if (auto* component = dynamic_cast<Component*>(object)) return component->Owner().GetComponent<U>();
    }
    return nullptr;
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const JsonValue& json, bool& out, FieldReader& reader) {
        out = detail::Checked(reader, [&] { return json.AsBool(); });
    }
    static JsonValue Write(bool value, FieldWriter*) { return JsonValue(value); }
    static void Copy(const bool& from, bool& to, FieldCloner&) { to = from; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const JsonValue& json, I& out, FieldReader& reader) {
        std::int64_t value = detail::Checked(reader, [&] { return json.AsInteger(); });
        if constexpr (sizeof(I) < sizeof(std::int64_t)) {
            if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                value > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                reader.Fail("the number " + std::to_string(value) + " is out of range");
        }
        out = static_cast<I>(value);
    }
    static JsonValue Write(I value, FieldWriter*) { return JsonValue(static_cast<std::int64_t>(value)); }
    static void Copy(const I& from, I& to, FieldCloner&) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static void Read(const JsonValue& json, E& out, FieldReader& reader) {
        Underlying value{};
        FieldCodec<Underlying>::Read(json, value, reader);
        out = static_cast<E>(value);
    }
    static JsonValue Write(E value, FieldWriter*) { return JsonValue(static_cast<std::int64_t>(value)); }
    static void Copy(const E& from, E& to, FieldCloner&) { to = from; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const JsonValue& json, F& out, FieldReader& reader) {
        double value = detail::Checked(reader, [&] { return json.AsDouble(); });
        if constexpr (sizeof(F) < sizeof(double)) {
            // Past the largest float a double would become infinity, which no file can hold;
            // a value up to half a step above it is the largest float written out.
            constexpr double Largest = std::numeric_limits<F>::max();
            if (std::abs(value) > Largest) {
                if (std::abs(value) >= Largest + Largest * std::numeric_limits<F>::epsilon() / 4)
                    reader.Fail("the number " + DescribeJson(JsonValue(value)) + " is out of range for a float");
                value = value < 0 ? -Largest : Largest;
            }
        }
        out = static_cast<F>(value);
    }
    static JsonValue Write(F value, FieldWriter*) { return JsonValue(value); }
    static void Copy(const F& from, F& to, FieldCloner&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const JsonValue& json, std::string& out, FieldReader& reader) {
        out = detail::Checked(reader, [&] { return json.AsString(); });
    }
    static JsonValue Write(const std::string& value, FieldWriter*) { return JsonValue(value); }
    static void Copy(const std::string& from, std::string& to, FieldCloner&) { to = from; }
};

#define ENGINE_VECTOR_CODEC(Type, Count, Element, ...)                                                      \
    template <>                                                                                            \
    struct FieldCodec<Type> {                                                                              \
        static constexpr const char* names[Count] = {__VA_ARGS__};                                         \
        static void Read(const JsonValue& json, Type& out, FieldReader& reader) {                          \
            detail::ReadComponents<Type, Count, Element>(json, out, reader, names);                        \
        }                                                                                                  \
        static JsonValue Write(const Type& value, FieldWriter*) {                                          \
            return detail::WriteComponents<Type, Count, Element>(value, names);                            \
        }                                                                                                  \
        static void Copy(const Type& from, Type& to, FieldCloner&) { to = from; }                          \
    };
ENGINE_VECTOR_CODEC(Vector2, 2, float, "x", "y")
ENGINE_VECTOR_CODEC(Vector3, 3, float, "x", "y", "z")
ENGINE_VECTOR_CODEC(Vector4, 4, float, "x", "y", "z", "w")
ENGINE_VECTOR_CODEC(Vector2Int, 2, int, "x", "y")
ENGINE_VECTOR_CODEC(Vector3Int, 3, int, "x", "y", "z")
#undef ENGINE_VECTOR_CODEC

// Rotations are read as euler degrees ({"x","y","z"} or [x, y, z]), as designers write
// them, or as a quaternion ({"x","y","z","w"} or [x, y, z, w]). They are written as a
// quaternion: degrees would drift a little on every round trip.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const JsonValue& json, Quaternion& out, FieldReader& reader);
    static JsonValue Write(const Quaternion& value, FieldWriter* writer) {
        return FieldCodec<Vector4>::Write(Vector4(value.x, value.y, value.z, value.w), writer);
    }
    static void Copy(const Quaternion& from, Quaternion& to, FieldCloner&) { to = from; }
};

template <>
struct FieldCodec<Color> {
    static void Read(const JsonValue& json, Color& out, FieldReader& reader);
    static JsonValue Write(const Color& value, FieldWriter*);
    static void Copy(const Color& from, Color& to, FieldCloner&) { to = from; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const JsonValue& json, std::vector<V>& out, FieldReader& reader) {
        const auto& array = detail::Checked(reader, [&]() -> const JsonValue::Array& { return json.AsArray(); });
        std::vector<V> items(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            FieldReader::Scope scope(reader, i);
            FieldCodec<V>::Read(array[i], items[i], reader);
        }
        out = std::move(items);
    }
    static JsonValue Write(const std::vector<V>& value, FieldWriter* writer) {
        JsonValue json = JsonValue::MakeArray();
        for (const auto& item : value) json.Append(FieldCodec<V>::Write(item, writer));
        return json;
    }
    static void Copy(const std::vector<V>& from, std::vector<V>& to, FieldCloner& cloner) {
        std::vector<V> items(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(from[i], items[i], cloner);
        to = std::move(items);
    }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
    static void Read(const JsonValue& json, std::array<V, N>& out, FieldReader& reader) {
        const auto& array = detail::Checked(reader, [&]() -> const JsonValue::Array& { return json.AsArray(); });
        if (array.size() > N) reader.Fail("expected at most " + std::to_string(N) + " items, found " + std::to_string(array.size()));
        for (std::size_t i = 0; i < array.size(); ++i) {
            FieldReader::Scope scope(reader, i);
            FieldCodec<V>::Read(array[i], out[i], reader);
        }
    }
    static JsonValue Write(const std::array<V, N>& value, FieldWriter* writer) {
        JsonValue json = JsonValue::MakeArray();
        for (const auto& item : value) json.Append(FieldCodec<V>::Write(item, writer));
        return json;
    }
    static void Copy(const std::array<V, N>& from, std::array<V, N>& to, FieldCloner& cloner) {
        for (std::size_t i = 0; i < N; ++i) FieldCodec<V>::Copy(from[i], to[i], cloner);
    }
};

template <class V>
struct FieldCodec<std::optional<V>> {
    static void Read(const JsonValue& json, std::optional<V>& out, FieldReader& reader) {
        if (json.IsNull()) {
            out.reset();
            return;
        }
        V value{};
        FieldCodec<V>::Read(json, value, reader);
        out = std::move(value);
    }
    static JsonValue Write(const std::optional<V>& value, FieldWriter* writer) {
        return value ? FieldCodec<V>::Write(*value, writer) : JsonValue();
    }
    static void Copy(const std::optional<V>& from, std::optional<V>& to, FieldCloner& cloner) {
        if (!from) {
            to.reset();
            return;
        }
        V value{};
        FieldCodec<V>::Copy(*from, value, cloner);
        to = std::move(value);
    }
};

template <class U>
struct FieldCodec<Ref<U>> {
    static void Read(const JsonValue& json, Ref<U>& out, FieldReader& reader) {
        if (json.IsNull()) {
            out.Reset();
            return;
        }
        if (!json.IsObject()) reader.Fail(std::string("expected {\"ref\": id}, {\"asset\": path} or null, found ") + std::string(json.KindName()));
        if (const JsonValue* id = json.Find("ref")) {
            FieldReader::Scope scope(reader, "ref");
            std::int64_t number = detail::Checked(reader, [&] { return id->AsInteger(); });
            Object* target = reader.FindById(number);
            if (!target) reader.Fail("no object or component with id " + std::to_string(number) + " in this file");
            U* typed = detail::CastReference<U>(target);
            if (!typed) reader.Fail("id " + std::to_string(number) + " ('" + target->Name() + "') is not and has no " + TypeName(typeid(U)));
            out = Ref<U>(typed);
            return;
        }
        if (const JsonValue* path = json.Find("asset")) {
            FieldReader::Scope scope(reader, "asset");
            const std::string& name = detail::Checked(reader, [&]() -> const std::string& { return path->AsString(); });
            Object* asset = reader.LoadAsset(name, typeid(U));
            if (!asset) reader.Fail("there is no " + TypeName(typeid(U)) + " asset at '" + name + "'");
            U* typed = dynamic_cast<U*>(asset);
            if (!typed) reader.Fail("the asset '" + name + "' is not a " + TypeName(typeid(U)));
            out = Ref<U>(typed);
            return;
        }
        reader.Fail("a reference needs \"ref\" or \"asset\"");
    }
    static JsonValue Write(const Ref<U>& value, FieldWriter* writer) {
        U* target = value.Get();
        if (!target || !writer) return JsonValue();
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, U>) object = target;
        else object = dynamic_cast<const Object*>(target);
        if (!object) return JsonValue();
        if (auto id = writer->IdOf(*object)) return JsonValue(JsonValue::Object{{"ref", JsonValue(*id)}});
        if (auto path = writer->AssetPathOf(*object)) return JsonValue(JsonValue::Object{{"asset", JsonValue(*path)}});
        return JsonValue();
    }
    static void Copy(const Ref<U>& from, Ref<U>& to, FieldCloner& cloner) {
        U* target = from.Get();
        if (!target) {
            to.Reset();
            return;
        }
        Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, U>) object = target;
        else object = dynamic_cast<Object*>(target);
        Object* mapped = cloner.Remap(object);
        if (mapped == object) {
            to = from;
            return;
        }
        U* typed = dynamic_cast<U*>(mapped);
        to = typed ? Ref<U>(typed) : from;
    }
};

// ---- Field lists

// A field the component cannot work without (a reference it uses every frame, say): a
// file that leaves it out or sets it to null is refused when it is read, naming the
// field, instead of failing later in every frame.
enum class FieldNeed { Optional, Required };
inline constexpr FieldNeed Required = FieldNeed::Required;

template <class T>
class FieldList {
public:
    FieldList() = default;
    FieldList(FieldList&&) noexcept = default;

    // Adds a field; the member may belong to a base class of T.
    template <class V, class C>
    void Add(std::string name, V C::*member, FieldNeed need = FieldNeed::Optional) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        for (const auto& field : _fields)
            if (field->name == name) throw InvalidOperationError("field '" + name + "' is listed twice for " + TypeName(typeid(T)));
        _fields.push_back(std::make_unique<Field<V, C>>(std::move(name), member));
        _fields.back()->required = need == FieldNeed::Required;
    }

    bool Has(std::string_view name) const {
        for (const auto& field : _fields)
            if (field->name == name) return true;
        return false;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& field : _fields) names.push_back(field->name);
        return names;
    }
    bool Empty() const { return _fields.empty(); }

    // Reads the members of `json` (an object) into `target`. A member that names no field
    // is an error unless it is in `skip` (keys the caller handles itself, like "type").
    void Read(const JsonValue& json, T& target, FieldReader& reader, std::initializer_list<std::string_view> skip = {}) const {
        if (!json.IsObject()) reader.Fail(std::string("expected an object, found ") + std::string(json.KindName()));
        for (const auto& [key, value] : json.AsObject()) {
            bool skipped = false;
            for (std::string_view s : skip) skipped = skipped || key == s;
            if (skipped) continue;
            const FieldEntry* field = Find(key);
            if (!field) reader.Fail("unknown field '" + key + "' for " + TypeName(typeid(T)));
            FieldReader::Scope scope(reader, key);
            if (field->required && value.IsNull()) reader.Fail("'" + key + "' is needed by " + TypeName(typeid(T)) + " and cannot be null");
            field->Read(value, target, reader);
        }
        for (const auto& field : _fields)
            if (field->required && !json.Find(field->name))
                reader.Fail("'" + field->name + "' is needed by " + TypeName(typeid(T)) + " and is missing");
    }
    JsonValue Write(const T& source, FieldWriter* writer = nullptr) const {
        JsonValue json = JsonValue::MakeObject();
        for (const auto& field : _fields) json.Set(field->name, field->Write(source, writer));
        return json;
    }
    void Copy(const T& from, T& to, FieldCloner& cloner) const {
        for (const auto& field : _fields) field->Copy(from, to, cloner);
    }
    // One line with every field and its value, for messages.
    std::string Describe(const T& source) const { return DescribeJson(Write(source)); }

private:
    struct FieldEntry {
        explicit FieldEntry(std::string n) : name(std::move(n)) {}
        virtual ~FieldEntry() = default;
        virtual void Read(const JsonValue& json, T& target, FieldReader& reader) const = 0;
        virtual JsonValue Write(const T& source, FieldWriter* writer) const = 0;
        virtual void Copy(const T& from, T& to, FieldCloner& cloner) const = 0;
        std::string name;
        bool required = false;
    };
    template <class V, class C>
    struct Field final : FieldEntry {
        Field(std::string n, V C::*m) : FieldEntry(std::move(n)), member(m) {}
        void Read(const JsonValue& json, T& target, FieldReader& reader) const override {
            FieldCodec<V>::Read(json, static_cast<C&>(target).*member, reader);
        }
        JsonValue Write(const T& source, FieldWriter* writer) const override {
            return FieldCodec<V>::Write(static_cast<const C&>(source).*member, writer);
        }
        void Copy(const T& from, T& to, FieldCloner& cloner) const override {
            FieldCodec<V>::Copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, cloner);
        }
        V C::*member;
    };
    const FieldEntry* Find(std::string_view name) const {
        for (const auto& field : _fields)
            if (field->name == name) return field.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<FieldEntry>> _fields;
};

// The fields of T, built once from T::DescribeFields (none when T has no such function).
template <class T>
const FieldList<T>& FieldsOf() {
    static const FieldList<T> list = [] {
        FieldList<T> fields;
        if constexpr (detail::DescribedRecord<T>) T::DescribeFields(fields);
        return fields;
    }();
    return list;
}

// Plain records with their own DescribeFields read and write as JSON objects.
template <class R>
struct FieldCodec<R, std::enable_if_t<detail::DescribedRecord<R> && !std::is_base_of_v<Object, R>>> {
    static void Read(const JsonValue& json, R& out, FieldReader& reader) { FieldsOf<R>().Read(json, out, reader); }
    static JsonValue Write(const R& value, FieldWriter* writer) { return FieldsOf<R>().Write(value, writer); }
    static void Copy(const R& from, R& to, FieldCloner& cloner) { FieldsOf<R>().Copy(from, to, cloner); }
};

}  // namespace engine
