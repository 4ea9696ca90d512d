# The browser build's libraries, as the same imported targets that Dependencies.cmake makes
# for the desktop, so that the targets of the project link the same names on both.
# scripts/build-web builds SDL2, SDL2_mixer, SQLite, Bullet, Dear ImGui, stb and GoogleTest
# for WebAssembly into one prefix and gives it as TUBE_RUNNER_WEB_PREFIX; the header-only
# libraries are Debian's own, linked into that prefix.
if(NOT TUBE_RUNNER_WEB_PREFIX)
  message(FATAL_ERROR "The browser build is made by scripts/build-web, which gives TUBE_RUNNER_WEB_PREFIX.")
endif()
set(web_prefix "${TUBE_RUNNER_WEB_PREFIX}")

# web_library(<target> [INCLUDE dir...] [LIBRARIES file...] [DEFINITIONS def...])
function(web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDE;LIBRARIES;DEFINITIONS")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_INCLUDE PREPEND "${web_prefix}/")
  list(TRANSFORM arg_LIBRARIES PREPEND "${web_prefix}/lib/")
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBRARIES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINITIONS}")
endfunction()

web_library(SDL2::SDL2 INCLUDE include/SDL2 LIBRARIES libSDL2.a)
web_library(SDL2_mixer::SDL2_mixer INCLUDE include/SDL2 LIBRARIES libSDL2_mixer.a libSDL2.a)
web_library(Bullet::Bullet INCLUDE include/bullet LIBRARIES libBullet.a)
web_library(SQLite::SQLite3 INCLUDE include LIBRARIES libsqlite3.a)
web_library(imgui::imgui INCLUDE include/imgui LIBRARIES libimgui.a)
web_library(stb::stb INCLUDE include LIBRARIES libstb.a)
web_library(glm::glm INCLUDE include)
web_library(fmt::fmt INCLUDE include DEFINITIONS FMT_HEADER_ONLY)
web_library(spdlog::spdlog INCLUDE include)
web_library(nlohmann_json::nlohmann_json INCLUDE include)
web_library(CLI11::CLI11 INCLUDE include)
web_library(GTest::gtest INCLUDE include LIBRARIES libgtest.a)
web_library(GTest::gmock INCLUDE include LIBRARIES libgtest.a)
web_library(GTest::gtest_main INCLUDE include LIBRARIES libgtest_main.a libgtest.a)

# No browser form, so they stand for nothing here: libcurl (the remote configuration goes
# through the browser's fetch), desktop OpenGL and EGL (WebGL 2 comes with Emscripten's
# GLES 3 headers) and threads (the build is single-threaded).
foreach(target CURL::libcurl OpenGL::OpenGL OpenGL::EGL Threads::Threads)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
endforeach()

# C++ exceptions are off in Emscripten by default; the engine reports errors through them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
