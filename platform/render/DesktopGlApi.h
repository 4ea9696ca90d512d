#pragma once
// The OpenGL declarations the renderer is compiled against on the desktop (the core
// profile's). Code includes "platform/render/GlApi.h"; the browser's is WebGlApi.h.

#include <GL/glcorearb.h>
