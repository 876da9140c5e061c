# The hex tangram screens: the game, level and pass selection and their popups, over the pure
# rules of rules/ and the pass-file adapter of adapters/.
tessera_game_screens(GAME hex FOLDERS adapters common game select)
