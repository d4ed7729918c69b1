# Configures and builds the fuzz project with clang: cmake -DSOURCE_DIR= -DBINARY_DIR= -DCXX= -P
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
              -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if(PREFIX_PATH)
    list(APPEND configure "-DCMAKE_PREFIX_PATH=${PREFIX_PATH}")
endif()
if(Qt6_DIR)
    list(APPEND configure "-DQt6_DIR=${Qt6_DIR}")
endif()
execute_process(COMMAND ${configure} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
