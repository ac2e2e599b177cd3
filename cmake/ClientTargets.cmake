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
    # A precompiled header made at -O0 does not fit an optimised file.
    set(options -O2)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # The checks make each small inline function look dear to the inliner; a call it keeps
      # may go, at link time, to another file's unoptimised copy of that function.
      list(APPEND options -mllvm -inline-threshold=1000)
    endif()
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${options}"
                                                   SKIP_UNITY_BUILD_INCLUSION ON
                                                   SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# client_own_code_all_live(<target>...)
# A test, fuzz or benchmark program's own files are all reachable (each test registers
# itself): a section per function and datum, for the linker to drop the unused ones, buys
# nothing there and costs a tenth of their compile under the sanitizers.
function(client_own_code_all_live)
  if(CLIENT_SANITIZE)
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE -fno-function-sections -fno-data-sections)
    endforeach()
  endif()
endfunction()

# client_own_code_without_lines(<target>...)
# With CLIENT_DEBUG_INFO=lines (what CI builds), a test, fuzz or benchmark program's own files
# carry no line tables: an eighth of their compile under the sanitizers. A report still names
# each of their functions, and every frame in the client's code keeps its file and line; a
# failed assertion and an undefined-behaviour report carry their own.
function(client_own_code_without_lines)
  if(CLIENT_DEBUG_INFO STREQUAL "lines")
    foreach(target IN LISTS ARGN)
      # After the folder's -gline-tables-only, so it wins.
      target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g0>)
    endforeach()
  endif()
endfunction()

# The unity build: the .cpp files of each target are compiled in batches, each batch one
# translation unit, so that the headers and templates they share are parsed and instantiated
# once per batch instead of once per file (most of a file's compile time under the sanitizers).
# The dev preset turns it on; dev-gcc keeps it off, so that every file still proves it compiles
# alone. The files listed in cmake/UnityAlone.txt are compiled alone whatever the setting;
# scripts/unity-check finds the files that must be (or be changed). Batches of 16 took 56 %
# less CPU than no batches for a fresh dev build, batches of 8 50 %, batches of 32 another
# 13 % less than 16, batches of 64 another 10 % less than 32 (128 no less than 64); a change
# of one file recompiles its batch (the largest, about 30 s at 64: a developer who edits one
# file over and over may configure a smaller batch or none).
option(CLIENT_UNITY "Compile each target's .cpp files in batches of CLIENT_UNITY_BATCH" OFF)
set(CLIENT_UNITY_BATCH 64 CACHE STRING "The most .cpp files of one unity batch")

# Deferred to the end of the top folder, when every target exists: one place for all of them.
function(client_apply_unity)
  set(alone)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/UnityAlone.txt lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      list(APPEND alone ${PROJECT_SOURCE_DIR}/${line})
    endif()
  endforeach()

  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.cpp$")
      list(LENGTH sources count)
      if(count LESS 2)
        continue()  # nothing to share
      endif()
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                                 UNITY_BUILD_BATCH_SIZE ${CLIENT_UNITY_BATCH})
      foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
        if(source IN_LIST alone)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
if(CLIENT_UNITY)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL client_apply_unity)
endif()

