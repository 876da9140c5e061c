enable_testing()
include(GoogleTest)

# tessera_test(NAME LABEL label SOURCES a.cpp b.cpp LIBS lib...)
# One GoogleTest executable; every test case becomes a CTest test carrying the label.
function(tessera_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    TESSERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESSERA_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TESSERA_RESOURCE_DIR="${PROJECT_BINARY_DIR}/resources")
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
