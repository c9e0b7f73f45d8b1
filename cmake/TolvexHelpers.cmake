# Collects the sources (.cpp, .h, .qrc) of the current source folder's tree;
# new files are picked up on the next build. EXCLUDE names sub-folders, relative
# to the current source folder, whose files are left out; ONLY keeps just the
# files of the named sub-folders. Paths are matched relative to the folder, so
# the checkout may sit anywhere (also under a folder called "app" or "tools").
#
#   tolvex_collect_sources(SRCS EXCLUDE app tools)
#   tolvex_collect_sources(UI_SRCS ONLY grid ui report/ui)
function(tolvex_collect_sources out_var)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;ONLY" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(_dir IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "^${_dir}/")
  endforeach()
  if(ARG_ONLY)
    set(_kept)
    foreach(_dir IN LISTS ARG_ONLY)
      set(_in ${_srcs})
      list(FILTER _in INCLUDE REGEX "^${_dir}/")
      list(APPEND _kept ${_in})
    endforeach()
    set(_srcs ${_kept})
  endif()
  list(SORT _srcs)
  list(TRANSFORM _srcs PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(${out_var} ${_srcs} PARENT_SCOPE)
endfunction()

# A static library of the current folder's sources (see tolvex_collect_sources
# for EXCLUDE and ONLY); LINK lists what it links publicly; PCH names the
# target whose precompiled headers it reuses (tolvex_platform_core or
# tolvex_platform_widgets). A folder without .cpp files yet gives an interface
# library, so the programs can link it already.
#
#   tolvex_add_library(tolvex_bills LINK tolvex_masterdata PCH tolvex_platform_widgets)
function(tolvex_add_library target)
  cmake_parse_arguments(ARG "" "PCH" "EXCLUDE;ONLY;LINK" ${ARGN})
  set(_collect)
  if(ARG_EXCLUDE)
    list(APPEND _collect EXCLUDE ${ARG_EXCLUDE})
  endif()
  if(ARG_ONLY)
    list(APPEND _collect ONLY ${ARG_ONLY})
  endif()
  tolvex_collect_sources(_srcs ${_collect})
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${target} STATIC ${_srcs})
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
    tolvex_speed_up(${target})
    if(ARG_PCH)
      tolvex_reuse_pch(${target} ${ARG_PCH})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# Build speed on small machines: the target's sources are compiled in unity
# batches (several .cpp files in one compiler run), and the precompiled headers
# of the platform libraries are used. In a batch, names local to one .cpp
# (anonymous namespace, static) share one scope, so they must differ between
# the files of a library. The one exception is made here: a file with its own
# file-local tr() helper (a translation context of its own) is compiled on its
# own. The target's .cpp files are read at configure time for that helper.
function(tolvex_speed_up target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TOLVEX_UNITY_BUILD}
                                             UNITY_BUILD_BATCH_SIZE ${TOLVEX_UNITY_BATCH_SIZE})
  if(NOT TOLVEX_UNITY_BUILD)
    return()
  endif()
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  foreach(_src IN LISTS _srcs)
    if(NOT _src MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${_src})
      set(_src ${_dir}/${_src})
    endif()
    file(STRINGS ${_src} _own_tr LIMIT_COUNT 1
         REGEX "^[ \t]*(static[ \t]+)?(inline[ \t]+)?QString[ \t]+tr[ \t]*\\(")
    if(_own_tr)
      set_source_files_properties(${_src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Compiles `target` with the precompiled headers `host` made (its compile
# definitions may add to the host's, as long as the headers do not read them).
function(tolvex_reuse_pch target host)
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# One test executable for the tests of a top folder (tests/<folder>/, every
# sub-folder included), discovered by CTest. Nothing is made while the folder
# holds no .cpp file.
function(tolvex_add_test_folder folder)
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  set(_cpp ${_srcs})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(NOT _cpp)
    return()
  endif()
  set(name ${folder}_tests)
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} tolvex_testmain tolvex_testsupport GTest::gtest GTest::gmock)
  tolvex_speed_up(${name})
  tolvex_reuse_pch(${name} tolvex_testmain)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# The English catalogue of a top folder: scripts/i18n/check.py checks
# <top>/i18n/<top>_en.ts against the folder's sources (with
# TOLVEX_I18N_STRICT a missing or unfinished translation fails the build,
# otherwise it is a warning), then lrelease makes <top>_en.qm, compiled into
# each of TARGETS under ":/i18n/". The English edition's translator loads
# every catalogue it finds there (shared/QtTranslations.cpp).
#
#   tolvex_add_translations(bills TARGETS tolvex_bills)
function(tolvex_add_translations top)
  cmake_parse_arguments(ARG "" "" "TARGETS" ${ARGN})
  set(_ts ${PROJECT_SOURCE_DIR}/${top}/i18n/${top}_en.ts)
  if(NOT EXISTS ${_ts})
    return()
  endif()
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/*.cpp ${PROJECT_SOURCE_DIR}/${top}/*.h)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  set(_qm ${_dir}/${top}_en.qm)
  set(_mode)
  if(NOT TOLVEX_I18N_STRICT)
    set(_mode --warn-only)
  endif()
  add_custom_command(
    OUTPUT ${_qm}
    COMMAND ${TOLVEX_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/i18n/check.py ${_mode}
            --root ${PROJECT_SOURCE_DIR} ${top}
    COMMAND $<TARGET_FILE:Qt6::lrelease> -silent -nounfinished ${_ts} -qm ${_qm}
    DEPENDS ${_ts} ${_srcs} ${TOLVEX_I18N_TOOLS}
    COMMENT "Checking and compiling the English texts of ${top}"
    VERBATIM)
  foreach(_target IN LISTS ARG_TARGETS)
    qt_add_resources(${_target} ${_target}_i18n PREFIX /i18n BASE ${_dir} FILES ${_qm})
  endforeach()
endfunction()
