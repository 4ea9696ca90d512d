#pragma once
// SharedLibrary: a library opened while the program runs, rather than linked at its
// start, for libraries that bring many others with them and are needed only later or on
// a background thread (the sound mixer, the HTTP client): the program then starts
// without mapping and linking them. Its functions are looked up by name.

#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens the library of that file name (its soname, as "libcurl.so.4"); Opened() tells
    // whether it could, Problem() why not.
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Opened() const { return _handle != nullptr; }
    const std::string& Problem() const { return _problem; }

    // The function of that name, or null (with Problem() saying which was missing).
    template <class Function>
    bool Find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);
    void* _handle = nullptr;
    std::string _problem;
};

}  // namespace engine
