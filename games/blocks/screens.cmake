# The block puzzle's screens: the game scene, its dialogs and the stores over the engine, on top
# of the pure rules of rules/.
file(GLOB TESSERA_BLOCKS_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/adapters/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scene/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
if(TESSERA_BLOCKS_SOURCES AND TARGET blocks_rules AND TARGET tessera_shell)
  add_library(tessera_blocks STATIC ${TESSERA_BLOCKS_SOURCES})
  target_include_directories(tessera_blocks PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tessera_blocks PUBLIC blocks_rules tessera_shell tessera_framework
                        tessera_platform tessera_stage)
endif()
