# Helpers that keep every folder's CMakeLists.txt to a line or two.

# client_library(<folder> [DEPS folder...] [PUBLIC_LIBS lib...])
# One static library per folder under src/, named client_<folder>, built from the
# folder's .cpp files. Headers are included as "<folder>/<file>.h".
function(client_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target client_${folder})
  if(sources)
    set(scope PUBLIC)
    add_library(${target} STATIC ${sources})
  else()  # headers only, so far
    set(scope INTERFACE)
    add_library(${target} INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${target} ${scope} client_${dep})
  endforeach()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${target} ${scope} ${ARG_PUBLIC_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CLIENT_LIBRARIES ${target})
endfunction()

# client_hot_sources(<file>...)
# The sanitized builds compile at -O0, where every vector intrinsic and every step of a
# standard algorithm is a call with its own checks: the few rows that every drawn frame and
# every decoded input runs through take much of the suite's time there. These files are
# compiled optimised in those builds, still with every sanitizer. Call it in the folder
# whose target holds the files.
function(client_hot_sources)
  if(CLIENT_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2
                                                   SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
