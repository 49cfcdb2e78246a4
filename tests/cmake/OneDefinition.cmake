# The one-definition check of scripts/one_definition, run on two small trees written here (a tree
# in the sources would trip the check of the project itself): it must name each type two files
# define, and pass types without linkage and types of one name in different namespaces.
# cmake -DSCRIPT=<scripts/one_definition> -DWORK=<folder> -P OneDefinition.cmake

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/repeated/shell/KQReply.h "#pragma once\nstruct KQReply {\n    int error;\n};\n")
file(WRITE ${WORK}/repeated/courier/KQReply.h
  "#pragma once\nnamespace ui {\nenum class Mode { Plain };\n}\nstruct KQReply {\n    int error;\n    int result;\n};\n")
file(WRITE ${WORK}/repeated/courier/Mode.cpp "namespace ui {\nenum class Mode : int { Plain, Bold };\n}\n")

file(WRITE ${WORK}/distinct/a/Box.h "#pragma once\nnamespace ui {\nclass Box final {};\n}\n")
file(WRITE ${WORK}/distinct/b/Box.h "#pragma once\nnamespace cg {\nstruct Box {\n    int side;\n};\n}\n")
foreach(name One Two)
  file(WRITE ${WORK}/distinct/a/${name}.cpp
    "namespace {\nstruct Row {\n    int height;\n};\n}  // namespace\n\nstatic void draw() {\n    struct Case {};\n}\n")
endforeach()

execute_process(COMMAND bash ${SCRIPT} ${WORK}/repeated RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "KQReply:courier/KQReply.h shell/KQReply.h"
   OR NOT output MATCHES "ui::Mode:courier/KQReply.h courier/Mode.cpp")
  message(FATAL_ERROR "the repeated types were not named (status ${status}):\n${output}")
endif()

execute_process(COMMAND bash ${SCRIPT} ${WORK}/distinct RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "types without linkage or of other namespaces were taken for repeated ones:\n${output}")
endif()
