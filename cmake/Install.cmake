# The game installed as a desktop program (cmake --install, and the Debian package of
# cmake/Package.cmake), under the prefix:
#
#   games/tube-runner                             the program
#   share/doc/tube-runner/                        its copyright and changelog
#   share/tube-runner/                            its content, which the program finds beside it
#   share/applications/<id>.desktop               the entry in the desktop's menu
#   share/icons/hicolor/<n>x<n>/apps/<id>.png     its icon, 16 to 512 pixels
#   share/metainfo/<id>.metainfo.xml              what software centres show of it
#   share/man/man6/tube-runner.6.gz               the manual page, made from --help
#
# <id> is the package identifier of content/settings.json. The desktop files and the
# icons live in packaging/linux/; content/generators/make_images.py draws the icons.
if(EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

set(desktop_sources "${CMAKE_SOURCE_DIR}/packaging/linux")
set(desktop_generated "${CMAKE_BINARY_DIR}/packaging")

file(READ "${TUBE_RUNNER_CONTENT_DIR}/settings.json" settings_json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TUBE_RUNNER_CONTENT_DIR}/settings.json")
string(JSON TUBE_RUNNER_APP_ID GET "${settings_json}" packageIdentifier)
set(TUBE_RUNNER_HOMEPAGE "https://tuberunner.org")
set(TUBE_RUNNER_SCREENSHOTS "${TUBE_RUNNER_HOMEPAGE}/screenshots" CACHE STRING
    "Where the screenshots that software centres show are published (menu.png, run.png, game-over.png)")
set(TUBE_RUNNER_ICON_SIZES 16 22 24 32 48 64 128 256 512)

configure_file("${desktop_sources}/tube-runner.desktop.in" "${desktop_generated}/${TUBE_RUNNER_APP_ID}.desktop" @ONLY)
configure_file("${desktop_sources}/tube-runner.metainfo.xml.in" "${desktop_generated}/${TUBE_RUNNER_APP_ID}.metainfo.xml" @ONLY)

# ---- The manual page: help2man over the built program, else a plain page of --help
set(man_page "${desktop_generated}/tube-runner.6")
set(man_name "run along the inside of an endless tube")
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM)
  set(make_man_page "${HELP2MAN_PROGRAM}" --no-info --section=6 "--name=${man_name}"
      "--include=${desktop_sources}/tube-runner.h2m" "--output=${man_page}" $<TARGET_FILE:tube-runner>)
else()
  set(make_man_page "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:tube-runner> "-DOUTPUT=${man_page}" "-DNAME=${man_name}"
      "-DINCLUDE=${desktop_sources}/tube-runner.h2m" -P "${desktop_sources}/HelpToMan.cmake")
endif()
add_custom_command(OUTPUT "${man_page}.gz"
  COMMAND ${make_man_page}
  COMMAND gzip -9nf "${man_page}"
  DEPENDS tube-runner "${desktop_sources}/tube-runner.h2m" "${desktop_sources}/HelpToMan.cmake"
  COMMENT "Making the manual page from tube-runner --help"
  VERBATIM)
add_custom_target(man-page ALL DEPENDS "${man_page}.gz")

# ---- The changelog, compressed as Debian's policy has it
set(changelog "${desktop_generated}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND gzip -9nc "${desktop_sources}/changelog" > "${changelog}"
  DEPENDS "${desktop_sources}/changelog"
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS "${changelog}")

# ---- What goes where
# A game: the program goes to games/ (/usr/games), which is on a player's PATH. Its
# .comment section (the compiler's name) is taken out: it tells a player nothing.
install(TARGETS tube-runner RUNTIME DESTINATION games)
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/tube-runner\")")
install(FILES "${desktop_sources}/copyright" "${changelog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tube-runner")
install(DIRECTORY "${TUBE_RUNNER_CONTENT_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/tube-runner"
  PATTERN generators EXCLUDE
  PATTERN __pycache__ EXCLUDE)
install(FILES "${desktop_generated}/${TUBE_RUNNER_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${desktop_generated}/${TUBE_RUNNER_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size IN LISTS TUBE_RUNNER_ICON_SIZES)
  install(FILES "${desktop_sources}/icons/tube-runner-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME "${TUBE_RUNNER_APP_ID}.png")
endforeach()
install(FILES "${man_page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
