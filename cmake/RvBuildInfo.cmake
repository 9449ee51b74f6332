# Writes the source that records the commit the program is built from and
# the compiler; rewritten only when its text changes. Run with -DSRC=<repo>
# -DOUT=<file> -DINFO=<build information text>.
execute_process(COMMAND git -C ${SRC} rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  set(commit "")
endif()
set(text "// Written by cmake/RvBuildInfo.cmake.\nextern const char RvBuildCommit[] = \"${commit}\";\nextern const char RvBuildInfo[] = \"${INFO}\";\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
