#pragma once
// Any field type (see platform/scene/Fields.h) as JSON text and back. Reading back what
// was written gives the same value exactly, 64-bit integers and doubles included.
//
//   std::string text = Json::Write(Vector3(1, 2, 3));      // {"x":1.0,"y":2.0,"z":3.0}
//   auto back = Json::Read<Vector3>(text);

#include <string>
#include <string_view>

#include "platform/scene/Fields.h"
#include "platform/storage/JsonValue.h"

namespace engine {

class Json {
public:
    template <class T>
    static std::string Write(const T& value) {
        return PrintJson(FieldCodec<T>::Write(value, nullptr));
    }
    // Throws ContentError when the text is not JSON or not a T.
    template <class T>
    static T Read(std::string_view text, std::string_view source = "JSON text") {
        FieldReader reader{std::string(source)};
        T value{};
        FieldCodec<T>::Read(ParseJson(text, source), value, reader);
        return value;
    }
};

}  // namespace engine
