// Page functions of emscripten's own library that SDL's browser audio calls from its inline
// JavaScript, where the linker cannot see them: tessera_page_library pulls them in.
mergeInto(LibraryManager.library, {
  tessera_page_library__deps: ["$autoResumeAudioContext", "$dynCall"],
  tessera_page_library: function () {},
});
