# The Debian package: scripts/package (cpack -G DEB in the build folder) makes
# tube-runner_<version>_<architecture>.deb of the install rules (cmake/Install.cmake),
# installing into /usr. The program in it is stripped; the build keeps its debug
# information. Its dependencies are the packages of the shared libraries the program
# links (dpkg-shlibdeps finds them), and the font and helpers it loads at run time.
if(EMSCRIPTEN)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tube-runner)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tube Runner")
set(CPACK_PACKAGE_CONTACT "Tube Runner <support@tuberunner.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless runner inside a tube")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Your ball races along the inside wall of a tube that never ends.\nTurn around the tube's axis to dodge the obstacles and collect coins;\nevery obstacle you hit costs one of three lives, a short video continues\na run up to four times, and coins buy new skins for the ball. Play with\nthe mouse, the arrow keys, a touch screen or a game controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TUBE_RUNNER_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the UI font, the sound mixer and
# the HTTP client (which the program opens when it needs them, platform/core/
# SharedLibrary.h), and the OpenGL window-system libraries SDL opens itself (GLX on X11,
# EGL on Wayland and offscreen), which bring a driver with them; the desktop's URL opener
# (store pages, the privacy policy) is welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0 (>= 2.6), libcurl4 (>= 7.84), libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
