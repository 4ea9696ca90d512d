#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* fileName) {
    _handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* error = dlerror();
        _problem = error ? error : std::string(fileName) + " cannot be opened";
    }
}

// The library stays loaded: what it made (threads, handlers) may outlive its last user.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::Symbol(const char* name) {
    if (!_handle) return nullptr;
    void* symbol = dlsym(_handle, name);
    if (!symbol) _problem = std::string("the library has no ") + name;
    return symbol;
}

}  // namespace engine
