# The check of scripts/unit_names on small trees written here, one a case: the files of a folder
# form a target, as in the project. A case that repeats a name a file keeps to itself must fail
# with the line given; a case of names that cannot meet in a unit must pass.
# cmake -DSCRIPT=<scripts/unit_names> -DWORK=<folder> -P UnitNames.cmake

file(REMOVE_RECURSE ${WORK})
set(failures "")

# unit_case(<name> <expected report line, or "" when the case must pass> <file> <text> ...)
# Each argument is read alone (ARGV<n>), so that the semicolons of C++ stay in their text.
function(unit_case name expected)
  set(tree ${WORK}/${name})
  set(targets "")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE 2 ${last} 2)
    math(EXPR next "${index} + 1")
    set(path "${ARGV${index}}")
    file(WRITE ${tree}/${path} "${ARGV${next}}")
    if(path MATCHES "^(.*)/[^/]*\\.cpp$")
      string(APPEND targets "${CMAKE_MATCH_1}\t${path}\n")
    endif()
  endforeach()
  file(WRITE ${tree}/targets.txt "${targets}")
  execute_process(COMMAND bash ${SCRIPT} ${tree} ${tree}/targets.txt RESULT_VARIABLE status OUTPUT_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      set(failures "${failures}\n${name}: should pass, but the check said:\n${output}" PARENT_SCOPE)
    endif()
  else()
    string(FIND "${output}" "  ${expected}\n" at)
    if(status EQUAL 0 OR at EQUAL -1)
      set(failures "${failures}\n${name}: should report \"${expected}\", but the check said (status ${status}):\n${output}"
          PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Repeated names.
unit_case(anonymous_constants "courier: kMargin: courier/A.cpp courier/B.cpp"
  courier/A.cpp "namespace {\nconstexpr double kMargin = 15;\n}\n"
  courier/B.cpp "namespace {\nconstexpr double kMargin = 12;\n}\n")
unit_case(static_functions "ui: ui::layout: ui/A.cpp ui/B.cpp"
  ui/A.cpp "namespace ui {\nstatic void layout(int) {}\n}\n"
  ui/B.cpp "namespace ui {\nstatic void layout(double) {}\n}\n")
unit_case(anonymous_types "shell: Row: shell/A.cpp shell/B.cpp"
  shell/A.cpp "namespace {\nstruct Row {\n    int height;\n};\n}\n"
  shell/B.cpp "namespace {\nclass Row {};\n}\n")
unit_case(kept_name_and_shared_name "ui: ui::helper: ui/A.cpp ui/B.cpp"
  ui/A.cpp "namespace ui {\nnamespace {\nvoid helper(int) {}\n}\n}\n"
  ui/B.cpp "namespace ui {\nvoid helper(double) {}\n}\n")
unit_case(enumerators "exam: kLeft: exam/A.cpp exam/B.cpp"
  exam/A.cpp "namespace {\nenum Side { kLeft, kRight };\n}\n"
  exam/B.cpp "namespace {\nconstexpr int kLeft = 1;\n}\n")
unit_case(unnamed_enumerators "exam: kTop: exam/A.cpp exam/B.cpp"
  exam/A.cpp "namespace {\nenum { kTop, kBottom };\n}\n"
  exam/B.cpp "static const int kTop = 2;\n")
unit_case(namespace_scope_constants "scan: kLimit: scan/A.cpp scan/B.cpp"
  scan/A.cpp "const int kLimit = 3;\n"
  scan/B.cpp "constexpr int kLimit = 4;\n")
unit_case(const_pointers "scan: kName: scan/A.cpp scan/B.cpp"
  scan/A.cpp "const char* const kName = \"a\";\n"
  scan/B.cpp "int kName = 2;\n")
unit_case(macros_left_defined "tools: #define ROW_HEIGHT: tools/A.cpp tools/B.cpp"
  tools/A.cpp "#define ROW_HEIGHT 44\n"
  tools/B.cpp "struct Table {\n    double ROW_HEIGHT = 30;\n};\n")
unit_case(macros_defined_twice "tools: #define TRACE_ROW: tools/A.cpp tools/B.cpp"
  tools/A.cpp "#define TRACE_ROW(row) (row)\n"
  tools/B.cpp "#define TRACE_ROW(row) (row)\n")
unit_case(registrations_by_line "ui: registered___LINE__: ui/A.cpp ui/B.cpp"
  ui/Register.h "#define REGISTER(Class) REGISTER_AT(Class, __LINE__)\n#define REGISTER_AT(Class, line) REGISTER_JOIN(Class, line)\n#define REGISTER_JOIN(Class, line) static const bool registered_##line = true\n"
  ui/A.cpp "#include \"ui/Register.h\"\nREGISTER(Alert);\n"
  ui/B.cpp "#include \"ui/Register.h\"\n\nREGISTER(Sheet);\n")
unit_case(typedefs_of_unnamed_structs "app: Cell: app/A.cpp app/B.cpp"
  app/A.cpp "namespace {\ntypedef struct {\n    int width;\n} Cell;\n}\n"
  app/B.cpp "namespace {\ntypedef struct {\n    int width;\n} Cell;\n}\n")
unit_case(aliases_of_other_types "ui: Log: ui/A.cpp ui/B.cpp"
  ui/A.cpp "namespace {\nusing Log = std::vector<std::string>;\n}\n"
  ui/B.cpp "namespace {\nusing Log = std::vector<int>;\n}\n")
unit_case(tests_of_one_name "test_shell: Login_Opens_Test: test_shell/ATest.cpp test_shell/BTest.cpp"
  test_shell/ATest.cpp "namespace {\nTEST(Login, Opens) {\n    EXPECT_TRUE(true);\n}\n}\n"
  test_shell/BTest.cpp "namespace {\nTEST(Login, Opens) {}\n}\n")

# Names that cannot meet.
unit_case(other_targets ""
  courier/A.cpp "namespace {\nconstexpr double kMargin = 15;\n}\n"
  shell/B.cpp "namespace {\nconstexpr double kMargin = 12;\n}\n")
unit_case(other_namespaces ""
  ui/A.cpp "namespace ui {\nnamespace {\nint kCount;\n}\n}\n"
  ui/B.cpp "namespace cg {\nnamespace {\nint kCount;\n}\n}\n")
unit_case(members_and_locals ""
  ui/A.cpp "namespace {\nvoid draw() {\n    constexpr int kMargin = 1;\n}\n}\n"
  ui/B.cpp "namespace {\nstruct Box {\n    static constexpr int kMargin = 2;\n    enum class Side { kLeft };\n};\nenum class Edge { kLeft };\n}\n")
unit_case(macros_undefined ""
  tools/A.cpp "#define ROW_HEIGHT 44\nint rows() {\n    return ROW_HEIGHT;\n}\n#undef ROW_HEIGHT\n"
  tools/B.cpp "struct Table {\n    double ROW_HEIGHT = 30;\n};\n")
unit_case(aliases_of_one_type ""
  ui/A.cpp "namespace {\nusing Log = std::vector<std::string>;\nnamespace fs = std::filesystem;\n}\n"
  ui/B.cpp "namespace {\nusing Log = std::vector<std::string>;\nnamespace fs = std::filesystem;\n}\n")
unit_case(shared_overloads ""
  ui/A.cpp "namespace ui {\nvoid draw(int) {}\nint gCount = 0;\n}\n"
  ui/B.cpp "namespace ui {\nvoid draw(double) {}\nconst char* gName = \"b\";\n}\n")
unit_case(registrations_by_name ""
  ui/Register.h "#define REGISTER(Class) static const bool registered_##Class = true\n"
  ui/A.cpp "#include \"ui/Register.h\"\nREGISTER(Alert);\n"
  ui/B.cpp "#include \"ui/Register.h\"\nREGISTER(Sheet);\n")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
