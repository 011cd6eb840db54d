# The Windows build. Until the host seam lets the whole tool build here, it holds the Windows
# host pieces and their tests, run under Wine.

# Windows 7 is the oldest target; the headers then hide anything newer.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)

add_library(tiersync_win32 STATIC
  host/bad_name-win32.cpp
  host/command_line-win32.cpp
  host/failure_codes-win32.cpp
  host/key_events-win32.cpp
  host/wide_text-win32.cpp
)
target_include_directories(tiersync_win32 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

if(TIERSYNC_TESTS)
  enable_testing()
  # GoogleTest built from source for the target: Debian's googletest package ships it here.
  set(TIERSYNC_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
  if(NOT EXISTS ${TIERSYNC_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TIERSYNC_GTEST_SOURCE_DIR}: install googletest")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TIERSYNC_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  add_subdirectory(tests/win32)
endif()
