# The built-in star link passes. The five map files are kept under content/levels/starlink
# (regenerate them byte for byte with the target regenerate_starlink_levels) and copied into the
# star link resource folder of the build, where the game finds them through its search list.
if(NOT TARGET starlink_rules)
  return()
endif()

add_library(starlink_levelgen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/starlink_maker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/starlink_levels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/starlink_main.cpp)
target_include_directories(starlink_levelgen PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(starlink_levelgen PUBLIC starlink_rules Threads::Threads)
target_link_libraries(tessera_levelgen PRIVATE starlink_levelgen)

set(STARLINK_LEVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR}/content/levels/starlink)
set(STARLINK_LEVEL_RESOURCE_DIR ${TESSERA_RESOURCE_DIR}/star_skins/pub)

add_custom_target(regenerate_starlink_levels
  COMMAND tessera_levelgen starlink --out ${STARLINK_LEVEL_SOURCE_DIR} --jobs 2
  COMMENT "Regenerating the built-in star link passes in content/levels/starlink"
  VERBATIM)

file(GLOB STARLINK_LEVEL_FILES CONFIGURE_DEPENDS ${STARLINK_LEVEL_SOURCE_DIR}/*.json)
if(STARLINK_LEVEL_FILES)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/starlink_levels.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STARLINK_LEVEL_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${STARLINK_LEVEL_SOURCE_DIR} ${STARLINK_LEVEL_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${STARLINK_LEVEL_FILES}
    COMMENT "Copying the built-in star link passes into the resources"
    VERBATIM)
  add_custom_target(starlink_levels ALL DEPENDS ${stamp})
endif()
