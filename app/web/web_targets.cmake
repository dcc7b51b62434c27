# Programs of the browser build (included by app/CMakeLists.txt under
# emscripten). APP_SOURCES holds the shared sources and app/web/.
set(WEB_SHARED ${APP_SOURCES})
list(FILTER WEB_SHARED EXCLUDE REGEX "/web/(node|browser)_front_end\\.cpp$")

# zombie-sweep-node: the headless game under node, reading and writing the
# real file system (the autoplay test and the trace comparison).
add_executable(zombie-sweep-node ${WEB_SHARED} web/node_front_end.cpp
  ${PROJECT_SOURCE_DIR}/engine/platform/web/web_locale.cpp)
zs_target_defaults(zombie-sweep-node)
target_link_libraries(zombie-sweep-node PRIVATE game engine)
target_compile_definitions(zombie-sweep-node PRIVATE ZS_ASSETS_DIR="${ZS_ASSETS_DIR}"
  ZS_GENERATED_DIR="${ZS_WEB_GENERATED_DIR}")
target_link_options(zombie-sweep-node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
set_target_properties(zombie-sweep-node PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${ZS_WEB_OUT}")

# zombie-sweep: the page (build/web/index.html, from app/web/index.html, with
# index.js, index.wasm and index.data, the content). Drawn with WebGL2 from the renderer's sources.
file(GLOB WEB_GL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/render/gl/*.cpp)
list(FILTER WEB_GL_SOURCES EXCLUDE REGEX "/offscreen_context\\.cpp$")
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/platform/web/*.cpp)

# The content, staged for the page: assets/ and the generated textures and
# sounds, with the music encoded as Ogg Vorbis (WAV would be most of the
# download).
set(WEB_CONTENT "${CMAKE_BINARY_DIR}/content")
add_custom_target(web_content
  COMMAND ${CMAKE_COMMAND} -DASSETS=${ZS_ASSETS_DIR} -DGENERATED=${ZS_WEB_GENERATED_DIR}
          -DOUT=${WEB_CONTENT} -P ${CMAKE_CURRENT_SOURCE_DIR}/web/stage_content.cmake
  BYPRODUCTS ${WEB_CONTENT}/stamp
  COMMENT "Staging the page's content")

add_executable(zombie-sweep ${WEB_SHARED} web/browser_front_end.cpp ${WEB_GL_SOURCES}
  ${WEB_PLATFORM_SOURCES})
zs_target_defaults(zombie-sweep)
target_link_libraries(zombie-sweep PRIVATE game engine)
target_compile_definitions(zombie-sweep PRIVATE ZS_ASSETS_DIR="/assets"
  ZS_GENERATED_DIR="/generated/Resources")
add_dependencies(zombie-sweep web_content)
target_link_options(zombie-sweep PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,callMain
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -lidbfs.js
  "--preload-file=${WEB_CONTENT}/assets@/assets"
  # The text font, where the desktop finds it (Debian's fonts-dejavu-core).
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "--preload-file=${WEB_CONTENT}/generated@/generated/Resources")
set_target_properties(zombie-sweep PROPERTIES OUTPUT_NAME index SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${ZS_WEB_OUT}" LINK_DEPENDS "${WEB_CONTENT}/stamp")
# The page itself is a file of its own, next to what it loads.
add_custom_command(TARGET zombie-sweep POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
          ${ZS_WEB_OUT}/index.html)
