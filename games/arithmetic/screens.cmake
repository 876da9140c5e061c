# The quick-arithmetic screens: the frame (store, statistics, transitions, registration), the
# level screen and panels, and the two games, over the pure rules of rules/.
tessera_game_screens(GAME arithmetic FOLDERS frame panels play)
