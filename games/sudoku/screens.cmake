# The Sudoku screens: the board widget, the game scenes, the level list and the dialogs, over the
# pure rules of rules/ and the engine adapters of adapters/.
tessera_game_screens(GAME sudoku FOLDERS board game adapters select dialogs)
