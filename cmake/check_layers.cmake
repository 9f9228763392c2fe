# Checks that every folder of the program includes only the headers of the
# folders below it:
#   templates/          itself
#   data/               templates/
#   edits/              data/, templates/
#   win32/              data/
#   ui/grid/            win32/, data/
#   ui/                 ui/grid/, win32/, edits/, data/, templates/
#   cli/                edits/, data/, templates/
# Run with cmake -DSOURCE_DIR=<top of the sources> -P check_layers.cmake; it
# fails naming each include that reaches up or across.
cmake_minimum_required(VERSION 3.21)
set(folders data templates edits win32 ui/grid ui cli)
set(allowed_data data templates)
set(allowed_templates templates)
set(allowed_edits edits data templates)
set(allowed_win32 win32 data)
set(allowed_ui/grid ui/grid win32 data)
set(allowed_ui ui ui/grid win32 edits data templates)
set(allowed_cli cli edits data templates)

# Which folder each of the program's headers lives in (their names are unique).
foreach(folder IN LISTS folders)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    if(DEFINED home_${header})
      message(FATAL_ERROR "two headers named ${header}: ${home_${header}}/ and ${folder}/")
    endif()
    set(home_${header} ${folder})
  endforeach()
endforeach()

set(faults "")
foreach(folder IN LISTS folders)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT DEFINED home_${header})
        continue()  # a header of the build, such as a generated one
      endif()
      if(NOT "${home_${header}}" IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        string(APPEND faults "\n  ${shown} includes ${home_${header}}/${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that reach up or across the layers:${faults}")
endif()
message(STATUS "Every folder includes only the folders below it")
