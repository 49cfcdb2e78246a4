# The check of scripts/unit_names on a small tree written here, run once over a table of cases:
# each case is a folder, and the files of a folder form a target, as in the project. A case whose
# A.cpp keeps to itself a name that B.cpp defines or brings in must be reported once, with that
# name and the two files; a case of names that cannot meet in a unit must not be reported.
# cmake -DSCRIPT=<scripts/unit_names> -DWORK=<folder> -P UnitNames.cmake

file(REMOVE_RECURSE ${WORK})
set(targets "")
set(cases "")

# unit_case(<name> <repeated name, or "" when the case must pass> <file> <text> ...)
# Each argument is read alone (ARGV<n>), so that the semicolons of C++ stay in their text.
function(unit_case name repeated)
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE 2 ${last} 2)
    math(EXPR next "${index} + 1")
    set(path "${name}/${ARGV${index}}")
    file(WRITE ${WORK}/${path} "${ARGV${next}}")
    if(path MATCHES "^(.*)/[^/]*\\.cpp$")
      string(APPEND targets "${CMAKE_MATCH_1}\t${path}\n")
    endif()
  endforeach()
  set(targets "${targets}" PARENT_SCOPE)
  set(cases ${cases} ${name} PARENT_SCOPE)
  set(repeated_${name} "${repeated}" PARENT_SCOPE)
endfunction()

# Repeated names.
unit_case(anonymous_constants "kMargin"
  A.cpp "namespace {\nconstexpr double kMargin = 15;\n}\n"
  B.cpp "namespace {\nconstexpr double kMargin = 12;\n}\n")
unit_case(static_functions "ui::layout"
  A.cpp "namespace ui {\nstatic void layout(int) {}\n}\n"
  B.cpp "namespace ui {\nstatic void layout(double) {}\n}\n")
unit_case(anonymous_types "Row"
  A.cpp "namespace {\nstruct Row {\n    int height;\n    void layout() {}\n};\n}\n"
  B.cpp "namespace {\nclass Row {\n    void layout() {}\n};\n}\n")
unit_case(kept_name_and_shared_name "ui::helper"
  A.cpp "namespace ui {\nnamespace {\nvoid helper(int) {}\n}\n}\n"
  B.cpp "namespace ui {\nvoid helper(double) {}\n}\n")
unit_case(enumerators "kLeft"
  A.cpp "namespace {\nenum Side { kLeft, kRight };\n}\n"
  B.cpp "namespace {\nconstexpr int kLeft = 1;\n}\n")
unit_case(unnamed_enumerators "kTop"
  A.cpp "namespace {\nenum { kTop, kBottom };\n}\n"
  B.cpp "static const int kTop = 2;\n")
unit_case(namespace_scope_constants "kLimit"
  A.cpp "const int kLimit = 3;\n"
  B.cpp "constexpr int kLimit = 4;\n")
unit_case(const_pointers "kName"
  A.cpp "const char* const kName = \"a\";\n"
  B.cpp "int kName = 2;\n")
unit_case(macros_left_defined "#define ROW_HEIGHT"
  A.cpp "#define ROW_HEIGHT 44\n"
  B.cpp "struct Table {\n    double ROW_HEIGHT = 30;\n};\n")
unit_case(macros_defined_twice "#define TRACE_ROW"
  A.cpp "#define TRACE_ROW(row) (row)\n"
  B.cpp "#define TRACE_ROW(row) (row)\n")
unit_case(registrations_by_line "registered___LINE__"
  Register.h "#define REGISTER_BY_LINE(Class) REGISTER_AT(Class, __LINE__)\n#define REGISTER_AT(Class, line) REGISTER_JOIN(Class, line)\n#define REGISTER_JOIN(Class, line) static const bool registered_##line = true\n"
  A.cpp "#include \"Register.h\"\nREGISTER_BY_LINE(Alert);\n"
  B.cpp "#include \"Register.h\"\n\nREGISTER_BY_LINE(Sheet);\n")
unit_case(typedefs_of_unnamed_structs "Cell"
  A.cpp "namespace {\ntypedef struct {\n    int width;\n} Cell;\n}\n"
  B.cpp "namespace {\ntypedef struct {\n    int width;\n} Cell;\n}\n")
unit_case(aliases_of_other_types "Log"
  A.cpp "namespace {\nusing Log = std::vector<std::string>;\n}\n"
  B.cpp "namespace {\nusing Log = std::vector<int>;\n}\n")
unit_case(tests_of_one_name "Login_Opens_Test"
  A.cpp "namespace {\nTEST(Login, Opens) {\n    EXPECT_TRUE(true);\n}\n}\n"
  B.cpp "namespace {\nTEST(Login, Opens) {}\n}\n")

unit_case(header_names "row"
  Queries.h "#pragma once\ninline int row(int r, int section = 0) {\n    return r + section;\n}\n"
  Wrapper.h "#pragma once\n#include \"Queries.h\"\n"
  A.cpp "namespace {\nint row(int r) {\n    return r;\n}\n}\n"
  B.cpp "#include \"Wrapper.h\"\n")
unit_case(using_directives "kRed"
  Colours.h "#pragma once\nnamespace pixel {\ninline constexpr int kRed = 1;\n}\n"
  A.cpp "namespace {\nconstexpr unsigned kRed = 0xFF0000;\n}\n"
  B.cpp "#include \"Colours.h\"\nusing namespace pixel;\n")
unit_case(alias_and_header_name "Log"
  Log.h "#pragma once\nstruct Log {};\n"
  A.cpp "namespace {\nusing Log = std::vector<int>;\n}\n"
  B.cpp "#include \"Log.h\"\n")
unit_case(using_declarations "View"
  A.cpp "namespace {\nstruct View {};\n}\n"
  B.cpp "using ui::View;\n")

# Names that cannot meet.
unit_case(other_targets ""
  courier/A.cpp "namespace {\nconstexpr double kMargin = 15;\n}\n"
  shell/B.cpp "namespace {\nconstexpr double kMargin = 12;\n}\n")
unit_case(other_namespaces ""
  A.cpp "namespace ui {\nnamespace {\nint kCount;\n}\n}\n"
  B.cpp "namespace cg {\nnamespace {\nint kCount;\n}\n}\n")
unit_case(members_and_locals ""
  A.cpp "namespace {\nvoid draw() {\n    constexpr int kMargin = 1;\n}\nenum class Side { kLeft };\n}\n"
  B.cpp "namespace {\nstruct Box {\n    static constexpr int kMargin = 2;\n    enum class Side { kLeft };\n};\nenum class Edge { kLeft };\n}\n")
unit_case(macros_undefined ""
  A.cpp "#define ROW_HEIGHT 44\nint rows() {\n    return ROW_HEIGHT;\n}\n#undef ROW_HEIGHT\n"
  B.cpp "struct Table {\n    double ROW_HEIGHT = 30;\n};\n")
unit_case(aliases_of_one_type ""
  A.cpp "namespace {\nusing Log = std::vector<std::string>;\nnamespace fs = std::filesystem;\n}\n"
  B.cpp "namespace {\nusing Log = std::vector<std::string>;\nnamespace fs = std::filesystem;\n}\n")
unit_case(shared_overloads ""
  A.cpp "namespace ui {\nvoid draw(int) {}\nint gCount = 0;\n}\n"
  B.cpp "namespace ui {\nvoid draw(double) {}\nconst char* gName = \"b\";\n}\n")
unit_case(header_of_the_same_file ""
  Queries.h "#pragma once\ninline int row(int r, int section = 0) {\n    return r + section;\n}\n"
  A.cpp "#include \"Queries.h\"\nnamespace {\nint row(int r) {\n    return r;\n}\n}\n"
  B.cpp "namespace {\nint column(int c) {\n    return c;\n}\n}\n")
unit_case(using_one_entity ""
  Colours.h "#pragma once\nnamespace pixel {\nstruct RGBA {};\n}\n"
  A.cpp "#include \"Colours.h\"\nnamespace {\nusing pixel::RGBA;\nusing ns::make;\n}\n"
  B.cpp "#include \"Colours.h\"\nusing namespace pixel;\nnamespace {\nusing ns::make;\n}\n")
unit_case(registrations_by_name ""
  Register.h "#define REGISTER_BY_NAME(Class) static const bool registered_##Class = true\n"
  A.cpp "#include \"Register.h\"\nREGISTER_BY_NAME(Alert);\n"
  B.cpp "#include \"Register.h\"\nREGISTER_BY_NAME(Sheet);\n")

file(WRITE ${WORK}/targets.txt "${targets}")
execute_process(COMMAND bash ${SCRIPT} ${WORK} ${WORK}/targets.txt RESULT_VARIABLE status OUTPUT_VARIABLE output)
set(failures "")
foreach(name IN LISTS cases)
  string(REGEX MATCHALL "\n  ${name}[:/][^\n]*" reported "${output}")
  if(repeated_${name} STREQUAL "")
    if(reported)
      string(APPEND failures "\n  ${name}: reported though its names cannot meet")
    endif()
  else()
    # A file that brings the name in is followed by how it does.
    string(FIND "${reported}" "\n  ${name}: ${repeated_${name}}: ${name}/A.cpp ${name}/B.cpp" at)
    list(LENGTH reported lines)
    if(NOT at EQUAL 0 OR NOT lines EQUAL 1)
      string(APPEND failures "\n  ${name}: ${repeated_${name}} not reported alone with A.cpp and B.cpp")
    endif()
  endif()
endforeach()
if(status EQUAL 0 OR failures)
  message(FATAL_ERROR "The check (status ${status}) said:\n${output}\nwhere these cases went wrong:${failures}")
endif()
