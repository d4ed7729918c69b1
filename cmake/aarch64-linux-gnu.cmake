# Builds for arm64 (every Linux phone the game is for) on a Debian machine of another architecture,
# with Debian's aarch64-linux-gnu compilers and its multiarch arm64 Qt: scripts/install-deps --arm64
# installs both. The configure preset cross-arm64 names this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Multiarch: the arm64 libraries and their CMake packages sit in the usual prefix, under
# lib/aarch64-linux-gnu, beside the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
list(APPEND CMAKE_PREFIX_PATH /usr/lib/aarch64-linux-gnu/cmake)
# Only the build machine's programs run here; libraries, headers and packages are the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# moc, rcc, qmlcachegen and the translation tools, and the image painters (Tovarin/assets/host),
# come from the build machine's Qt.
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt")
# Tests run the arm64 programs through the emulator, which finds the arm64 loader and libraries
# where multiarch put them.
find_program(TOVARIN_QEMU_AARCH64 qemu-aarch64-static qemu-aarch64)
if(TOVARIN_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TOVARIN_QEMU_AARCH64})
endif()
