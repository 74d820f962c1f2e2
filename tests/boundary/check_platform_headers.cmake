# Compiles one-line files with the include path of one of the engine's libraries (INCLUDES, joined
# by "|"): every way of including SDL, ImGui or SDL2_mixer must stop the compile with the
# boundary's message, and one of the engine's own headers must still compile.
# cmake -DCOMPILER=c++ -DINCLUDES=dir|dir -DWORK=dir -P check_platform_headers.cmake

string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir ${includes})
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile header out_result out_output)
  string(MAKE_C_IDENTIFIER "${header}" name)
  set(source ${WORK}/${name}.cpp)
  file(WRITE ${source} "#include ${header}\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

compile("\"formats/sjis.h\"" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the library's own header does not compile with its include path:\n${output}")
endif()

set(failures "")
foreach(header <SDL.h> <SDL2/SDL.h> <SDL_mixer.h> <SDL2/SDL_mixer.h> <SDL2/SDL_video.h>
               <imgui.h> <imgui/imgui.h> <imgui_internal.h> <imgui_impl_sdl.h>)
  compile("${header}" result output)
  if(result EQUAL 0 OR NOT output MATCHES "only through the Platform interface")
    string(APPEND failures "${header} is not stopped:\n${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
