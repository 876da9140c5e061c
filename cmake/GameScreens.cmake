# The screens library of a game, tessera_<game>: every .cpp of the listed folders and of the
# game's own folder, on top of its pure rules (<game>_rules) and the shell. Added only once the
# game has sources and its rules and the shell exist, so the tree builds at every stage of growth.
# tessera_game_screens(GAME name FOLDERS a b ...)
function(tessera_game_screens)
  cmake_parse_arguments(PARSE_ARGV 0 G "" "GAME" "FOLDERS")
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${G_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources OR NOT TARGET ${G_GAME}_rules OR NOT TARGET tessera_shell)
    return()
  endif()
  add_library(tessera_${G_GAME} STATIC ${sources})
  target_include_directories(tessera_${G_GAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tessera_${G_GAME} PUBLIC ${G_GAME}_rules tessera_shell tessera_framework
                        tessera_platform tessera_stage)
endfunction()
