# The Shift-JIS tables of the formats library, made at build time by make_sjis_tables, a host
# program run over glibc's iconv (built with the host's compiler in a cross build too).
# mirune_sjis_tables(TARGET) gives TARGET the tables as sjis_tables.inc on its include path.
if(CMAKE_CROSSCOMPILING)
  find_program(MIRUNE_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
else()
  set(MIRUNE_HOST_CXX ${CMAKE_CXX_COMPILER})
endif()

function(mirune_sjis_tables target)
  set(generator_source ${PROJECT_SOURCE_DIR}/cmake/sjis/make_sjis_tables.cpp)
  set(generator ${CMAKE_CURRENT_BINARY_DIR}/make_sjis_tables)
  set(tables_dir ${CMAKE_CURRENT_BINARY_DIR}/sjis_tables)
  add_custom_command(OUTPUT ${generator}
    COMMAND ${MIRUNE_HOST_CXX} -std=c++20 -O2 -o ${generator} ${generator_source}
    DEPENDS ${generator_source}
    COMMENT "Building the Shift-JIS tables' generator for the host")
  add_custom_command(OUTPUT ${tables_dir}/sjis_tables.inc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tables_dir}
    COMMAND ${generator} ${tables_dir}/sjis_tables.inc
    DEPENDS ${generator}
    COMMENT "Making the Shift-JIS tables from the host's iconv")
  target_sources(${target} PRIVATE ${tables_dir}/sjis_tables.inc)
  target_include_directories(${target} PRIVATE ${tables_dir})
endfunction()
