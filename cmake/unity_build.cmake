# The sanitized builds (the sanitized suite and the fuzz targets) and the browser build compile
# each game library's sources in batches ("unity" build): much of such a compile goes into the
# same headers and inline templates instantiated again in every source, and batching halves the
# libraries' build on a small CI machine. The desktop release build, which the benchmarks
# measure, compiles each source alone, and so do the test programs (their sources keep many
# same-named file-local helpers).
if(CRETACLASH_SANITIZE OR EMSCRIPTEN)
  set(cc_unity_default ON)
else()
  set(cc_unity_default OFF)
endif()
option(CRETACLASH_UNITY "Compile each game library's sources in batches" ${cc_unity_default})
set(CRETACLASH_UNITY_BATCH 8 CACHE STRING "Sources per batch when CRETACLASH_UNITY is on")

# Called around add_subdirectory(src): the libraries made in between are batched.
macro(cc_unity_begin)
  set(CMAKE_UNITY_BUILD ${CRETACLASH_UNITY})
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CRETACLASH_UNITY_BATCH})
endmacro()
macro(cc_unity_end)
  set(CMAKE_UNITY_BUILD OFF)
endmacro()

# Sources whose file-local helpers share a name with another source of the same library are
# compiled alone: list a file here when a batched build reports a redefinition or an ambiguous
# call, or give the helper a name of its own.
function(cc_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  set(files)
  foreach(f ${ARGN})
    list(APPEND files ${dir}/${f})
  endforeach()
  set_source_files_properties(${files} TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
