# The browser build (emscripten). Included by the top CMakeLists when the
# emscripten toolchain is in use; the desktop build never reads this file.
#
# Bullet, Recast/Detour and Ogg Vorbis are the wasm builds that
# scripts/web-bootstrap made from Debian's source packages. The header-only
# libraries (nlohmann-json, stb, {fmt}, fast_float, glm) are Debian's own headers,
# reached through links in the build tree so that the host's /usr/include is
# never on the wasm include path.
set(ZS_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/install" CACHE PATH
    "Libraries built for wasm by scripts/web-bootstrap")
if(NOT EXISTS "${ZS_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "${ZS_WEB_DEPS} has no wasm libraries; run scripts/web-bootstrap")
endif()

set(ZS_WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${ZS_WEB_HOST_HEADERS}")
foreach(dir IN ITEMS nlohmann stb fmt fast_float glm)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing; run scripts/web-bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${ZS_WEB_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()

# The toolchain's gaps (<coroutine>, std::bit_cast) are filled by the headers
# of one folder, searched before the toolchain's own.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/engine/platform/web/compat")
# Its clang finds the coroutine traits through that alias and would say so
# on every sequence.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ZS_WEB_HOST_HEADERS}")

function(zs_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(lib IN LISTS ARGN)
    list(APPEND paths "${ZS_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${paths})
endfunction()
zs_web_library(PkgConfig::BULLET BulletSoftBody BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${ZS_WEB_DEPS}/include/bullet")
zs_web_library(PkgConfig::VORBISFILE vorbisfile vorbis ogg)
target_include_directories(PkgConfig::VORBISFILE SYSTEM INTERFACE "${ZS_WEB_DEPS}/include")
zs_web_library(Recast::Recast DetourCrowd Detour Recast)
target_include_directories(Recast::Recast SYSTEM INTERFACE "${ZS_WEB_DEPS}/include/recastnavigation")

# The game reports bad content with exceptions inside its loaders.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Textures and sounds come from the tools of a native build (scripts/web runs
# them), and the programs land in one folder.
set(ZS_WEB_GENERATED_DIR "${PROJECT_SOURCE_DIR}/build/release/generated/Resources" CACHE PATH
    "Content made by the native build's tools")
set(ZS_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page and programs go")

# Debian's emscripten runs its JS optimiser with node at link time, and that
# finds Debian's acorn only through NODE_PATH.
find_path(ZS_NODE_ACORN_DIR acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZS_NODE_ACORN_DIR)
  message(FATAL_ERROR "Debian's node-acorn is missing; run scripts/web-bootstrap")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ZS_NODE_ACORN_DIR})
