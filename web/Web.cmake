# The web target: parkline.js + parkline.wasm, loaded by web/index.html. Included by the top
# CMakeLists.txt under emscripten only; web/build.sh runs the whole build.

# Every file of the build, through the engine's public options:
#  - LibcxxCompat.h fills in what emscripten's libc++ 13 lacks of C++20 (std::bit_cast,
#    floating-point <charconv>);
#  - clang 14 lowers a coroutine's symmetric transfer (an await_suspend returning a handle, as
#    a routine's last step does) to a guaranteed tail call, which wasm has only with the
#    tail-call feature (Chrome 112, Firefox 121, Safari 18.2 and later).
target_compile_options(parkline_engine PUBLIC
  "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/platform/web/LibcxxCompat.h"
  -mtail-call
  -Wno-deprecated-experimental-coroutine
)

# The font, cut down to the Unicode blocks the font atlas bakes from (Font.cpp,
# BakedCodepoints), whole blocks so that a few more baked characters still find their glyphs:
# the same atlas, metrics and kerning in 81 KB gzipped instead of 382 KB. Hinting goes too;
# stb_truetype never reads it.
find_program(PARKLINE_PYFTSUBSET pyftsubset)
if(NOT PARKLINE_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset (Debian package fonttools) is missing: run web/build.sh")
endif()
set(PARKLINE_WEB_FONT_IN ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans.ttf)
set(PARKLINE_WEB_FONT ${CMAKE_BINARY_DIR}/web-content/DejaVuSans.ttf)
set(PARKLINE_WEB_UNICODES
  "U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-04FF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+25A0-25FF,U+2700-27BF,U+FFFD")
add_custom_command(OUTPUT ${PARKLINE_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-content
  COMMAND ${PARKLINE_PYFTSUBSET} ${PARKLINE_WEB_FONT_IN} --unicodes=${PARKLINE_WEB_UNICODES}
          --no-hinting --layout-features=kern --drop-tables+=MATH,GSUB,FFTM
          --output-file=${PARKLINE_WEB_FONT}
  DEPENDS ${PARKLINE_WEB_FONT_IN}
  COMMENT "Subsetting the font for the web"
  VERBATIM)
add_custom_target(parkline_web_font DEPENDS ${PARKLINE_WEB_FONT})

target_sources(parkline PRIVATE ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
add_dependencies(parkline parkline_web_font)
set_target_properties(parkline PROPERTIES SUFFIX ".js")
file(GLOB PARKLINE_WEB_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/levels/*)
set_property(TARGET parkline APPEND PROPERTY LINK_DEPENDS ${PARKLINE_WEB_FONT} ${PARKLINE_WEB_LEVELS})
target_link_options(parkline PRIVATE
  -mtail-call
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # Sound: emscripten's OpenAL, which plays through Web Audio.
  -lopenal
  # Levels and the font live under /content in the module's own file system.
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/content/levels@/content/levels"
  "SHELL:--embed-file ${PARKLINE_WEB_FONT}@/content/fonts/DejaVuSans.ttf"
)
