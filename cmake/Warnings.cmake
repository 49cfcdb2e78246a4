# Warnings are errors everywhere in the project's own code.
set(LZ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                -Wno-missing-field-initializers -Werror)
