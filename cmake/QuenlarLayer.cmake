# A file added to a globbed target changes its source list; AutoMoc must then scan again, or the new class has no
# moc output in an existing build folder.
function(quenlar_track_sources target sources)
  list(JOIN sources "\n" source_list)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL "${source_list}\n")
    file(WRITE "${list_file}" "${source_list}\n")
    # AutoMoc reruns only when its stamp is gone: its own dependencies do not include the list of files.
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# quenlar_layer(<target> DIRS <dir>... [LINKS <target>...])
# One static library per layer; the sources of a layer are every .cpp/.h below its folders.
function(quenlar_layer target)
  cmake_parse_arguments(L "" "" "DIRS;LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources "${CMAKE_CURRENT_SOURCE_DIR}/empty_layer.cpp")
  endif()
  add_library(${target} STATIC ${sources})
  quenlar_track_sources(${target} "${sources}")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/generated")
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()
