# The floors of the sources: every #include "..." in src/ and tools/ names a header of the
# including file's own floor or of one below it. An include names a header beside the file when
# there is one there (as the compiler looks there first) or when it has no folder; otherwise its
# first folder is one below src/ ("engine/engine.h").
# cmake -DSOURCE_DIR=dir -P check_floors.cmake

cmake_minimum_required(VERSION 3.25)

# The floors from the bottom, each the folders that share it: a file's floor is that of its first
# folder below src/ (src/platform/sdl/ is on the platform floor); "main" is the files directly in
# src/ (the program's main), "tools" the tool's folder.
set(floors
  "formats"
  "resources"
  "platform"
  "engine"
  "graphics music"
  "savedata"
  "scenario"
  "modes"
  "shell main tools")

# The upward includes that stay, each as "FILE|INCLUDE|where it stands and why" (FILE from the
# top of the repository, INCLUDE as written). None stay.
set(allowed_upward "")

set(floor 0)
foreach(folders ${floors})
  string(REPLACE " " ";" folders "${folders}")
  foreach(folder ${folders})
    set(floor_of_${folder} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

set(allowed "")
foreach(entry ${allowed_upward})
  string(REGEX MATCH "^[^|]+\\|[^|]+" key "${entry}")
  list(APPEND allowed "${key}")
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
list(SORT files)

set(failures "")
set(used_allowed "")
set(checked 0)
foreach(file ${files})
  if(file MATCHES "^tools/")
    set(folder tools)
  elseif(file MATCHES "^src/([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  else()
    set(folder main)
  endif()
  if(NOT DEFINED floor_of_${folder})
    string(APPEND failures "${file}: its folder ${folder} is on no floor\n")
    continue()
  endif()

  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX MATCH "\"([^\"]+)\"" name "${line}")
    set(name ${CMAKE_MATCH_1})
    math(EXPR checked "${checked} + 1")
    get_filename_component(dir ${file} DIRECTORY)
    if(EXISTS ${SOURCE_DIR}/${dir}/${name} OR NOT name MATCHES "^([^/]+)/")
      set(target ${folder})
    else()
      set(target ${CMAKE_MATCH_1})
    endif()
    if(NOT DEFINED floor_of_${target})
      string(APPEND failures "${file} includes ${name}, which is on no floor\n")
    elseif(floor_of_${target} GREATER floor_of_${folder})
      if("${file}|${name}" IN_LIST allowed)
        list(APPEND used_allowed "${file}|${name}")
      else()
        string(APPEND failures "${file} (${folder}) includes ${name} (${target}), a floor up\n")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no includes found in ${SOURCE_DIR}/src or ${SOURCE_DIR}/tools")
endif()
foreach(key ${allowed})
  if(NOT key IN_LIST used_allowed)
    string(APPEND failures "${key} is allowed upward but no longer there: take it off the list\n")
  endif()
endforeach()
if(failures)
  list(JOIN floors " < " order)
  message(FATAL_ERROR "includes run down the floors (${order}):\n${failures}")
endif()
