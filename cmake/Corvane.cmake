# Helpers shared by every folder's CMakeLists.txt.

# Adds each folder, honouring CORVANE_ONLY; a listed folder without a CMakeLists.txt is an
# error, so that a folder moved or misspelt cannot drop out of the build unseen.
function(corvane_add_folders)
    foreach(folder IN LISTS ARGN)
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
        if(CORVANE_ONLY AND NOT rel IN_LIST CORVANE_ONLY)
            continue()
        endif()
        if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
            message(FATAL_ERROR "${rel} is listed as a folder of the build but has no CMakeLists.txt")
        endif()
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Whether the window system (pm/src/core and the services on it) is part of the build: a partial
# build of the plain classes (CORVANE_ONLY without pm/src/core) leaves it out, and a folder then
# builds only its plain parts.
if(NOT CORVANE_ONLY OR "pm/src/core" IN_LIST CORVANE_ONLY)
    set(CORVANE_WINDOW_SYSTEM ON)
else()
    set(CORVANE_WINDOW_SYSTEM OFF)
endif()

# corvane_require(targets...): stops the configure when one of the targets is not defined, so
# that a folder left out of CORVANE_ONLY cannot quietly drop the parts that need it.
function(corvane_require)
    set(missing "")
    foreach(target IN LISTS ARGN)
        if(NOT TARGET ${target})
            list(APPEND missing ${target})
        endif()
    endforeach()
    if(missing)
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
        list(JOIN missing ", " names)
        message(FATAL_ERROR "${rel} needs ${names}, whose folders are not in the build (CORVANE_ONLY)")
    endif()
endfunction()

# corvane_test(NAME [SERIAL] [LABEL label] SOURCES sources... LIBS libs...): a GoogleTest executable registered with
# CTest. SERIAL runs its tests alone, for tests that drive a real desktop with the patience of a
# user: beside a full parallel suite their waits are not long enough. LABEL names a ctest label
# (ctest -L) that a run can pick the tests by.
function(corvane_test name)
    cmake_parse_arguments(ARG "SERIAL" "LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set(environment "")
    if(CORVANE_SANITIZE)
        set(environment ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0")
    endif()
    set(serial "")
    if(ARG_SERIAL)
        set(serial RUN_SERIAL TRUE)
    endif()
    set(label "")
    if(ARG_LABEL)
        set(label LABELS ${ARG_LABEL})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${serial} ${label} ${environment})
endfunction()

# corvane_bench(NAME sources... LIBS libs...): a Google Benchmark executable (not a test).
function(corvane_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    # goal.h: how the benchmarks that have a goal run and report.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endfunction()

# corvane_gzip(TARGET FILE): FILE.gz, made by `target` in every build, compressed as Debian keeps
# manual pages and changelogs (-n: no name or time stamp inside, so the same text makes the
# same file).
function(corvane_gzip target file)
    find_program(GZIP_PROGRAM gzip REQUIRED)
    add_custom_command(
        OUTPUT ${file}.gz
        COMMAND ${GZIP_PROGRAM} -9nkf ${file}
        DEPENDS ${file}
        COMMENT "Compressing ${file}"
    )
    add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()
