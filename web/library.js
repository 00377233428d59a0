// Runtime functions SDL's browser audio calls from its inline JavaScript: listed here so the
// linker keeps them (see DEFAULT_LIBRARY_FUNCS_TO_INCLUDE in cmake/Web.cmake).
mergeInto(LibraryManager.library, {
  mizzara_runtime_keep: function () {},
  mizzara_runtime_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
});
