#pragma once
// The OpenGL functions and constants the renderer draws with in the browser: OpenGL ES 3.0,
// which is WebGL 2. Code includes "platform/render/GlApi.h"; the desktop's is DesktopGlApi.h.

#include <GLES3/gl3.h>
