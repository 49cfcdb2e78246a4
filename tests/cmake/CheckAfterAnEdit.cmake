# The source checks run in the build, again after an edit and without a configure: the project of
# units/ is copied, built with its names apart, then one file is edited to keep a name another file
# of its target keeps too. The next build must fail on that name and must not configure again.
# cmake -DPROJECT=<units/> -DWORK=<folder> -DGENERATOR=<generator> -DTARGETS_FILE=<Targets.cmake>
#       -P CheckAfterAnEdit.cmake

file(REMOVE_RECURSE ${WORK})
file(COPY ${PROJECT}/ DESTINATION ${WORK}/source)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(status ${status} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR} -DLZ_TARGETS_FILE=${TARGETS_FILE}
    -DFILES=apart)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the project did not configure:\n${output}")
endif()
run(${CMAKE_COMMAND} --build ${WORK}/build)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the project's first build failed:\n${output}")
endif()

file(READ ${WORK}/source/OtherMargin.cpp margin)
file(WRITE ${WORK}/source/Gap.cpp "${margin}")
run(${CMAKE_COMMAND} --build ${WORK}/build)
if(status EQUAL 0 OR NOT output MATCHES "margin: kMargin: Gap.cpp Margin.cpp")
  message(FATAL_ERROR "the build after the edit did not fail on kMargin:\n${output}")
endif()
if(output MATCHES "Re-running CMake")
  message(FATAL_ERROR "the edit configured the project again:\n${output}")
endif()
