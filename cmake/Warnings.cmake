# Warnings are errors everywhere in the project's own code.
set(LZ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                -Wno-missing-field-initializers -Werror)

# GCC 12 at -O3 (the Release type) reports overlapping copies inside libstdc++'s own string code
# wherever a literal is put in front of a temporary string ("." + std::string(type)); the copies it
# names cannot happen, and GCC 13 no longer reports them. Other compilers and build types keep the
# warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND LZ_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()
