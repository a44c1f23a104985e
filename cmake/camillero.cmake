include(GoogleTest)

# One static library per source folder: every .cpp/.h of the folder, and its .qml files as the QML
# module Camillero.<Folder> (camillero_qml_module).
function(camillero_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(qml)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    string(SUBSTRING ${folder} 0 1 first)
    string(SUBSTRING ${folder} 1 -1 rest)
    string(TOUPPER ${first} first)
    camillero_qml_module(${name} Camillero.${first}${rest} ${qml})
  endif()
endfunction()

# The target's QML files (relative to the current source folder) as a QML module: the engine finds
# it under qrc:/qt/qml/ (every engine adds that import path, kit::addQmlModules), qmlcachegen
# compiles every file ahead of time, and the lint test checks it (tests/lint). A file with "pragma
# Singleton" is declared a singleton. The module has no plugin: it declares no C++ types, and the
# resources and compiled files of a static library reach every program that links it.
function(camillero_qml_module target uri)
  set(files ${ARGN})
  foreach(file ${files})
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${file} singleton REGEX "^pragma Singleton")
    if(singleton)
      set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
  qt_add_qml_module(${target} URI ${uri} VERSION 1.0 NO_PLUGIN RESOURCE_PREFIX /qt/qml QML_FILES ${files})
  set_property(GLOBAL APPEND PROPERTY CAMILLERO_QML_MODULES ${target})
endfunction()

# A GoogleTest executable whose cases are listed one by one in ctest, with a label.
function(camillero_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Qt6::Test Qt6::Gui)
  gtest_discover_tests(${name} PROPERTIES LABELS ${label}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" DISCOVERY_TIMEOUT 60)
  if(label STREQUAL "unit" OR label STREQUAL "integration")
    set_property(GLOBAL APPEND PROPERTY CAMILLERO_CHECK_TARGETS ${name})
  endif()
endfunction()

# A Google Benchmark executable; benchmarks print figures and are never part of ctest.
function(camillero_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# camillero_code_picture(DIR NAME COMMAND...): a code picture written by a real encoder (qrencode,
# zint) at build time, as DIR/NAME.png where the command says OUT; the file is appended to the
# caller's list `code_files`.
function(camillero_code_picture dir name)
  set(out ${dir}/${name}.png)
  list(TRANSFORM ARGN REPLACE "^OUT$" ${out})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ARGN}
    COMMENT "Encoding the code picture ${name}.png" VERBATIM)
  set(code_files ${code_files} ${out} PARENT_SCOPE)
endfunction()
