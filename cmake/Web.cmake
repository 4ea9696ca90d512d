# The browser build's programs (see scripts/build-web):
#   tube-runner        the page's program: tube-runner.js, .wasm and .data (the content
#                      folder and the UI font, preloaded into /content)
#   web_engine_tests   a few engine tests (frame order, lifecycle, routines, time, the
#                      store, JSON), run under node (tests/web/run) to catch what differs
#                      in WebAssembly

# Warnings that only this toolchain gives for sound code: its libc++ 13 has the coroutine
# types only as std::experimental (platform/time/Coroutine.h), which clang 14 accepts with
# a warning that its successor will not; EM_ASM blocks name their arguments $0, $1, ...
target_compile_options(project_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

# How the page's program is optimised when it is linked (wasm-opt).
set(TUBE_RUNNER_WEB_OPTIMIZE -O2 CACHE STRING "The optimisation of the page's program at its link")

# Link options of every browser program: WebGL 2 only (OpenGL ES 3.0), our own SDL2 build
# instead of Emscripten's SDL 1 emulation, one thread, memory that grows as needed.
set(web_link_options
  -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -lidbfs.js
  "@${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.rsp")
# SDL's audio resumes the browser's audio context at the first tap or key through
# Emscripten's autoResumeAudioContext. The names begin with '$', which no shell may see.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/web-library-functions.rsp"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

set_target_properties(tube-runner PROPERTIES SUFFIX ".js")
# The content and the two faces of the UI (platform/ui/FontAtlas.h, from fonts-dejavu-core)
# as scripts/build-web makes them smaller for the page; without it, as they are.
set(TUBE_RUNNER_WEB_CONTENT "${CMAKE_SOURCE_DIR}/content" CACHE PATH "The content folder that goes into the page")
set(TUBE_RUNNER_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "The folder of the UI's font files for the page")
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${TUBE_RUNNER_WEB_CONTENT}/*")
list(FILTER web_content EXCLUDE REGEX "/generators/")
set(web_fonts "${TUBE_RUNNER_WEB_FONTS}/DejaVuSans.ttf" "${TUBE_RUNNER_WEB_FONTS}/DejaVuSans-Bold.ttf")
set(web_font_options)
foreach(font ${web_fonts})
  get_filename_component(font_name "${font}" NAME)
  list(APPEND web_font_options "SHELL:--preload-file ${font}@/content/fonts/${font_name}")
endforeach()
# What the page asks the game (app/web/PageHooks.cpp).
target_sources(tube-runner PRIVATE "${CMAKE_SOURCE_DIR}/app/web/PageHooks.cpp")
target_link_libraries(tube-runner PRIVATE nlohmann_json::nlohmann_json)
# The browser's own pieces of the platform written in JavaScript.
set(web_pre_js "${CMAKE_SOURCE_DIR}/platform/storage/WebStorage.js")
set(web_js_libraries "${CMAKE_SOURCE_DIR}/platform/loop/WebPixelRatio.js")
target_link_options(tube-runner PRIVATE ${web_link_options} ${TUBE_RUNNER_WEB_OPTIMIZE}
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  "SHELL:--preload-file ${TUBE_RUNNER_WEB_CONTENT}@/content"
  "SHELL:--exclude-file ${TUBE_RUNNER_WEB_CONTENT}/generators"
  ${web_font_options}
  "SHELL:--pre-js ${web_pre_js}"
  "SHELL:--js-library ${web_js_libraries}")
set_property(TARGET tube-runner APPEND PROPERTY LINK_DEPENDS ${web_content} ${web_fonts} ${web_pre_js} ${web_js_libraries})

# ---- Engine tests under node
# The few store tests that need a second process or a full disk are left out when they run
# (tests/web/run).
set(web_test_sources
  tests/platform/loop/FrameOrderTest.cpp
  tests/platform/time/RoutineTest.cpp
  tests/platform/TimeTest.cpp
  tests/platform/scene/LifecycleTest.cpp
  tests/platform/storage/StoredSettingsTest.cpp
  tests/platform/storage/JsonTest.cpp)
list(TRANSFORM web_test_sources PREPEND "${CMAKE_SOURCE_DIR}/")
file(GLOB web_test_support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
add_executable(web_engine_tests EXCLUDE_FROM_ALL ${web_test_sources} ${web_test_support})
set_target_properties(web_engine_tests PROPERTIES SUFFIX ".js")
target_include_directories(web_engine_tests PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(web_engine_tests PRIVATE
  TEST_CONTENT_DIR="/content" TEST_FIXTURES_DIR="/fixtures" TUBE_RUNNER_BINARY="")
target_link_libraries(web_engine_tests PRIVATE platform GTest::gtest_main GTest::gmock project_warnings)
# Optimised a little only: they run for a second, and a shorter build matters more.
set_source_files_properties(${web_test_sources} ${web_test_support} PROPERTIES COMPILE_OPTIONS -O1)
target_link_options(web_engine_tests PRIVATE ${web_link_options} -O1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
