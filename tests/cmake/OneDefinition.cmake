# The one-definition check of scripts/one_definition, run on two small trees written here (a tree
# in the sources would trip the check of the project itself): it must name each type two files
# define, however it is written, and pass types without linkage, types of one name in different
# namespaces, and what lies in build folders.
# cmake -DSCRIPT=<scripts/one_definition> -DWORK=<folder> -P OneDefinition.cmake

file(REMOVE_RECURSE ${WORK})

# The repeated tree: each line of `expected` must be reported.
set(tree ${WORK}/repeated)
file(WRITE ${tree}/shell/KQReply.h "#pragma once\nstruct KQReply {\n    int error;\n};\n")
file(WRITE ${tree}/courier/KQReply.h
  "#pragma once\nnamespace ui {\nenum class Mode { Plain };\n}\nstruct KQReply {\n    int error;\n    int result;\n};\n")
file(WRITE ${tree}/courier/Mode.cpp "namespace ui {\nenum class Mode : int { Plain, Bold };\n}\n")
# An unnamed struct takes the typedef's name for linkage.
file(WRITE ${tree}/scan/Point.h "#pragma once\ntypedef struct {\n    double x, y;\n} KQPoint;\n")
file(WRITE ${tree}/scan/Point.cpp "typedef struct {\n    float x, y;\n} KQPoint;\n")
# Types a macro of another file makes, directly and through a second macro.
file(WRITE ${tree}/foundation/Record.h
  "#pragma once\n#define LZ_RECORD(Name) \\\n    struct Name {   \\\n        int id;     \\\n    }\n#define LZ_ROW(Name) LZ_RECORD(Name##Row)\n")
foreach(name Order Waybill)
  file(WRITE ${tree}/courier/${name}.cpp
    "#include \"foundation/Record.h\"\nLZ_RECORD(KQRecord);\nnamespace courier {\nLZ_ROW(Order);\n}\n")
endforeach()
# A file included into others.
file(WRITE ${tree}/exam/Questions.inc "struct KVNQuestion {\n    int number;\n};\n")
file(WRITE ${tree}/exam/KVNQuestion.h "#pragma once\nstruct KVNQuestion {\n    long number;\n};\n")
# Files whose names begin with "build", at the root and in a folder.
file(WRITE ${tree}/buildSteps.h "#pragma once\nstruct BuildStep {};\n")
file(WRITE ${tree}/tools/buildInfo.cpp "struct BuildStep {\n    int order;\n};\n")

set(expected
  "KQReply:courier/KQReply.h shell/KQReply.h"
  "ui::Mode:courier/KQReply.h courier/Mode.cpp"
  "KQPoint:scan/Point.cpp scan/Point.h"
  "KQRecord:courier/Order.cpp courier/Waybill.cpp"
  "courier::OrderRow:courier/Order.cpp courier/Waybill.cpp"
  "KVNQuestion:exam/KVNQuestion.h exam/Questions.inc"
  "BuildStep:buildSteps.h tools/buildInfo.cpp")

# The distinct tree: nothing in it may be reported.
set(tree ${WORK}/distinct)
file(WRITE ${tree}/a/Box.h "#pragma once\nnamespace ui {\nclass Box final {};\n}\n")
file(WRITE ${tree}/b/Box.h "#pragma once\nnamespace cg {\nstruct Box {\n    int side;\n};\n}\n")
foreach(name One Two)
  file(WRITE ${tree}/a/${name}.cpp
    "namespace {\nstruct Row {\n    int height;\n};\ntypedef struct {\n    int width;\n} Cell;\n}  // namespace\n\nstatic void draw() {\n    struct Case {};\n}\n")
endforeach()
# Build folders: one at the root named build*, and CMake build folders of any name, configured
# (CMakeCache.txt) or being configured for the first time (CMakeFiles), holding the test's own
# trees as a build of this project does.
foreach(build build-asan/tests out/tests first/tests)
  file(COPY ${WORK}/repeated DESTINATION ${tree}/${build})
endforeach()
file(WRITE ${tree}/out/CMakeCache.txt "")
file(MAKE_DIRECTORY ${tree}/first/CMakeFiles)

execute_process(COMMAND bash ${SCRIPT} ${WORK}/repeated RESULT_VARIABLE status OUTPUT_VARIABLE output)
set(missing "")
foreach(line IN LISTS expected)
  string(FIND "${output}" "  ${line}\n" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  ${line}")
  endif()
endforeach()
if(status EQUAL 0 OR missing)
  message(FATAL_ERROR "repeated types were not named (status ${status}):${missing}\nThe check said:\n${output}")
endif()

execute_process(COMMAND bash ${SCRIPT} ${WORK}/distinct RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "types without linkage, of other namespaces or in build folders were taken for repeated ones:\n${output}")
endif()
