# The browser build (WebAssembly, em++): the same game sources as the desktop build, with the few
# engine files that need the desktop (librsvg/cairo, fontconfig, threads, a blocking frame loop)
# swapped for their forms in src/platform/web/. Configured by scripts/web.sh, which builds the
# libraries into MIZZARA_WEB_DEPS first (see docs/web.md).
if(NOT EMSCRIPTEN)
  return()
endif()

set(MIZZARA_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Folder of the wasm libraries")
set(MIZZARA_WEB_FONTS "/usr/share/fonts/truetype" CACHE PATH "Folder of the fonts shipped with the page")
set(deps "${MIZZARA_WEB_DEPS}")
foreach(lib SDL2 SDL2_mixer SDL2_ttf SDL2_image freetype box2d)
  if(NOT EXISTS "${deps}/lib/lib${lib}.a")
    message(FATAL_ERROR "No ${deps}/lib/lib${lib}.a: run bash scripts/web.sh, which builds the libraries")
  endif()
endforeach()

# libc++ 13 here: the coroutine and bit_cast stand-ins in compat/ come before the system headers.
set(web_compile_options -fexceptions -Wno-deprecated-experimental-coroutine)
# Linked by full path: -lSDL2_mixer would be taken for emscripten's own port, which is not here.
add_library(mizzara_web_libs INTERFACE)
target_include_directories(mizzara_web_libs SYSTEM INTERFACE "${deps}/include" "${deps}/include/SDL2")
target_link_libraries(mizzara_web_libs INTERFACE
  "${deps}/lib/libSDL2_mixer.a" "${deps}/lib/libSDL2_ttf.a" "${deps}/lib/libSDL2_image.a"
  "${deps}/lib/libfreetype.a" "${deps}/lib/libbox2d.a" "${deps}/lib/libSDL2.a")

set(web_dir "${CMAKE_SOURCE_DIR}/src/platform/web")
file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# Desktop files and the web files that stand in for them.
list(REMOVE_ITEM PLATFORM_SOURCES
  "${CMAKE_SOURCE_DIR}/src/platform/render/SvgLibrary.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/audio/ThemeRenderer.cpp")
add_library(mizzara_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(mizzara_platform BEFORE PUBLIC "${web_dir}/compat")
target_include_directories(mizzara_platform PUBLIC src)
target_compile_options(mizzara_platform PUBLIC ${web_compile_options})
target_link_libraries(mizzara_platform PUBLIC mizzara_web_libs)
target_compile_definitions(mizzara_platform PUBLIC MIZZARA_ASSET_DIR="/assets" MIZZARA_VERSION="${PROJECT_VERSION}"
  MIZZARA_FONT_DIR="/fonts" MIZZARA_WEB_RASTER_DIR="/art-prerendered")

include(${CMAKE_SOURCE_DIR}/cmake/GameSources.cmake)
add_library(mizzara_levelformat STATIC ${LEVEL_FORMAT_SOURCES})
target_include_directories(mizzara_levelformat BEFORE PUBLIC "${web_dir}/compat")
target_include_directories(mizzara_levelformat PUBLIC src)
target_include_directories(mizzara_levelformat SYSTEM PUBLIC "${deps}/include")
target_compile_options(mizzara_levelformat PUBLIC ${web_compile_options})

add_library(mizzara_game STATIC ${GAME_SOURCES})
target_link_libraries(mizzara_game PUBLIC mizzara_platform mizzara_levelformat)

# The page: mizzara.html (from web/shell.html), mizzara.js, mizzara.wasm, mizzara.data.
add_executable(mizzara src/main.cpp)
target_link_libraries(mizzara PRIVATE mizzara_game)
set_target_properties(mizzara PROPERTIES SUFFIX ".html")
set(web_page "${CMAKE_SOURCE_DIR}/web")
set(fonts "${MIZZARA_WEB_FONTS}")
# The three faces the game draws with (see src/platform/web/WebFontTable.cpp), shipped with the page.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/fonts")
file(COPY "${fonts}/dejavu/DejaVuSans.ttf" "${fonts}/dejavu/DejaVuSans-Bold.ttf" "${fonts}/quicksand/Quicksand-Bold.ttf"
  DESTINATION "${CMAKE_BINARY_DIR}/fonts")
# The pictures the browser's SVG reader draws visibly apart from librsvg, rasterised by librsvg
# now at the sizes web/art-prerendered.txt gives (see src/platform/web/SvgLibraryWeb.cpp).
# Each is kept as its pixels' ARGB words (tools/art/png-to-argb.py): the server's compression
# makes them smaller than the PNG file, and the page needs no PNG reader.
find_program(MIZZARA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MIZZARA_PYTHON3 python3 REQUIRED)
set(prerendered_dir "${CMAKE_BINARY_DIR}/art-prerendered")
set(prerendered_png_dir "${CMAKE_BINARY_DIR}/art-prerendered-png")
file(MAKE_DIRECTORY "${prerendered_dir}/any" "${prerendered_png_dir}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${web_page}/art-prerendered.txt")
file(STRINGS "${web_page}/art-prerendered.txt" prerendered_lines REGEX "^[a-z0-9_]+ ")
set(prerendered_files "")
foreach(line IN LISTS prerendered_lines)
  string(REGEX REPLACE " +" ";" words "${line}")
  list(POP_FRONT words name)
  set(folder "${prerendered_dir}")
  list(GET words 0 first)
  if(first STREQUAL "any")
    list(POP_FRONT words)
    set(folder "${prerendered_dir}/any")
  endif()
  foreach(size IN LISTS words)
    string(REGEX MATCH "^([0-9]+)x([0-9]+)$" matched "${size}")
    if(NOT matched)
      message(FATAL_ERROR "web/art-prerendered.txt: '${size}' for ${name} is not a size WxH")
    endif()
    set(png "${prerendered_png_dir}/${name}@${size}.png")
    set(words "${folder}/${name}@${size}.argb")
    add_custom_command(OUTPUT "${words}"
      COMMAND "${MIZZARA_RSVG_CONVERT}" -w ${CMAKE_MATCH_1} -h ${CMAKE_MATCH_2} -o "${png}" "${CMAKE_SOURCE_DIR}/assets/art/${name}.svg"
      COMMAND "${MIZZARA_PYTHON3}" "${CMAKE_SOURCE_DIR}/tools/art/png-to-argb.py" "${png}" "${words}"
      DEPENDS "${CMAKE_SOURCE_DIR}/assets/art/${name}.svg" "${web_page}/art-prerendered.txt" "${CMAKE_SOURCE_DIR}/tools/art/png-to-argb.py"
      COMMENT "Rasterising ${name} at ${size} with librsvg" VERBATIM)
    list(APPEND prerendered_files "${words}")
  endforeach()
endforeach()
# A picture taken off the list (or a size changed) leaves the page too.
file(GLOB_RECURSE prerendered_old "${prerendered_dir}/*")
foreach(old IN LISTS prerendered_old)
  if(NOT old IN_LIST prerendered_files)
    file(REMOVE "${old}")
  endif()
endforeach()
add_custom_target(mizzara_art_prerendered DEPENDS ${prerendered_files})
add_dependencies(mizzara mizzara_art_prerendered)
set_property(TARGET mizzara APPEND PROPERTY LINK_DEPENDS ${prerendered_files})

target_link_options(mizzara PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain]
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[mizzara_runtime_keep]
  "SHELL:--js-library ${web_page}/library.js"
  -lidbfs.js
  --shell-file "${web_page}/shell.html"
  --pre-js "${web_page}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts"
  "SHELL:--preload-file ${prerendered_dir}@/art-prerendered")
set_property(TARGET mizzara APPEND PROPERTY LINK_DEPENDS "${web_page}/shell.html" "${web_page}/pre.js" "${web_page}/library.js")
# index.html: the page a static file server hands out first.
add_custom_command(TARGET mizzara POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE_DIR:mizzara>/mizzara.html" "$<TARGET_FILE_DIR:mizzara>/index.html")
