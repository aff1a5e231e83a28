# The project's static libraries as an existing build made them
# (VANTARO_BUILD_DIR), for the benchmark programs, which stay out of the main
# build and out of CTest. Included by each bench/<name>/CMakeLists.txt after
# its project().
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(VANTARO_BUILD_DIR "" CACHE PATH "A configured and built tree of the project")
if(NOT EXISTS ${VANTARO_BUILD_DIR}/src/designtime/libvantaro_shell.a)
  message(FATAL_ERROR "No built environment library under VANTARO_BUILD_DIR='${VANTARO_BUILD_DIR}'")
endif()
get_filename_component(VANTARO_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network WebEngineWidgets WebChannel Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
find_package(pugixml REQUIRED)

# The project's static libraries as they were built, with what they link.
add_library(vantaro_shared STATIC IMPORTED)
set_target_properties(vantaro_shared PROPERTIES
  IMPORTED_LOCATION ${VANTARO_BUILD_DIR}/src/shared/libvantaro_shared.a
  INTERFACE_INCLUDE_DIRECTORIES ${VANTARO_SOURCE_DIR}/src
  INTERFACE_LINK_LIBRARIES "Qt6::Core;Qt6::Gui;pugixml::pugixml")
# The picture functions and desktop helpers, linked whole as the environment
# links them (no code names the functions' table: the picture engine finds it).
add_library(vantaro_pictures STATIC IMPORTED)
set_target_properties(vantaro_pictures PROPERTIES
  IMPORTED_LOCATION ${VANTARO_BUILD_DIR}/src/shared/libvantaro_pictures.a
  INTERFACE_LINK_LIBRARIES "vantaro_shared;Qt6::Gui")
add_library(vantaro_model STATIC IMPORTED)
set_target_properties(vantaro_model PROPERTIES
  IMPORTED_LOCATION ${VANTARO_BUILD_DIR}/src/designtime/libvantaro_model.a
  INTERFACE_LINK_LIBRARIES "vantaro_shared;$<LINK_LIBRARY:WHOLE_ARCHIVE,vantaro_pictures>")
# The environment's floors, bottom up, each linking the one before it, so
# that every floor comes before the floors below it on the link line.
set(below "vantaro_model;Qt6::Widgets;Qt6::Network;Qt6::WebEngineWidgets;Qt6::WebChannel;PkgConfig::MICROHTTPD")
foreach(floor IN ITEMS ollama widgets editor ai designer panels shell)
  add_library(vantaro_${floor} STATIC IMPORTED)
  set_target_properties(vantaro_${floor} PROPERTIES
    IMPORTED_LOCATION ${VANTARO_BUILD_DIR}/src/designtime/libvantaro_${floor}.a
    INTERFACE_LINK_LIBRARIES "${below}")
  set(below vantaro_${floor})
endforeach()
add_library(vantaro_environment INTERFACE IMPORTED)
set_target_properties(vantaro_environment PROPERTIES INTERFACE_LINK_LIBRARIES vantaro_shell)

# A benchmark program of one source file over the environment's libraries,
# with the string-safety defines of the project's own libraries; extra
# arguments are further compile definitions.
function(vantaro_bench_program Target Source)
  add_executable(${Target} ${Source})
  target_compile_definitions(${Target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII ${ARGN})
  target_link_libraries(${Target} PRIVATE vantaro_environment Qt6::Test)
endfunction()
