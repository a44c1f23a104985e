# qmllint over the application's QML as the application finds it: every file in one flat folder
# (qrc:/qml/) beside the kit's qmldir. Any warning in our files fails, with two kinds of Qt 6.4's
# findings left aside because later Qt no longer reports them:
# - "Unqualified access" to an id of the same file from inside a component (a delegate, a
#   Loader's sourceComponent): 6.5 allows it with ComponentBehavior: Bound, 6.4 lints every such
#   use. Any other unqualified name (a typo, a model role used from a nested item) still fails.
# - Methods 6.4 cannot see on the types it gives them: Qt.callLater, a QStringList's indexOf,
#   Qt.styleHints' properties.
#
#   cmake -DQMLLINT=... -DFLAT=DIR -DFILES="a.qml;b.qml;qmldir" -P qmllint.cmake

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${FLAT})
file(MAKE_DIRECTORY ${FLAT})
set(qml_files)
foreach(source ${FILES})
  get_filename_component(name ${source} NAME)
  if(DEFINED origin_${name})
    message(FATAL_ERROR "two QML files named ${name}: ${origin_${name}} and ${source} (the application's folder is flat)")
  endif()
  set(origin_${name} ${source})
  file(COPY ${source} DESTINATION ${FLAT})
  if(name MATCHES "\\.qml$")
    list(APPEND qml_files ${FLAT}/${name})
  endif()
endforeach()

execute_process(COMMAND ${QMLLINT} --json ${FLAT}/lint.json ${qml_files}
                WORKING_DIRECTORY ${FLAT} RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT EXISTS ${FLAT}/lint.json)
  message(FATAL_ERROR "qmllint gave no report (${code}): ${errors}")
endif()
file(READ ${FLAT}/lint.json report)

set(findings 0)
string(JSON file_count LENGTH "${report}" files)
math(EXPR last_file "${file_count} - 1")
foreach(f RANGE ${last_file})
  string(JSON path GET "${report}" files ${f} filename)
  get_filename_component(name ${path} NAME)
  string(JSON warning_count LENGTH "${report}" files ${f} warnings)
  if(warning_count EQUAL 0)
    continue()
  endif()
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
    message("${origin_${name}}:${line}:${column}: ${message}")
  endforeach()
endforeach()
if(findings GREATER 0)
  message(FATAL_ERROR "qmllint: ${findings} warning(s) in the application's QML")
endif()
message(STATUS "qmllint: no warnings in ${file_count} files")
