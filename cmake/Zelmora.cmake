# Target helpers shared by every folder. Each src/ folder is one static
# library, platform/ is one, and every in-house library is a shared library
# that exports only its entry table.

set(ZELMORA_COMMON_PCH
  <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
  <QtCore/QObject> <functional> <memory> <string> <vector>)
# The widgets' header also holds the Qt headers that a hundred or more of
# the program's files include: a file parsed alone (scripts/check-alone)
# spends most of its time in headers outside the precompiled one, and these
# cut that by about a fifth. They are part of every compile of a file that
# uses this header, batched or alone, in every build type.
set(ZELMORA_WIDGETS_PCH ${ZELMORA_COMMON_PCH} <QtWidgets/QWidget> <QtWidgets/QLabel>
  <QtWidgets/QApplication> <QtWidgets/QBoxLayout> <QtWidgets/QLineEdit> <QtWidgets/QMenu> <QtWidgets/QPushButton>
  <QtWidgets/QToolButton> <QtWidgets/QTreeWidget> <QtWidgets/QComboBox> <QtWidgets/QScrollBar> <QtGui/QKeyEvent>
  <QtGui/QPainter> <QtGui/QAction> <QtCore/QTimer> <QtCore/QPointer>)

function(zelmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Every build type compiles every library, every src/ folder and every test
# program in the same batches of files (unity builds): their headers are
# parsed once per batch instead of once per file, and the tests' Check build
# and the program's own build differ only by their flags. A file whose
# file-level names clash with a neighbour's is kept out of the batches with
# SKIP_UNITY_BUILD_INCLUSION. A batch shows each file what its neighbours
# included before it, so scripts/check-alone parses every batched file on its
# own as well; -DZELMORA_UNITY=OFF compiles file by file again.
#
# A batch pays the precompiled header's loading once and generates the code
# of the inline functions and templates its files share once; at -O0 that
# shared code is much of a batch's cost, so fewer, larger batches cost less
# processor time in all. ZELMORA_UNITY_BATCH sets their size.
option(ZELMORA_UNITY "Unity builds" ON)
set(ZELMORA_UNITY_BATCH 16 CACHE STRING "Files per unity batch")
function(zelmora_unity target)
  if(ZELMORA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZELMORA_UNITY_BATCH})
  endif()
endfunction()

# Precompiled headers are part of every build, in every build type: a file
# may use what its target's header holds without including it itself, and
# scripts/check-alone parses each file with that header. They cannot be
# turned off for that reason.
if(CMAKE_DISABLE_PRECOMPILE_HEADERS OR (DEFINED ZELMORA_PCH AND NOT ZELMORA_PCH))
  message(FATAL_ERROR "The precompiled headers are part of every build and cannot be turned off.")
endif()
#
# Precompiled headers are compiled once per kind of target and shared: one
# for platform/, one per floor of the src/ folders' libraries and one for the
# test programs, each made by a small holder library of its own. A header
# compiled per target cost about as much CPU as the whole rest of a cold build.
function(zelmora_pch_holder holder)
  if(TARGET ${holder})
    return()
  endif()
  set(source "${CMAKE_BINARY_DIR}/${holder}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Holds the precompiled header that the other targets share.\n")
  endif()
  add_library(${holder} STATIC "${source}")
  # It has nothing for moc: its empty generated file needs no header.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${holder}_autogen/mocs_compilation.cpp"
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # The header is valid only where every macro defined when it was made is
  # defined the same way, so it is made with Qt Core's alone, which every
  # target here has; the other libraries give their folders only.
  target_link_libraries(${holder} PUBLIC Qt6::Core)
  foreach(library ${ARGN})
    target_include_directories(${holder} SYSTEM PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  zelmora_warnings(${holder})
endfunction()

function(zelmora_pch target holder)
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# A target compiled with flags of its own (a library that hides its
# symbols) keeps a header of its own.
function(zelmora_own_pch target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# A test program shares the tests' header, made with the first of them.
function(zelmora_test_pch target)
  if(NOT TARGET zelmora_pch_tests)
    zelmora_pch_holder(zelmora_pch_tests Qt6::Widgets zabi)
    # Every test program has the test library's own macros too.
    target_link_libraries(zelmora_pch_tests PUBLIC GTest::gtest)
    target_precompile_headers(zelmora_pch_tests PRIVATE ${ZELMORA_SHARED_PCH} <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM zelmora_pch_tests)
  # The test files include their own moc output, so the generated file that
  # gathers the rest is empty: without the precompiled header, whose loading
  # alone costs some two processor-seconds, it compiles in a tenth of one.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The interface header of the core library is read by some three hundred
# files of the program and the tests.
set(ZELMORA_SHARED_PCH ${ZELMORA_WIDGETS_PCH} "${PROJECT_SOURCE_DIR}/libs/abi/KorInterface.h")
zelmora_pch_holder(zelmora_pch_widgets Qt6::Widgets zabi)
target_precompile_headers(zelmora_pch_widgets PRIVATE ${ZELMORA_SHARED_PCH})

# The src/ folders have headers of their own: the widgets' list and the
# program's own headers that a third or more of src/'s files read (the texts'
# catalogue alone is 175 KB, the core library's bridge 187 KB). Parsed once
# here instead of in each file or batch, they cut the processor time of
# scripts/check-alone on src/ by an eighth and of src/'s cold build by a
# tenth, though a file that reads none of them loads a header a third of a
# second slower. Editing one of these headers rebuilds the folders that use it.
# A file may use what its header holds without including it, so each floor's
# header holds only its own floor's headers and those beneath it: the
# program's options (src/app) see no bridge, the bridge and the object model
# see no forms, and platform/ keeps the widgets' header, which holds none of
# src/'s.
set(ZELMORA_APP_PCH ${ZELMORA_SHARED_PCH}
  "${PROJECT_SOURCE_DIR}/src/i18n/Localization.h" "${PROJECT_SOURCE_DIR}/src/app/ZelmoraOptions.h")
set(ZELMORA_BRIDGE_PCH ${ZELMORA_APP_PCH} "${PROJECT_SOURCE_DIR}/src/bridge/CCZelmora.h")
set(ZELMORA_SRC_PCH ${ZELMORA_BRIDGE_PCH}
  "${PROJECT_SOURCE_DIR}/src/forms/BaseForm.h" "${PROJECT_SOURCE_DIR}/src/forms/ThemeColors.h"
  "${PROJECT_SOURCE_DIR}/src/model/CMObject.h")
# The folders' libraries are made later; the holders read their folders only
# when the build is generated, and link none of them.
zelmora_pch_holder(zelmora_pch_app Qt6::Widgets zabi zi18n zapp)
target_precompile_headers(zelmora_pch_app PRIVATE ${ZELMORA_APP_PCH})
zelmora_pch_holder(zelmora_pch_bridge Qt6::Widgets zabi zi18n zapp zbridge)
target_precompile_headers(zelmora_pch_bridge PRIVATE ${ZELMORA_BRIDGE_PCH})
zelmora_pch_holder(zelmora_pch_src Qt6::Widgets zabi zi18n zbridge zapp zforms zmodel)
target_precompile_headers(zelmora_pch_src PRIVATE ${ZELMORA_SRC_PCH})

# The header of a src/ folder's floor: the texts' catalogue (src/i18n) sits
# beneath the program's options (src/app), the bridge to the core library
# above them, the object model above the bridge, and every other folder above
# the forms, which build on the object model.
function(zelmora_src_pch_holder folder out)
  if(folder STREQUAL "i18n")
    set(${out} zelmora_pch_widgets PARENT_SCOPE)
  elseif(folder STREQUAL "app")
    set(${out} zelmora_pch_app PARENT_SCOPE)
  elseif(folder STREQUAL "bridge" OR folder STREQUAL "model")
    set(${out} zelmora_pch_bridge PARENT_SCOPE)
  else()
    set(${out} zelmora_pch_src PARENT_SCOPE)
  endif()
endfunction()

# zelmora_src_library(<folder> SOURCES ... DEPS ...)
# Makes the static library z<folder> from src/<folder>.
function(zelmora_src_library folder)
  cmake_parse_arguments(Z "" "" "SOURCES;DEPS" ${ARGN})
  set(target z${folder})
  add_library(${target} STATIC ${Z_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${Z_DEPS})
  zelmora_warnings(${target})
  zelmora_unity(${target})
  zelmora_src_pch_holder(${folder} holder)
  zelmora_pch(${target} ${holder})
endfunction()

# zelmora_shared_objects(<name> SOURCES ...)
# The compiled code of an in-house library as an OBJECT library, built as
# the library builds it (position-independent, hidden symbols), so that the
# library and the programs that reach past its hidden symbols share one
# compilation.
#
# In the fuzz build it is one shared library with nothing hidden instead:
# every fuzzer reaches into it, and as objects each fuzzer held a whole
# copy of it (some 170 MB apiece, 4.6 GB together, which filled a build
# machine's disk).
function(zelmora_shared_objects name)
  cmake_parse_arguments(Z "" "" "SOURCES" ${ARGN})
  if(ZELMORA_FUZZ)
    add_library(${name} SHARED ${Z_SOURCES})
    return()
  endif()
  add_library(${name} OBJECT ${Z_SOURCES})
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# zelmora_inhouse_library(<name> SOURCES ... DEPS ...)
# Makes lib<name>.so. Only the entry table is exported; everything else is
# hidden so that two libraries never bind each other's internals.
function(zelmora_inhouse_library name)
  cmake_parse_arguments(Z "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} SHARED ${Z_SOURCES})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE zabi ${Z_DEPS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  zelmora_warnings(${name})
  zelmora_unity(${name})
endfunction()

# zelmora_test(<name> SOURCES ... LIBS ... [SERVER_TESTS <gtest filter>]
#              [OWN_ENTRIES <suffix>=<gtest filter> ...])
# One GoogleTest program, registered with CTest as one test. Widget tests run
# on the offscreen platform; settings go to a throw-away folder.
#
# A test that runs for minutes of its own (a walk through every command of a
# window) gets a CTest entry of its own, <name>_<suffix>, so that each entry
# stays well inside CTest's time limit; the program's other entries leave it
# out.
#
# The test servers are shared by every program of a run, so the programs that
# use them hold the zelmora_test_servers lock and run one at a time. A
# program with many tests of its own besides its server ones names its server
# tests in SERVER_TESTS: they run under the lock as <name>_on_servers, the
# rest as <name> beside the other programs. That second run sees no server
# settings, so a server test the filter misses fails there (where servers are
# required) instead of racing the locked programs.
function(zelmora_test name)
  cmake_parse_arguments(Z "" "SERVER_TESTS;SERIAL_TESTS" "SOURCES;LIBS;OWN_ENTRIES" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_link_libraries(${name} PRIVATE ${Z_LIBS} ztestmain GTest::gtest GTest::gmock)
  zelmora_warnings(${name})
  zelmora_unity(${name})
  zelmora_test_pch(${name})
  set(own_filters "")
  foreach(entry ${Z_OWN_ENTRIES})
    string(REGEX MATCH "^([^=]+)=(.+)$" matched "${entry}")
    if(NOT matched)
      message(FATAL_ERROR "${name}: OWN_ENTRIES takes <suffix>=<gtest filter>, not ${entry}")
    endif()
    set(suffix "${CMAKE_MATCH_1}")
    set(filter "${CMAKE_MATCH_2}")
    add_test(NAME ${name}_${suffix} COMMAND ${name} --gtest_filter=${filter})
    set_tests_properties(${name}_${suffix} PROPERTIES
      ENVIRONMENT "${ZELMORA_TEST_ENVIRONMENT}"
      TIMEOUT 300)
    if(own_filters)
      string(APPEND own_filters ":")
    endif()
    string(APPEND own_filters "${filter}")
  endforeach()
  # Tests that measure the process's own peak memory or the time a wait
  # takes run with nothing beside them: a busy neighbour starves the watch
  # they rely on and makes the measure the machine's, not the program's.
  # The program's other entries leave them out.
  if(Z_SERIAL_TESTS)
    add_test(NAME ${name}_serial COMMAND ${name} --gtest_filter=${Z_SERIAL_TESTS})
    set_tests_properties(${name}_serial PROPERTIES
      ENVIRONMENT "${ZELMORA_TEST_ENVIRONMENT}"
      TIMEOUT 300
      RUN_SERIAL TRUE)
    if(own_filters)
      string(APPEND own_filters ":")
    endif()
    string(APPEND own_filters "${Z_SERIAL_TESTS}")
  endif()
  if(NOT Z_SERVER_TESTS)
    if(own_filters)
      add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${own_filters})
    else()
      add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${ZELMORA_TEST_ENVIRONMENT}"
      TIMEOUT 300)
    return()
  endif()
  if(Z_OWN_ENTRIES)
    message(FATAL_ERROR "${name}: OWN_ENTRIES with SERVER_TESTS is not supported")
  endif()
  add_test(NAME ${name}_on_servers COMMAND ${name} --gtest_filter=${Z_SERVER_TESTS})
  set_tests_properties(${name}_on_servers PROPERTIES
    ENVIRONMENT "${ZELMORA_TEST_ENVIRONMENT}"
    TIMEOUT 300
    RESOURCE_LOCK zelmora_test_servers)
  set(no_servers "")
  foreach(setting PG_HOST PG_PORT PG_USER PG_PASSWORD PG_DATABASE MARIADB_HOST MARIADB_PORT MARIADB_USER
                  MARIADB_PASSWORD MARIADB_DATABASE REDIS_HOST REDIS_PORT REDIS_PASSWORD SENTINEL_HOST
                  SENTINEL_PORT SENTINEL_MASTER SSH_HOST SSH_PORT SSH_USER SSH_PASSWORD SSH_KEY SSH_PASSPHRASE_KEY
                  SSH_PASSPHRASE SSH_HOST_KEY SSH_LOG)
    list(APPEND no_servers "ZELMORA_TEST_${setting}=unset:")
  endforeach()
  set(not_here "${Z_SERVER_TESTS}")
  if(own_filters)
    string(APPEND not_here ":${own_filters}")
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${not_here})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${ZELMORA_TEST_ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "${no_servers}"
    TIMEOUT 300)
endfunction()

