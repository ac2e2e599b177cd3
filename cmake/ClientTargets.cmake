# Helpers that keep every folder's CMakeLists.txt to a line or two.

# client_library(<folder> [DEPS lib...] [PUBLIC_LIBS lib...])
# One static library per folder under src/, named client_<folder>, built from the
# folder's .cpp files. Headers are included as "<folder>/<file>.h".
function(client_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target client_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${target} PUBLIC client_${dep})
  endforeach()
  if(ARG_PUBLIC_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY CLIENT_LIBRARIES ${target})
endfunction()
