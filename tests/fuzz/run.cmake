# One bounded fuzz run: cmake -DTARGET= -DSEEDS= -DWORK= -DSECONDS= -DMAX_LEN= [-DDICT=] -P run.cmake
# New inputs go into WORK, the first corpus directory; the seeds in the repository are only read.
# A crash, leak or timeout leaves its input in WORK/artifacts and fails the test.
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
set(options)
if(DICT)
    list(APPEND options -dict=${DICT})
endif()
execute_process(
    COMMAND ${TARGET} -max_total_time=${SECONDS} -rss_limit_mb=2048 -max_len=${MAX_LEN}
            -timeout=25 -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${options}
            ${WORK}/corpus ${SEEDS}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB found ${WORK}/artifacts/*)
    message(FATAL_ERROR "${TARGET} failed (${result}); inputs: ${found}")
endif()
