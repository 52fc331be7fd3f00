# SPDX-License-Identifier: MIT
# The README's pictures of the viewers (docs/images/*.svg), drawn from the headless screen by
# zavo_screenshot. `cmake --build build --target screenshots` draws them again; a test fails
# while the committed ones differ from what the viewers show now.
add_executable(zavo_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot_main.cpp ${CMAKE_CURRENT_LIST_DIR}/svg_screen.cpp)
target_link_libraries(zavo_screenshot PRIVATE viewer1_config viewer2_config forms ui_headless zavo_warnings)
add_custom_target(screenshots
                  COMMAND zavo_screenshot ${PROJECT_SOURCE_DIR}/docs ${PROJECT_SOURCE_DIR}/docs/images
                  COMMENT "Drawing docs/images/*.svg from the viewers' screens" VERBATIM)
# The pictures are drawn from the bundled volumes in docs/: bring those up to date first.
add_dependencies(screenshots bundled_help)

if(ZAVO_TESTS)
  zavo_add_test(screenshot_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/svg_screen_test.cpp ${CMAKE_CURRENT_LIST_DIR}/svg_screen.cpp
                LIBS ui_headless)
  target_include_directories(screenshot_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
