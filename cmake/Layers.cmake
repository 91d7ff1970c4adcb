# vr6200_layer(NAME [DEPS ...]): a static library from every .cpp in the
# current folder, with the alias vr6200::NAME. Headers are included as
# "NAME/header.h" from src/.
function(vr6200_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(vr6200_${name} STATIC ${sources})
  add_library(vr6200::${name} ALIAS vr6200_${name})
  target_include_directories(vr6200_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vr6200_${name} PUBLIC ${ARG_DEPS})
endfunction()

# vr6200_test(NAME LIBS ...): one GoogleTest program from every .cpp in the
# current folder; its cases are listed by CTest with the given labels.
function(vr6200_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # Discovered tests take only one label through PROPERTIES; the folder's
  # LABELS property gives every test in it the whole list.
  if(ARG_LABELS)
    set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
  endif()
endfunction()
