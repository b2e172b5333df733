# The floor programs (bench/floor/): the least a frame, a window and a page cost on this machine,
# measured by tools/bench.sh beside the game's figures. Included by the top CMakeLists.txt after
# the game's target, so the web floor links with the game's own link options.
if(EMSCRIPTEN)
  add_executable(parkline_web_floor ${CMAKE_CURRENT_LIST_DIR}/web_floor.cpp)
  get_target_property(parkline_floor_link_options parkline LINK_OPTIONS)
  target_link_options(parkline_web_floor PRIVATE ${parkline_floor_link_options})
  set_target_properties(parkline_web_floor PROPERTIES SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
  add_custom_command(TARGET parkline_web_floor POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/web_floor.html ${CMAKE_BINARY_DIR}/floor/index.html)
elseif(PARKLINE_WINDOW AND NOT PARKLINE_FUZZ)
  add_executable(parkline_render_floor ${CMAKE_CURRENT_LIST_DIR}/render_floor.cpp)
  target_link_libraries(parkline_render_floor PRIVATE glfw OpenGL::GL)
endif()
