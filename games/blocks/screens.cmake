# The block puzzle's screens: the game scene, its dialogs and the stores over the engine, on top
# of the pure rules of rules/.
tessera_game_screens(GAME blocks FOLDERS adapters scene dialogs)
