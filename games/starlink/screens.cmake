# The star link screens: the game with its popups and tutorial, level and pass selection and the
# hint shop, over the pure rules of rules/.
file(GLOB TESSERA_STARLINK_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/common/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/game/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/select/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shop/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
if(TESSERA_STARLINK_SOURCES AND TARGET starlink_rules AND TARGET tessera_shell)
  add_library(tessera_starlink STATIC ${TESSERA_STARLINK_SOURCES})
  target_include_directories(tessera_starlink PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tessera_starlink PUBLIC starlink_rules tessera_shell tessera_framework
                        tessera_platform tessera_stage)
endif()
