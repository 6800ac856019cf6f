# Registers one test program with CTest: every test runs on Qt's offscreen platform with a fixed
# language and time zone, so results never depend on the machine's settings. CLI marks a test
# that runs velmaro-cli as a process: it is built first and its path given as VELMARO_CLI_PATH.
# PREFIX goes before the name of each of the program's tests in CTest, for tests built into a
# second program too.
find_package(GTest REQUIRED)
include(GoogleTest)

function(velmaro_add_test name)
  cmake_parse_arguments(ARG "GUI;CLI" "PREFIX" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    # GUI tests need a QApplication around the test run.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/GuiTestMain.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VELMARO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_CLI)
    add_dependencies(${name} velmaro-cli)
    target_compile_definitions(${name} PRIVATE VELMARO_CLI_PATH="$<TARGET_FILE:velmaro-cli>")
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${ARG_PREFIX}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC")
endfunction()
