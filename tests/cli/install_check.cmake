# cmake -DBUILD=dir -DPREFIX=dir -P install_check.cmake
# Installs the build into a fresh prefix and checks that the program and its manual page
# land where man and the shell look for them, the guide and the example library beside them,
# the library the program reads where the user has none in its data folder, and that the
# page renders without warnings.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/pixmuta-cli share/man/man1/pixmuta-cli.1 share/doc/pixmuta-cli/filters.md
             share/doc/pixmuta-cli/gallery/sepia.png share/doc/pixmuta-cli/examples/pixmuta.ini
             share/pixmuta/pixmuta.ini)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
# From a folder without a library, and for a user without one, the installed program reads
# the library in its data folder.
file(MAKE_DIRECTORY ${PREFIX}/empty)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PIXMUTA_LIBRARY
                        XDG_CONFIG_HOME=${PREFIX}/no-config XDG_DATA_DIRS=${PREFIX}/no-data
                        ${PREFIX}/bin/pixmuta-cli --list-filters
                WORKING_DIRECTORY ${PREFIX}/empty RESULT_VARIABLE result OUTPUT_VARIABLE names)
if(NOT result EQUAL 0 OR NOT names MATCHES "(^|\n)Invert\n")
  message(FATAL_ERROR "the installed program does not read share/pixmuta/pixmuta.ini: ${names}")
endif()
find_program(GROFF groff)
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -P-cbou ${PREFIX}/share/man/man1/pixmuta-cli.1
                  RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "the manual page does not render cleanly: ${warnings}")
  endif()
  foreach(heading "EXIT STATUS" "THE FILTER LANGUAGE" "EXAMPLES" "--output-dir" "EXIF")
    string(FIND "${page}" "${heading}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page has no ${heading}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${PREFIX})
