# The WebAssembly build (emscripten): the libraries come from scripts/web-deps, built into
# MIRUNE_WEB_DEPS, and the programs for node run with the host's files as their own.
#   scripts/web-deps && EM_CACHE=$PWD/build-web/deps/em-cache emcmake cmake -S . -B build-web
#   cmake --build build-web && ctest --test-dir build-web

set(MIRUNE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH
  "The folder scripts/web-deps builds the WebAssembly build's libraries in")
set(web_prefix "${MIRUNE_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libfreetype.a")
  message(FATAL_ERROR "mirune: no libraries for WebAssembly in ${MIRUNE_WEB_DEPS}: run scripts/web-deps "
    "(with MIRUNE_BUILD_DIR set so that its build-web folder is this one) or set MIRUNE_WEB_DEPS")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${web_prefix}")
set(ENV{PKG_CONFIG_LIBDIR} "${web_prefix}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# emcc needs a writable cache (scripts/web-deps lays one out) and finds its node modules (acorn)
# among the system's; every compile and link step gets both.
set(web_environment "EM_CACHE=${MIRUNE_WEB_DEPS}/em-cache" "NODE_PATH=/usr/share/nodejs")
foreach(language C CXX)
  set(CMAKE_${language}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${web_environment})
  set(CMAKE_${language}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${web_environment})
endforeach()

# Node 20 runs emscripten 3.1.6's output only without its own fetch.
find_program(MIRUNE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${MIRUNE_NODE};--no-experimental-fetch")

# The engine throws and catches exceptions (the tests too): emscripten's default aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Fontconfig stays out: the core opens the text font's file itself. The programs under node
# read the host's; the page packs one and names it with MIRUNE_TEXT_FONT.
set(MIRUNE_FONTCONFIG OFF CACHE BOOL "" FORCE)
find_file(MIRUNE_HOST_IPA_GOTHIC ipag.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic
  /usr/share/fonts/truetype/ipafont-gothic NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(MIRUNE_TEXT_FONT "" CACHE STRING "The text font's file when fontconfig is off")
if(NOT MIRUNE_TEXT_FONT AND MIRUNE_HOST_IPA_GOTHIC)
  set_property(CACHE MIRUNE_TEXT_FONT PROPERTY VALUE "${MIRUNE_HOST_IPA_GOTHIC}")
endif()

# Programs run by node (the headless program, the tool, the test suites): the host's files are
# theirs, the memory grows as needed, the environment is the process's, and the exit code is
# main's.
function(mirune_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/node_environment.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/cmake/web/node_environment.js)
endfunction()
