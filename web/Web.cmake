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

# Size first: web/build.sh compiles and links at -Oz, and only the files a frame of play spends
# its time in keep -O2, where GLM's small vector and matrix operators are inlined. -Oz
# everywhere would make those operators calls in the transforms, ray casts and the renderer's
# matrices; these files are where the main thread's profile of a level in play shows its time
# (docs/performance.md, "Web build").
set(PARKLINE_WEB_HOT_SOURCES
  engine/core/Camera.cpp engine/core/Math.cpp engine/core/Routine.cpp engine/core/SceneObject.cpp
  engine/core/World.cpp
  engine/physics/Collider.cpp engine/physics/OrientedBox.cpp engine/physics/Physics.cpp
  engine/physics/Rigidbody.cpp
  engine/render/Animator.cpp engine/render/GlRenderer.cpp engine/render/LineRenderer.cpp
  engine/render/Material.cpp engine/render/Mesh.cpp engine/render/ParticleSystem.cpp
  engine/render/Renderer.cpp engine/render/TextMesh.cpp
  engine/ui/Canvas.cpp engine/ui/DrawList.cpp engine/ui/Graphic.cpp engine/ui/RectTransform.cpp
  engine/ui/Ui.cpp
  engine/platform/web/WebLoop.cpp
  Scripts/Main/Car.cpp Scripts/Main/CarParking.cpp Scripts/Main/CarSensors.cpp Scripts/Main/Cell.cpp
  Scripts/Main/Park.cpp
)
list(TRANSFORM PARKLINE_WEB_HOT_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${PARKLINE_WEB_HOT_SOURCES} PROPERTIES COMPILE_OPTIONS "-O2;-finline-functions")

# Binaryen's -Oz once more over the finished module: emscripten's own run comes before it drops
# the exports and imports nothing uses, and a second run finds what that leaves (3 KB gzipped).
# The features are exactly those the module uses (wasm exceptions and tail calls), so the pass
# brings in no instruction a browser that runs the build lacks.
find_program(PARKLINE_WASM_OPT wasm-opt)
if(NOT PARKLINE_WASM_OPT)
  message(FATAL_ERROR "wasm-opt (binaryen, which Debian's emscripten brings) is missing: run web/build.sh")
endif()

# The font, cut down to exactly the characters the font atlas bakes (engine/ui/BakedCodepoints.inc,
# the list Font.cpp bakes from): the same atlas, metrics and kerning in 22 KB gzipped instead of
# 382 KB for the whole font. Hinting goes too, and the tables stb_truetype never reads.
find_program(PARKLINE_PYFTSUBSET pyftsubset)
if(NOT PARKLINE_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset (Debian package fonttools) is missing: run web/build.sh")
endif()
set(PARKLINE_WEB_FONT_IN ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans.ttf)
set(PARKLINE_WEB_FONT ${CMAKE_BINARY_DIR}/web-content/DejaVuSans.ttf)
set(PARKLINE_BAKED_LIST ${CMAKE_SOURCE_DIR}/engine/ui/BakedCodepoints.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PARKLINE_BAKED_LIST})
file(STRINGS ${PARKLINE_BAKED_LIST} parkline_baked REGEX "^PL_BAKED")
set(PARKLINE_WEB_UNICODES)
foreach(line IN LISTS parkline_baked)
  if(NOT line MATCHES "^PL_BAKED\\(0x([0-9A-Fa-f]+), *0x([0-9A-Fa-f]+)\\)")
    message(FATAL_ERROR "${PARKLINE_BAKED_LIST}: cannot read '${line}'")
  endif()
  list(APPEND PARKLINE_WEB_UNICODES "U+${CMAKE_MATCH_1}-${CMAKE_MATCH_2}")
endforeach()
list(JOIN PARKLINE_WEB_UNICODES "," PARKLINE_WEB_UNICODES)
add_custom_command(OUTPUT ${PARKLINE_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-content
  COMMAND ${PARKLINE_PYFTSUBSET} ${PARKLINE_WEB_FONT_IN} --unicodes=${PARKLINE_WEB_UNICODES}
          --no-hinting --layout-features=kern --drop-tables+=MATH,GSUB,FFTM,GDEF,gasp,name,post,OS/2
          --output-file=${PARKLINE_WEB_FONT}
  DEPENDS ${PARKLINE_WEB_FONT_IN} ${PARKLINE_BAKED_LIST}
  COMMENT "Subsetting the font for the web"
  VERBATIM)

# The levels and the cut font, compiled into the module as a table of files that ReadInputFile
# and the level listing read (engine/io/BuiltInFiles.h): the page links no file system.
file(GLOB PARKLINE_WEB_LEVELS LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/levels/*)
set(PARKLINE_WEB_FILES "${PARKLINE_WEB_FONT}@/content/fonts/DejaVuSans.ttf")
foreach(level IN LISTS PARKLINE_WEB_LEVELS)
  get_filename_component(level_name ${level} NAME)
  list(APPEND PARKLINE_WEB_FILES "${level}@/content/levels/${level_name}")
endforeach()
set(PARKLINE_WEB_TABLE ${CMAKE_BINARY_DIR}/web-content/BuiltInFiles.cpp)
add_custom_command(OUTPUT ${PARKLINE_WEB_TABLE}
  COMMAND ${CMAKE_COMMAND} -DOUT=${PARKLINE_WEB_TABLE} "-DFILES=${PARKLINE_WEB_FILES}"
          -P ${CMAKE_SOURCE_DIR}/web/BuiltInFiles.cmake
  DEPENDS ${PARKLINE_WEB_FONT} ${PARKLINE_WEB_LEVELS} ${CMAKE_SOURCE_DIR}/web/BuiltInFiles.cmake
  COMMENT "Compiling the levels and the font into a table"
  VERBATIM)
target_sources(parkline_engine PRIVATE ${PARKLINE_WEB_TABLE})

# Debian's emscripten 3.1.6 runs the closure compiler of its time, pinned in web/package.json
# (today's release rejects its externs); web/build.sh installs it with npm ci.
set(PARKLINE_CLOSURE ${CMAKE_SOURCE_DIR}/web/node_modules/.bin/google-closure-compiler)
if(NOT EXISTS ${PARKLINE_CLOSURE})
  message(FATAL_ERROR "${PARKLINE_CLOSURE} is missing: run web/build.sh (npm ci in web/)")
endif()
# Every link from here on (the game, and the web floor, which links with the game's options).
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${PARKLINE_CLOSURE})

# The page's main(): the game and its test hook, none of the command line's tools.
add_executable(parkline ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
target_link_libraries(parkline PRIVATE parkline_state)
set_target_properties(parkline PROPERTIES SUFFIX ".js")
add_custom_command(TARGET parkline POST_BUILD
  COMMAND ${PARKLINE_WASM_OPT} --enable-exception-handling --enable-tail-call -Oz
          ${CMAKE_BINARY_DIR}/parkline.wasm -o ${CMAKE_BINARY_DIR}/parkline.wasm
  VERBATIM)
set_property(TARGET parkline APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/closure-externs.js)
target_link_options(parkline PRIVATE
  -mtail-call
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # Binaryen's whole-module pass at its smallest setting (the files' own -O levels stay), and
  # emscripten's small allocator: 5 KB less between them, no measurable cost per frame.
  -Oz
  -sMALLOC=emmalloc
  # The closure compiler for the JavaScript (18 KB less gzipped); web/closure-externs.js keeps
  # the names the page and the browser tests share with the engine.
  "SHELL:--closure 1"
  "SHELL:--closure-args=--externs=${CMAKE_SOURCE_DIR}/web/closure-externs.js"
  # Of the settings emscripten's runtime reads off Module, only those web/index.html passes
  # (the engine's own, such as maxPixelRatio, are read by its page glue); and C strings read
  # by the browser's TextDecoder alone, which every browser that runs the build has.
  -sINCOMING_MODULE_JS_API=instantiateWasm,onAbort
  -sTEXTDECODER=2
  # No file system: the levels and the font are data in the module (BuiltInFiles above), the
  # store is localStorage, and printf's lines go to the console through emscripten's own small
  # writer (7 KB less of the gzipped JavaScript).
  -sFILESYSTEM=0
)
