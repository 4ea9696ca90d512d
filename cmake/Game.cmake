# The game's own code: one library per folder, in layers. Each folder builds on the
# folders named after it below (and on what they build on) and on the engine layer,
# never on a folder above it:
#
#   bot       plays the game through its panels, for tests and figures
#   ui        the panels, the UI manager, the shared UI and scene switches
#   run       the run controller, the player, the camera, the game statistics
#   level     the level streamer, tiles and their selection, obstacles, coins
#   economy   the coin wallet, skins and daily rewards      audio   music, sounds, vibration
#   ads       the game's ad controller                      tools   sprite and capture tools
#   values    the value framework
#   base      what every folder shares: the singleton bases, the stored-settings
#             wrapper, the show/hide panel base and the loading panel
#   platform/ the engine, which knows nothing of the game
#
# The build keeps to it: a folder's library sees only its own headers, the headers of
# the folders it builds on and the engine's (each folder has an include root of its own
# in the build tree, and only linking a folder's library puts that root on the include
# path), so an include the wrong way fails to compile: "No such file or directory".
# tests/layering checks that it does.
set(GAME_LAYERS
  "base:"
  "values:base"
  "ads:base"
  "tools:base"
  "audio:values"
  "economy:values"
  "level:audio values"
  "run:level economy audio"
  "ui:run ads"
  "bot:ui")

# The include root of a folder: a directory that holds only a link to that folder.
function(game_include_root folder out)
  set(root "${CMAKE_BINARY_DIR}/include/${folder}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

set(GAME_LIBRARIES "")
set(GAME_FOLDERS "")
foreach(layer IN LISTS GAME_LAYERS)
  string(REPLACE ":" ";" parts "${layer}")
  list(POP_FRONT parts folder)
  separate_arguments(below UNIX_COMMAND "${parts}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "The game folder ${folder}/ has no sources")
  endif()
  game_include_root(${folder} root)
  # An object library: every program links all of its objects, so that the types that
  # register themselves in their own files (ENGINE_REGISTER_COMPONENT) are always there.
  add_library(game_${folder} OBJECT ${sources})
  target_include_directories(game_${folder} PUBLIC "${root}")
  list(TRANSFORM below PREPEND game_)
  target_link_libraries(game_${folder} PUBLIC platform ${below} PRIVATE project_warnings)
  list(APPEND GAME_LIBRARIES game_${folder})
  list(APPEND GAME_FOLDERS ${folder})
endforeach()

# A new folder of code must have its place above, or it would not be built.
file(GLOB top_level_code RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/*/*.cpp" "${CMAKE_SOURCE_DIR}/*/*.h")
set(not_game_folders app bench fuzz platform tests)
foreach(file IN LISTS top_level_code)
  string(REGEX REPLACE "/.*" "" entry "${file}")
  if(NOT entry IN_LIST not_game_folders AND NOT entry IN_LIST GAME_FOLDERS)
    message(FATAL_ERROR "The folder ${entry}/ has code but no place in the game's layers (cmake/Game.cmake)")
  endif()
endforeach()

# The whole game for the programs and tests: every folder's objects and headers. (Objects
# of object libraries reach only the targets that link them directly, hence the sources.)
add_library(game INTERFACE)
target_link_libraries(game INTERFACE ${GAME_LIBRARIES})
foreach(library IN LISTS GAME_LIBRARIES)
  target_sources(game INTERFACE $<TARGET_OBJECTS:${library}>)
endforeach()

# The bot's planner runs each frame of an autoplay run; its row-wide maxima want the
# vectoriser's full cost model.
set_source_files_properties("${CMAKE_SOURCE_DIR}/bot/TubePlanner.cpp" PROPERTIES COMPILE_OPTIONS "-O3")
