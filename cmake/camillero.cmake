include(GoogleTest)

# One static library per source folder: every .cpp/.h of the folder, and its .qml files as
# resources under qrc:/qml/ (one flat folder, so components find each other by name).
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
    qt_add_resources(${name} "${name}_qml" PREFIX "/qml" FILES ${qml})
  endif()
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
