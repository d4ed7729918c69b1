# A cross build draws the same images as a native one: the project configured as a cross build to
# this very machine (which makes CMake treat it as one), its images drawn by the painters it builds
# for the build machine, each compared with the native build's.
#   cmake -DSOURCE_DIR= -DBINARY_DIR= -DNATIVE_IMAGES= -DQT_HOST_PATH= -DEMOJI_FONT= -P cross_build.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_SYSTEM_NAME=${CMAKE_HOST_SYSTEM_NAME}
            -DCMAKE_SYSTEM_PROCESSOR=${CMAKE_HOST_SYSTEM_PROCESSOR}
            -DQT_HOST_PATH=${QT_HOST_PATH} -DTOVARIN_EMOJI_FONT=${EMOJI_FONT}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target tovarin_asset_files
                COMMAND_ERROR_IS_FATAL ANY)
# Drawn by the painters built for the build machine, not by ones the cross build made itself.
foreach(painter prepare_emoji prepare_shadows)
    if(NOT EXISTS ${BINARY_DIR}/Tovarin/assets/host/${painter})
        message(FATAL_ERROR "the cross build did not build ${painter} for the build machine")
    endif()
    if(EXISTS ${BINARY_DIR}/Tovarin/assets/${painter})
        message(FATAL_ERROR "the cross build built ${painter} for the machine it builds for")
    endif()
endforeach()
file(GLOB_RECURSE native RELATIVE ${NATIVE_IMAGES} ${NATIVE_IMAGES}/*.bin)
if(NOT native)
    message(FATAL_ERROR "no native images in ${NATIVE_IMAGES}")
endif()
foreach(image ${native})
    set(crossed ${BINARY_DIR}/Tovarin/assets/images/${image})
    if(NOT EXISTS ${crossed})
        message(FATAL_ERROR "the cross build drew no ${image}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${NATIVE_IMAGES}/${image} ${crossed}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${image} differs between the native and the cross build")
    endif()
endforeach()
list(LENGTH native count)
message(STATUS "${count} images the same in both builds")
