# The game's own code: one folder per subsystem, all in one library over the engine layer.
set(GAME_FOLDERS base run level values economy ui audio ads tools bot)
set(GAME_SOURCES "")
foreach(folder IN LISTS GAME_FOLDERS)
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND GAME_SOURCES ${folder_sources})
endforeach()

if(GAME_SOURCES)
  add_library(game OBJECT ${GAME_SOURCES})
  target_include_directories(game PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(game PUBLIC platform PRIVATE project_warnings)
else()
  # No subsystem has code yet; the target exists so that everything links against it.
  add_library(game INTERFACE)
  target_link_libraries(game INTERFACE platform)
endif()

# The bot's planner runs each frame of an autoplay run; its row-wide maxima want the
# vectoriser's full cost model.
set_source_files_properties("${CMAKE_SOURCE_DIR}/bot/TubePlanner.cpp" PROPERTIES COMPILE_OPTIONS "-O3")
