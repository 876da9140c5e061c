# The built-in hex tangram passes. The pass files and their tile set are kept under
# content/levels/hex (regenerate them byte for byte with the target regenerate_hex_levels) and
# copied into the hex resource folder of the build, where the game finds them through its search
# list.
if(NOT TARGET hex_rules)
  return()
endif()

add_library(hex_levelgen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/hex_passes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hex_tmx_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hex_main.cpp)
target_include_directories(hex_levelgen PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(hex_levelgen PUBLIC hex_rules ZLIB::ZLIB Threads::Threads)
target_link_libraries(tessera_levelgen PRIVATE hex_levelgen)

set(HEX_LEVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR}/content/levels/hex)
set(HEX_LEVEL_RESOURCE_DIR ${TESSERA_RESOURCE_DIR}/pjlbx_skin1/pub)

add_custom_target(regenerate_hex_levels
  COMMAND tessera_levelgen hex --out ${HEX_LEVEL_SOURCE_DIR} --jobs 2
  COMMENT "Regenerating the built-in hex tangram passes in content/levels/hex"
  VERBATIM)

file(GLOB_RECURSE HEX_LEVEL_FILES CONFIGURE_DEPENDS ${HEX_LEVEL_SOURCE_DIR}/*.tmx ${HEX_LEVEL_SOURCE_DIR}/*.png)
if(HEX_LEVEL_FILES)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/hex_levels.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HEX_LEVEL_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${HEX_LEVEL_SOURCE_DIR} ${HEX_LEVEL_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${HEX_LEVEL_FILES}
    COMMENT "Copying the built-in hex tangram passes into the resources"
    VERBATIM)
  add_custom_target(hex_levels ALL DEPENDS ${stamp})
endif()
