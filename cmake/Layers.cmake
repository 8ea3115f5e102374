# mw_add_layer(NAME [DEPS ...] [EXCLUDE ...]): one static library from every
# source of a layer folder (subfolders included, the EXCLUDE paths relative to
# the folder left out), with the repository root on the include path.
function(mw_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A layer whose sources have not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# mw_add_programs(LIBS ...): one executable per source file in this folder tree,
# named <folder>_<file>; used for tests, benchmarks and fuzz targets.
function(mw_add_programs prefix)
  cmake_parse_arguments(ARG "" "PATTERN" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PATTERN})
  set(made "")
  foreach(src ${sources})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
    if(rel MATCHES "^support/")
      continue()
    endif()
    string(REGEX REPLACE "\\.cpp$" "" stem ${rel})
    string(REPLACE "/" "_" stem ${stem})
    set(target ${prefix}_${stem})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    list(APPEND made ${target})
  endforeach()
  set(MW_PROGRAMS ${made} PARENT_SCOPE)
endfunction()
