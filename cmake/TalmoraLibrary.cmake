# One static library per source folder. Sources are globbed so that adding a
# file to a folder never means editing a shared list.
function(talmora_library name dir)
    cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    else()
        file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    endif()
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|h)$")
    set(cpps ${srcs})
    list(FILTER cpps INCLUDE REGEX "\\.cpp$")
    if(cpps)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        # A folder whose subsystem has not landed yet still takes its place in the layers.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# One test program per source folder, each test case its own ctest entry.
function(talmora_test name dir)
    # HEAVY: a gtest filter of the tests that build large bases. SHARED: the suites among
    # them whose tests share one base, built once before their first test. SETUP: the one
    # test that writes what the program's tests share in the build folder; it runs first,
    # alone with its weight, and the others wait for it rather than for its lock.
    cmake_parse_arguments(ARG "" "HEAVY;SETUP" "DEPS;SHARED" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE talmora_testsupport ${ARG_DEPS})
    # One variable only: a ";" inside the value would split the property list (the test main
    # sets the offscreen platform itself).
    set(env "TALMORA_SAMPLE_DB=${PROJECT_BINARY_DIR}/sample/talmora.db")
    # The tests that build bases of thousands of articles on every core declare it: one at a
    # time, holding half the processors, so that the tests beside them do not multiply their
    # time on a busy machine. Their timeout only ends a hang.
    set(heavy_properties TIMEOUT 1200 PROCESSORS 4 RESOURCE_LOCK talmora_corpora)
    set(light_properties TIMEOUT 240)
    if(ARG_SETUP)
        add_test(NAME ${name}.setup COMMAND ${name} --gtest_filter=${ARG_SETUP})
        set_tests_properties(${name}.setup PROPERTIES ENVIRONMENT "${env}" ${heavy_properties}
                             FIXTURES_SETUP ${name}_shared)
        list(APPEND light_properties FIXTURES_REQUIRED ${name}_shared)
    endif()
    # A suite whose base is built once runs as one test, in one process: run one by one, each
    # of its tests would build the base again.
    set(shared "")
    foreach(suite ${ARG_SHARED})
        add_test(NAME ${name}.${suite} COMMAND ${name} --gtest_filter=${suite}.*)
        set_tests_properties(${name}.${suite} PROPERTIES ENVIRONMENT "${env}" ${heavy_properties})
        string(APPEND shared ":${suite}.*")
    endforeach()
    if(ARG_HEAVY)
        set(heavy_filter "${ARG_HEAVY}")
        if(shared)
            string(SUBSTRING "${shared}" 1 -1 unshared)
            set(heavy_filter "${ARG_HEAVY}-${unshared}")
        endif()
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            TEST_FILTER "${heavy_filter}"
            PROPERTIES ENVIRONMENT "${env}" ${heavy_properties})
        set(filter "-${ARG_HEAVY}${shared}")
    elseif(shared)
        string(SUBSTRING "${shared}" 1 -1 unshared)
        set(filter "-${unshared}")
    else()
        set(filter "*")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_FILTER "${filter}"
        PROPERTIES ENVIRONMENT "${env}" ${light_properties})
endfunction()
