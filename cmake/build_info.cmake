# Writes build_info.h: the version, the date of the source revision and the revision itself,
# for the About box. Run at every build (cmake -P), so the revision is the one built; the file
# is rewritten only when it changes, so an unchanged tree rebuilds nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P build_info.cmake
set(revision "unknown")
set(date "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} log -1 --format=%cd --date=format:%Y-%m
                    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT revision)
    set(revision "unknown")
endif()
if(NOT date)
    set(date "unknown")
endif()
set(text "// Made by cmake/build_info.cmake at build time.
#pragma once
#define CORVANE_VERSION \"${VERSION}\"
#define CORVANE_BUILD_DATE \"${date}\"
#define CORVANE_REVISION \"${revision}\"
")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
