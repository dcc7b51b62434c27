# Recast, Detour and DetourCrowd as one imported target, Recast::Recast.
# Debian's librecast-dev installs the headers under recastnavigation/ and the
# libraries without any package configuration, so they are looked up here.
if(NOT TARGET Recast::Recast)
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  find_library(RECAST_LIBRARY Recast REQUIRED)
  find_library(DETOUR_LIBRARY Detour REQUIRED)
  find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
  add_library(Recast::Recast INTERFACE IMPORTED GLOBAL)
  target_include_directories(Recast::Recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  # DetourCrowd needs Detour, which it follows on the link line.
  target_link_libraries(Recast::Recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
endif()
