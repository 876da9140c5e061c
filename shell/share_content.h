#pragma once
// The share texts of the start menu's share action.
//
// Ln_Online_Share_Content and Ln_Online_Share_Content_2 name the online parameters that may
// replace the default texts Ln_Share_Content and Ln_Share_Content_2 (the second is used after a
// game, with "{0}" standing for the score). All four are "" until initShareContent runs, and are
// never freed.

extern const char* Ln_Online_Share_Content;
extern const char* Ln_Online_Share_Content_2;
extern const char* Ln_Share_Content;
extern const char* Ln_Share_Content_2;

// Sets the four texts by language variant; the default texts end with the app's download link.
void initShareContent();
