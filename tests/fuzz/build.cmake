# Configures the project as its fuzz build with clang and builds the fuzz targets alone (and the
# libraries they link): cmake -DSOURCE_DIR= -DBINARY_DIR= -DCXX= [-DPREFIX_PATH=] [-DQt6_DIR=] -P
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
              -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVARIN_FUZZ=ON
              -DTOVARIN_BUILD_TESTS=OFF -DTOVARIN_SANITIZE=OFF -DTOVARIN_BUILD_BENCHMARKS=OFF)
if(PREFIX_PATH)
    list(APPEND configure "-DCMAKE_PREFIX_PATH=${PREFIX_PATH}")
endif()
if(Qt6_DIR)
    list(APPEND configure "-DQt6_DIR=${Qt6_DIR}")
endif()
execute_process(COMMAND ${configure} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR}
                        --target fuzz_propertylist fuzz_statementbody
                COMMAND_ERROR_IS_FATAL ANY)
