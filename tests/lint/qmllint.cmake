# qmllint over the application's QML modules as they are built: each module's files as the build
# lays the module out (its qmldir and type information beside them, the other modules under
# IMPORTS), one file at a time, since a run over several lets the imports of one file's stand for
# another's. Findings name the source file. Any warning in our files fails, with two kinds of Qt
# 6.4's findings left aside because later Qt no longer reports them:
# - "Unqualified access" to an id of the same file from inside a component (a delegate, a
#   Loader's sourceComponent): 6.5 allows it with ComponentBehavior: Bound, 6.4 lints every such
#   use. Any other unqualified name (a typo, a model role used from a nested item) still fails.
# - Methods 6.4 cannot see on the types it gives them: Qt.callLater, a QStringList's indexOf,
#   Qt.styleHints' properties.
#
#   cmake -DQMLLINT=... -DIMPORTS=DIR -DREPORT=FILE.json -DMODULES="src_dir=built_dir|..."
#         -DFILES="src_dir/a.qml|..." -P qmllint.cmake

cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" modules "${MODULES}")
string(REPLACE "|" ";" sources "${FILES}")
list(LENGTH sources file_count)
if(file_count EQUAL 0)
  message(FATAL_ERROR "qmllint: no QML files given")
endif()

set(findings 0)
foreach(source ${sources})
  get_filename_component(source_dir ${source} DIRECTORY)
  get_filename_component(name ${source} NAME)
  set(path)
  foreach(module ${modules})
    string(REPLACE "=" ";" pair "${module}")
    list(GET pair 0 module_source)
    list(GET pair 1 module_built)
    if(module_source STREQUAL source_dir)
      set(path ${module_built}/${name})
    endif()
  endforeach()
  if(NOT path OR NOT EXISTS ${path})
    message(FATAL_ERROR "qmllint: ${source} is in no built module")
  endif()
  file(REMOVE ${REPORT})
  execute_process(COMMAND ${QMLLINT} --json ${REPORT} -I ${IMPORTS} ${path}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT EXISTS ${REPORT})
    message(FATAL_ERROR "qmllint gave no report on ${source} (${code}): ${errors}")
  endif()
  file(READ ${REPORT} report)
  string(JSON warning_count LENGTH "${report}" files 0 warnings)
  if(warning_count EQUAL 0)
    continue()
  endif()
  set(f 0)
  file(READ ${path} text)
  # Lines as a list: the characters a CMake list treats as its own become others of one byte.
  string(REPLACE ";" "," lines "${text}")
  string(REPLACE "[" "(" lines "${lines}")
  string(REPLACE "]" ")" lines "${lines}")
  string(REPLACE "\\" "/" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  string(REGEX MATCHALL "id: *[A-Za-z_][A-Za-z0-9_]*" id_lines "${text}")
  set(ids)
  foreach(id_line ${id_lines})
    string(REGEX REPLACE "id: *" "" id "${id_line}")
    list(APPEND ids ${id})
  endforeach()
  math(EXPR last_warning "${warning_count} - 1")
  foreach(w RANGE ${last_warning})
    string(JSON type GET "${report}" files ${f} warnings ${w} type)
    if(NOT type STREQUAL "warning")
      continue()
    endif()
    string(JSON message GET "${report}" files ${f} warnings ${w} message)
    string(JSON line ERROR_VARIABLE no_line GET "${report}" files ${f} warnings ${w} line)
    string(JSON column ERROR_VARIABLE no_column GET "${report}" files ${f} warnings ${w} column)
    string(JSON length ERROR_VARIABLE no_length GET "${report}" files ${f} warnings ${w} length)
    if(message STREQUAL "Unqualified access" AND NOT no_line AND NOT no_column AND NOT no_length)
      math(EXPR index "${line} - 1")
      math(EXPR start "${column} - 1")
      list(GET lines ${index} source_line)
      string(SUBSTRING "${source_line}" ${start} ${length} identifier)
      if(identifier IN_LIST ids)
        continue()
      endif()
    endif()
    if(message MATCHES "^Property \"callLater\" is a QJSValue property"
       OR message STREQUAL "Property \"indexOf\" not found on type \"QStringList\""
       OR message STREQUAL "Property \"cursorFlashTime\" not found on type \"QObject\"")
      continue()
    endif()
    math(EXPR findings "${findings} + 1")
    message("${source}:${line}:${column}: ${message}")
  endforeach()
endforeach()
if(findings GREATER 0)
  message(FATAL_ERROR "qmllint: ${findings} warning(s) in the application's QML")
endif()
message(STATUS "qmllint: no warnings in ${file_count} files")
