# 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu); test programs run under
# qemu-aarch64 with the target's libraries from the cross sysroot.
#   cmake --preset arm64
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(KORVALIN_TARGET_ROOT /usr/aarch64-linux-gnu CACHE PATH "Libraries and headers of the arm64 target")
set(CMAKE_FIND_ROOT_PATH ${KORVALIN_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${KORVALIN_TARGET_ROOT})
