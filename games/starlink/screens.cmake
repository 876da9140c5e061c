# The star link screens: the game with its popups and tutorial, level and pass selection and the
# hint shop, over the pure rules of rules/.
tessera_game_screens(GAME starlink FOLDERS common game select shop)
