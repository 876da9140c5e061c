# For test folders that several people add to: every <name>_test.cpp of the folder becomes its own
# test executable, so a test that does not compile yet never holds the others back.
# tessera_test_folder(PREFIX p LABEL l LIBS ...)
function(tessera_test_folder)
  cmake_parse_arguments(PARSE_ARGV 0 F "" "PREFIX;LABEL" "LIBS")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    tessera_test(${F_PREFIX}_${stem} LABEL "${F_LABEL}" SOURCES ${src} LIBS ${F_LIBS})
  endforeach()
endfunction()
