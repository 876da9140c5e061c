enable_testing()
include(GoogleTest)

# The test programs that run threads; the TSan build builds only these.
add_custom_target(threaded_tests)

# tessera_test(NAME LABEL "unit;threads" SOURCES a.cpp b.cpp LIBS lib...)
# One GoogleTest executable; every test case becomes a CTest test carrying the labels.
function(tessera_test name)
  cmake_parse_arguments(PARSE_ARGV 1 T "" "LABEL" "SOURCES;LIBS")
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TESSERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESSERA_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TESSERA_RESOURCE_DIR="${PROJECT_BINARY_DIR}/resources")
  # Labels are set after discovery: a list passed through PROPERTIES would be split into words.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
  set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_file}
    "foreach(t IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABEL}\")\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
  if("threads" IN_LIST T_LABEL)
    add_dependencies(threaded_tests ${name})
  endif()
endfunction()
