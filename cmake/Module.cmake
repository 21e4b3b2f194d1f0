# Shared compile settings for every target of the project.
# Narrowing must be written out (-Wconversion); clang's -Wconversion also counts signedness changes, which
# GCC's leaves out for C++, so clang drops those and both compilers hold the code to the same rule.
function(paradrop_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wnon-virtual-dtor
    -Woverloaded-virtual -Wsuggest-override)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wduplicated-cond -Wlogical-op)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  if(PARADROP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Debug information is kept (backtraces, profiles) but compressed: it is most of each test and bench
# binary, which link whole archives, and a build tree without compression is several gigabytes.
if(CMAKE_BUILD_TYPE MATCHES "RelWithDebInfo|Debug")
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

if(PARADROP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PARADROP_FUZZ needs clang (cmake --preset fuzz)")
  endif()
  # Coverage for the fuzzer in every library; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(PARADROP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The threads (background scene loads, navigation workers, downloads, ad networks, the store's helpers)
# under ThreadSanitizer: cmake --preset tsan.
if(PARADROP_SANITIZE_THREAD)
  if(PARADROP_SANITIZE)
    message(FATAL_ERROR "PARADROP_SANITIZE_THREAD and PARADROP_SANITIZE cannot be used together")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Our libraries register their component types from static initialisers, which a plain static link
# would drop when nothing names them; every link of a paradrop_* library keeps its whole archive.
function(paradrop_wrap_deps out)
  set(result "")
  foreach(d IN LISTS ARGN)
    if(d MATCHES "^paradrop_")
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${d}>")
    else()
      list(APPEND result ${d})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Headers are included by their path under src/ ("engine/core/SceneObject.h"), but no target gets src/ as an
# include path: each module's folder is linked into an include root of its own under the build tree
# (include/engine_core/engine/core -> src/engine/core), which the module passes on to whatever links it. A
# module thus sees its own headers and those of the modules it depends on, all of them below it, and an
# include of a module above it does not compile.
function(paradrop_stage_headers target name)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Every module, lowest first, as paradrop_module declares them (the app links them in the reverse order).
set_property(GLOBAL PROPERTY PARADROP_MODULE_TARGETS "")

# paradrop_module(NAME DEPS <targets...>)
# Declares the static library paradrop_<NAME> from every .cpp under the calling folder. The folders are added
# lowest layer first (PARADROP_MODULES in the top CMakeLists.txt), so a module may depend only on modules
# declared before it.
function(paradrop_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  foreach(d IN LISTS M_DEPS)
    if(d MATCHES "^paradrop_" AND NOT TARGET ${d})
      message(FATAL_ERROR "paradrop_${name} depends on ${d}, which is not a module below it in PARADROP_MODULES")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)  # a module folder that holds only headers so far
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/empty_module.cpp "")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_module.cpp)
  endif()
  add_library(paradrop_${name} STATIC ${sources})
  paradrop_stage_headers(paradrop_${name} ${name})
  paradrop_wrap_deps(deps ${M_DEPS})
  target_link_libraries(paradrop_${name} PUBLIC ${deps})
  paradrop_options(paradrop_${name})
  set_property(GLOBAL APPEND PROPERTY PARADROP_MODULE_TARGETS paradrop_${name})
endfunction()

# paradrop_test(NAME DIR <folder under tests/> DEPS <targets...>)
# One GoogleTest executable per test folder, its cases registered with ctest.
function(paradrop_test name)
  cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)  # src/ comes with each module
  paradrop_wrap_deps(deps ${T_DEPS})
  target_link_libraries(test_${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE PARADROP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  paradrop_options(test_${name})
  include(GoogleTest)
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PARADROP_CONTENT=${CMAKE_SOURCE_DIR}/content")
endfunction()
