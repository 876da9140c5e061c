# The hex tangram screens: the game, level and pass selection and their popups, over the pure
# rules of rules/ and the pass-file adapter of adapters/.
file(GLOB TESSERA_HEX_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/adapters/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/game/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/select/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
if(TESSERA_HEX_SOURCES AND TARGET hex_rules AND TARGET tessera_shell)
  add_library(tessera_hex STATIC ${TESSERA_HEX_SOURCES})
  target_include_directories(tessera_hex PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tessera_hex PUBLIC hex_rules tessera_shell tessera_framework
                        tessera_platform tessera_stage)
endif()
