# carv_library(<target> [DEPS <targets>...] [SOURCES_RECURSE])
# One static library per folder, built from the .cpp files of that folder.
function(carv_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY CARV_LIBRARIES ${target})
endfunction()

# carv_test(<target> [DEPS <targets>...])
# One test executable per folder under tests/, every .cpp of the folder.
function(carv_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    CARV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CARV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600)
endfunction()

# carv_install_program(<target>)
# The suite's installed layout: every program with its read-only data in
# one folder (CARV_INSTALL_FOLDER, where %APPDIR% finds it: the programs
# take their folder from their own file, links resolved) and a relative link
# to it in bin/, so the prefix can move.
set(CARV_INSTALL_FOLDER lib/carvantis)
function(carv_install_program target)
  include(GNUInstallDirs)
  install(TARGETS ${target} RUNTIME DESTINATION ${CARV_INSTALL_FOLDER})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(RELATIVE_PATH target \"\${bin}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CARV_INSTALL_FOLDER}/${target}\")
    message(STATUS \"Installing: \${bin}/${target} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/${target}\" SYMBOLIC)
  ")
endfunction()
