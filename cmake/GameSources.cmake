# The game's source lists above the engine layer, the same for the desktop build and the page.
# LEVEL_FORMAT_SOURCES: the level format (reads and checks level files; no SDL, no Box2D).
# GAME_SOURCES: the game itself (components, menus, level controllers, scene builders).
file(GLOB_RECURSE LEVEL_FORMAT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/levels/format/*.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/core/*.cpp ${CMAKE_SOURCE_DIR}/src/levels/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/*.cpp
  ${CMAKE_SOURCE_DIR}/src/tutorials/*.cpp ${CMAKE_SOURCE_DIR}/src/scenes/*.cpp ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/levels/format/")
