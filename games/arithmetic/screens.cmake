# The quick-arithmetic screens: the frame (store, statistics, transitions, registration), the
# level screen and panels, and the two games, over the pure rules of rules/.
file(GLOB TESSERA_ARITHMETIC_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/frame/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/panels/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/play/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
if(TESSERA_ARITHMETIC_SOURCES AND TARGET arithmetic_rules AND TARGET tessera_shell)
  add_library(tessera_arithmetic STATIC ${TESSERA_ARITHMETIC_SOURCES})
  target_include_directories(tessera_arithmetic PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tessera_arithmetic PUBLIC arithmetic_rules tessera_shell tessera_framework
                        tessera_platform tessera_stage)
endif()
