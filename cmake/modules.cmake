# Every folder of engine/ and game/ is one module. Its sources are picked up by
# glob so that adding a file needs no edit here.
function(zs_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(zs_target_defaults target)
  target_compile_options(${target} PRIVATE ${ZS_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
