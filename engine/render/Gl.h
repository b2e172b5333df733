// The one place that includes OpenGL: desktop GL 3.3 core or OpenGL ES 3.0 (WebGL2).
// The backend uses only calls both have, so one source serves both targets.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define PARKLINE_GLSL_VERSION "#version 300 es\n"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#define PARKLINE_GLSL_VERSION "#version 330 core\n"
#endif
