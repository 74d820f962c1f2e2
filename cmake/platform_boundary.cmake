# The engine's libraries reach SDL, ImGui and SDL2_mixer only through the Platform interface.
# mirune_forbid_platform_headers(TARGET) keeps it so: every header of those libraries gets a
# stand-in that stops the compile with #error, under each name it can be included by (<SDL.h>,
# <SDL2/SDL.h>, <imgui.h>, <imgui/imgui.h>, ...), and the stand-ins come first on TARGET's own
# include path. PRIVATE: the SDL backend, the programs and the tests that link the engine still
# see the real headers.

set(MIRUNE_BOUNDARY_DIR ${CMAKE_BINARY_DIR}/platform_boundary)
set(MIRUNE_BOUNDARY_MESSAGE "the engine reaches SDL, ImGui and SDL2_mixer only through the Platform interface (src/platform/sdl)")

find_path(MIRUNE_SDL2_HEADER_DIR SDL.h PATH_SUFFIXES SDL2)
find_path(MIRUNE_IMGUI_HEADER_DIR imgui.h PATH_SUFFIXES imgui)
mark_as_advanced(MIRUNE_SDL2_HEADER_DIR MIRUNE_IMGUI_HEADER_DIR)

# The stand-in for NAME, included as PREFIX/NAME for each prefix given ("-" for NAME alone).
function(mirune_boundary_stand_in name)
  foreach(prefix ${ARGN})
    if(prefix STREQUAL "-")
      set(path ${name})
    else()
      set(path ${prefix}/${name})
    endif()
    file(CONFIGURE OUTPUT ${MIRUNE_BOUNDARY_DIR}/${path}
      CONTENT "#error \"<${path}>: ${MIRUNE_BOUNDARY_MESSAGE}\"\n")
  endforeach()
endfunction()

# The main headers by name, even where the libraries are installed elsewhere.
foreach(name SDL.h SDL_mixer.h SDL_syswm.h)
  mirune_boundary_stand_in(${name} - SDL2)
endforeach()
foreach(name imgui.h imgui_internal.h)
  mirune_boundary_stand_in(${name} - imgui)
endforeach()
# And every header the installed libraries have.
if(MIRUNE_SDL2_HEADER_DIR)  # SDL2 and SDL2_mixer share it
  file(GLOB headers RELATIVE ${MIRUNE_SDL2_HEADER_DIR} ${MIRUNE_SDL2_HEADER_DIR}/*.h)
  foreach(name ${headers})
    mirune_boundary_stand_in(${name} - SDL2)
  endforeach()
endif()
if(MIRUNE_IMGUI_HEADER_DIR)
  file(GLOB headers RELATIVE ${MIRUNE_IMGUI_HEADER_DIR} ${MIRUNE_IMGUI_HEADER_DIR}/*.h)
  foreach(name ${headers})
    mirune_boundary_stand_in(${name} - imgui)
  endforeach()
  file(GLOB headers RELATIVE ${MIRUNE_IMGUI_HEADER_DIR}/backends ${MIRUNE_IMGUI_HEADER_DIR}/backends/*.h)
  foreach(name ${headers})
    mirune_boundary_stand_in(${name} - backends imgui/backends)
  endforeach()
endif()

function(mirune_forbid_platform_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${MIRUNE_BOUNDARY_DIR})
endfunction()
