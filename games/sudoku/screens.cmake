# The Sudoku screens: the board widget, the game scenes, the level list and the dialogs, over the
# pure rules of rules/ and the engine adapters of adapters/.
file(GLOB TESSERA_SUDOKU_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/board/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/game/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/adapters/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/select/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
if(TESSERA_SUDOKU_SOURCES AND TARGET sudoku_rules AND TARGET tessera_shell)
  add_library(tessera_sudoku STATIC ${TESSERA_SUDOKU_SOURCES})
  target_include_directories(tessera_sudoku PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tessera_sudoku PUBLIC sudoku_rules tessera_shell tessera_framework
                        tessera_platform tessera_stage)
endif()
