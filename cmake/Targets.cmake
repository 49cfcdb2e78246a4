# Helpers that give every library, test, benchmark and fuzz target the same settings.
# Sources are picked up by folder so that people working on different files never edit the
# same list.

# The layers, lowest first: one folder each, one library each. A library may link only libraries
# of the layers before its own; lz_check_layers() stops the configure when one links upward. The
# top-level CMakeLists.txt adds the folders in this order.
set(LZ_LAYERS
  platform/geometry platform/ns platform/dispatch platform/cg platform/ca platform/av platform/db platform/cl
  platform/net platform/ui platform/kits platform/web platform/host
  foundation network LZImage attachments ui shell exam navigation shell/legacy scan/core scan courier/model
  courier app tools)

# The layer of a folder: the longest entry of LZ_LAYERS that is the folder or one of its parents.
# Test and benchmark support sits above every layer.
function(lz_layer_of folder out)
  if(folder MATCHES "^(tests|bench)(/|$)")
    list(LENGTH LZ_LAYERS top)
    set(${out} ${top} PARENT_SCOPE)
    return()
  endif()
  set(found -1)
  set(found_length 0)
  set(index 0)
  foreach(layer IN LISTS LZ_LAYERS)
    string(LENGTH "${layer}" length)
    if((folder STREQUAL layer OR folder MATCHES "^${layer}/") AND length GREATER found_length)
      set(found ${index})
      set(found_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Records a library's layer and the project libraries it links, for lz_check_layers().
function(lz_record_layer target folder)
  lz_layer_of("${folder}" layer)
  if(layer EQUAL -1)
    message(FATAL_ERROR "${folder} (library ${target}) has no place in LZ_LAYERS (cmake/Targets.cmake)")
  endif()
  set_property(GLOBAL APPEND PROPERTY LZ_LAYERED_LIBRARIES ${target})
  set_property(GLOBAL PROPERTY LZ_LAYER_${target} ${layer})
  set_property(GLOBAL PROPERTY LZ_LINKS_${target} ${ARGN})
endfunction()

# Fails the configure when a library links a library of a higher layer. Run once
# every folder has been added, so that links to libraries defined later are seen too.
function(lz_check_layers)
  get_property(libraries GLOBAL PROPERTY LZ_LAYERED_LIBRARIES)
  set(faults "")
  foreach(library IN LISTS libraries)
    get_property(layer GLOBAL PROPERTY LZ_LAYER_${library})
    get_property(links GLOBAL PROPERTY LZ_LINKS_${library})
    foreach(link IN LISTS links)
      get_property(link_layer GLOBAL PROPERTY LZ_LAYER_${link})
      if(NOT "${link_layer}" STREQUAL "" AND NOT link STREQUAL library AND link_layer GREATER layer)
        string(APPEND faults "\n  ${library} links upward to ${link}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Libraries link against the layer order of cmake/Targets.cmake:${faults}")
  endif()
endfunction()

# Fails the build when two files define a type of one qualified name (scripts/one_definition):
# the linker would keep one copy of the two definitions' inline code for both.
function(lz_check_one_definition)
  lz_add_tag_check(one_definition ${CMAKE_SOURCE_DIR})
endfunction()

# Writes a file only when its content changes, so that what depends on it is built again only then.
function(lz_write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

# The tree's C++ files as scripts/source_tags finds them (those of every folder but .git and the
# build folders), and a file that lists them. Globbed with CONFIGURE_DEPENDS, so that a file added
# or removed configures again and changes the list, whatever the file's own time.
function(lz_tree_sources out list_out)
  set(list ${CMAKE_BINARY_DIR}/checks/sources.txt)
  get_property(sources GLOBAL PROPERTY LZ_TREE_SOURCES)
  get_property(globbed GLOBAL PROPERTY LZ_TREE_SOURCES SET)
  if(NOT globbed)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*.cpp ${CMAKE_SOURCE_DIR}/*.h ${CMAKE_SOURCE_DIR}/*.inc)
    set(patterns "")
    file(GLOB entries LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/*)
    foreach(entry IN LISTS entries)
      cmake_path(GET entry FILENAME name)
      if(IS_DIRECTORY ${entry} AND NOT name MATCHES "^(\\.git|build.*)$"
         AND NOT EXISTS ${entry}/CMakeCache.txt AND NOT entry STREQUAL CMAKE_BINARY_DIR)
        list(APPEND patterns ${entry}/*.cpp ${entry}/*.h ${entry}/*.inc)
      endif()
    endforeach()
    if(patterns)
      file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${patterns})
      list(APPEND sources ${folder_sources})
    endif()
    set_property(GLOBAL PROPERTY LZ_TREE_SOURCES ${sources})
    list(JOIN sources "\n" lines)
    lz_write_if_changed(${list} "${lines}\n")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
  set(${list_out} ${list} PARENT_SCOPE)
endfunction()

# A build step that runs a check script of the tree (scripts/<name>) over the tags Universal Ctags
# finds (Debian's universal-ctags: it names the scope of what it finds), and fails the build with
# what the script printed when it finds a fault. It runs again when a source, the list of sources,
# the script or a file given as DEPENDS changed: an edited file costs the check, never a
# configure. Part of the build of everything, and of the target lz_checks.
#   lz_add_tag_check(<name> <arguments...> [DEPENDS <files...>])
function(lz_add_tag_check name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  find_program(LZ_CTAGS NAMES ctags-universal ctags REQUIRED)
  set(scripts ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts)
  cmake_path(NORMAL_PATH scripts)
  lz_tree_sources(sources sources_list)
  set(stamp ${CMAKE_BINARY_DIR}/checks/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env CTAGS=${LZ_CTAGS} bash ${scripts}/${name} ${ARG_UNPARSED_ARGUMENTS}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${scripts}/${name} ${scripts}/source_tags ${ARG_DEPENDS} ${sources_list} ${sources}
    COMMENT "Checking the sources (scripts/${name})"
    VERBATIM)
  add_custom_target(lz_check_${name} DEPENDS ${stamp})
  if(NOT TARGET lz_checks)
    add_custom_target(lz_checks ALL)
  endif()
  add_dependencies(lz_checks lz_check_${name})
endfunction()

# Appends "target<tab>file" for the C++ files of each target of more than one such file, in a
# folder and its subfolders.
function(lz_list_target_sources directory out)
  set(lines "${${out}}")
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(target_lines "")
    set(count 0)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${source} NORMALIZE in_tree)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} NORMALIZE generated)
      if(CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
        set(generated FALSE)
      endif()
      if(in_tree AND NOT generated)
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
        string(APPEND target_lines "${target}\t${source}\n")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(count GREATER 1)
      string(APPEND lines "${target_lines}")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    lz_list_target_sources(${subdirectory} lines)
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Fails the build when a name that a file of a target keeps to itself (anonymous namespace,
# static, const, a macro left defined) is defined by another file of the target
# (scripts/unit_names): the unity build compiles them in one unit, where the two would clash as
# soon as an added file puts them side by side. Every target is checked, whatever its unit size,
# so that a build file by file keeps the names unique too. Called once every target is defined;
# the list of each target's files is rewritten only when it changed, so that the check runs again
# on a changed list or source only.
function(lz_check_unit_names)
  set(lines "")
  lz_list_target_sources(${CMAKE_SOURCE_DIR} lines)
  set(list ${CMAKE_BINARY_DIR}/unit_names.txt)
  lz_write_if_changed(${list} "${lines}")
  lz_add_tag_check(unit_names ${CMAKE_SOURCE_DIR} ${list} DEPENDS ${list})
endfunction()

# lz_library(<target> DEPS <targets or imported libraries...>)
# Builds every .cpp of the calling folder (not of its subfolders) into one static library.
function(lz_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${LZ_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  lz_record_layer(${target} "${folder}" ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  if(LZ_HEADER_CHECK)
    lz_header_check(${target} "${folder}")
  endif()
endfunction()

# Compiles each header of a library's folder on its own, as the first include of a file, so that a
# header that leans on what its includers happened to include before it fails the build.
function(lz_header_check target folder)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT headers)
    return()
  endif()
  set(units "")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  add_library(${target}_header_check OBJECT ${units})
  # Each header must be the first and only include of its unit.
  set_target_properties(${target}_header_check PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${target}_header_check PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target}_header_check PRIVATE ${LZ_WARNINGS})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links)
    target_link_libraries(${target}_header_check PRIVATE ${links})
  endif()
endfunction()

# lz_tests(DEPS <targets...> [TESTS_APART <suites...>] [PROPERTIES <ctest properties...>])
# The *Test.cpp files of the calling folder build into one GoogleTest executable,
# test_<folder> (tests/platform/ui gives test_platform_ui): one link per folder instead of one per
# file keeps a cold build within CI's time. CTest runs each test suite of it in a process of its
# own (lz_add_test_suites), and each test of a suite of TESTS_APART in a process of its own: a
# suite whose tests together would overrun the bound on a loaded machine. PROPERTIES are added to
# every CTest test.
function(lz_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;TESTS_APART;PROPERTIES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" target "test_${rel}")
  add_executable(${target} ${tests})
  target_compile_options(${target} PRIVATE ${LZ_WARNINGS})
  # test_support says where the checkout and the build are (tests/support/TreePaths.h).
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # CTest starts a test program once per suite. A position-independent program is relocated at
  # every start: a sanitized test program carries millions of relocations, more than half of its
  # start-up time. Placed at link time, it starts without them.
  target_link_options(${target} PRIVATE -no-pie)
  set(sanitizer_environment "")
  if(LZ_SANITIZE)
    # A property of its own, so that a folder's ENVIRONMENT (PROPERTIES) keeps its meaning.
    set(sanitizer_environment ENVIRONMENT_MODIFICATION
        "UBSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/ubsan.supp:print_stacktrace=1")
  elseif(LZ_TSAN)
    set(sanitizer_environment ENVIRONMENT_MODIFICATION
        "TSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:second_deadlock_stack=1")
  endif()
  # Labelled with their program's name, so that a build of some programs runs just their suites
  # (ctest -L), as the thread sanitizer's stage does.
  lz_add_test_suites(${target} TESTS_APART ${ARG_TESTS_APART}
    PROPERTIES TIMEOUT 300 LABELS ${target} ${sanitizer_environment} ${ARG_PROPERTIES})
endfunction()

# lz_add_test_suites(<test program> [TESTS_APART <suites...>] PROPERTIES <ctest properties...>)
# Adds one CTest test per GoogleTest suite of the program, named after the suite, that runs the
# suite's tests in one process: a sanitized program's start and exit (registering its globals,
# the leak scan) cost more than most tests, and a suite's tests share their fixture. A suite of
# TESTS_APART gives one CTest test per test instead, named <suite>.<test>. The suites are listed
# when CTest starts (cmake/TestSuites.cmake.in), so a new suite or test needs no configure.
function(lz_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "TESTS_APART;PROPERTIES" ${ARGN})
  set(apart "")
  foreach(suite IN LISTS ARG_TESTS_APART)
    string(APPEND apart " [==[${suite}]==]")
  endforeach()
  set(properties "")
  foreach(property IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${property}]==]")
  endforeach()
  set(program $<TARGET_FILE:${target}>)
  set(working_directory ${CMAKE_CURRENT_BINARY_DIR})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/TestSuites.cmake.in ${target}_suites.cmake.in @ONLY)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${script} INPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake.in)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# lz_benchmarks(DEPS <targets...>)
# Each *Bench.cpp of the calling folder becomes a Google Benchmark executable.
function(lz_benchmarks)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Bench.cpp)
  foreach(file IN LISTS benches)
    get_filename_component(name ${file} NAME_WE)
    add_executable(bench_${name} ${file})
    target_compile_options(bench_${name} PRIVATE ${LZ_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} test_support benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()

# lz_fuzzers(DEPS <targets...>)
# Each *Fuzz.cpp of the calling folder becomes a libFuzzer executable (clang only).
function(lz_fuzzers)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fuzz.cpp)
  foreach(file IN LISTS fuzzers)
    get_filename_component(name ${file} NAME_WE)
    add_executable(fuzz_${name} ${file})
    target_compile_options(fuzz_${name} PRIVATE ${LZ_WARNINGS} -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  endforeach()
endfunction()
