# Levels for downloadable packs: the "sudoku-pack", "hex-pack" and "starlink-pack" subcommands,
# made by the generators of the built-in levels.
if(NOT TARGET hex_levelgen OR NOT TARGET starlink_levelgen)
  return()
endif()
target_sources(tessera_levelgen PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pack_levels.cpp)
target_compile_definitions(tessera_levelgen PRIVATE TESSERA_LEVELGEN_PACKS=1)
