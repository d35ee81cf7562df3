# Fails when a source file includes a header of a layer above its own, or
# the core, the design library or the command-line library reaches for
# GTK. Each row names a folder under src/ and the folders its files may
# include from; a folder not listed (the programs' own folders) may include
# any layer. The config.h
# that the build writes (the version and the installed places) depends on
# nothing, so every folder may include it.
#
# Run as: cmake -DSOURCE_DIR=<repository>/src -P check_includes.cmake

set(layers
  # folder             may include
  "core/base           core/base"
  "core/scripture      core/base core/scripture"
  "core/product        core/base core/product"
  "core/recitation     core/base core/scripture core/recitation"
  "core/search         core/base core/scripture core/search"
  "core/data           core/base core/scripture core/product core/recitation core/data"
  "design              core design"
  "command_line        core/base command_line"
  "toolkit             core/base toolkit"
  "windows             core design toolkit windows"
  "recitations         core recitations")
# No GTK below the toolkit, nor in the commands' shared front door.
set(no_gtk core design command_line)

set(faults "")
foreach(row IN LISTS layers)
  string(REGEX REPLACE " +" ";" row "${row}")
  list(POP_FRONT row folder)
  set(allowed ${row})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        set(ok FALSE)
        if(header STREQUAL "config.h")
          set(ok TRUE)
        endif()
        foreach(prefix IN LISTS allowed)
          string(FIND "${header}" "${prefix}/" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          string(APPEND faults "  ${shown} includes \"${header}\" (may include: ${allowed})\n")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<((gtk|gdk|atk)[^>]*)>")
        foreach(low IN LISTS no_gtk)
          string(FIND "${shown}" "${low}/" at)
          if(at EQUAL 0)
            string(APPEND faults "  ${shown} includes <${CMAKE_MATCH_1}>, and ${low}/ has no GTK\n")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Includes that break the layers:\n${faults}")
endif()
message(STATUS "Every include keeps to its layer.")
