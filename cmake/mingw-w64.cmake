# Cross-builds for 64-bit Windows with Debian's mingw-w64 GCC (POSIX threads, so std::thread and
# std::mutex work as on Linux), against the Qt and GoogleTest that scripts/windows-env puts into its
# cache folder. Tests run under Wine through scripts/wine-run.
#
#   eval "$(scripts/windows-env)"
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# KANALINO_WIN_QT, KANALINO_WIN_GTEST and KANALINO_WIN_QTKEYCHAIN (as -D or in the environment)
# name other prefixes; set one to an empty value to leave it out (building Qt itself does that).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KANALINO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KANALINO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KANALINO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KANALINO_MINGW_TRIPLET}-windres)

# The same defaults as scripts/windows-env and scripts/wine-run.
if(DEFINED ENV{KANALINO_WIN_CACHE})
    set(_kanalino_cache "$ENV{KANALINO_WIN_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_kanalino_cache "$ENV{XDG_CACHE_HOME}/kanalino-windows")
else()
    set(_kanalino_cache "$ENV{HOME}/.cache/kanalino-windows")
endif()
foreach(_name QT GTEST QTKEYCHAIN)
    if(NOT DEFINED KANALINO_WIN_${_name} AND DEFINED ENV{KANALINO_WIN_${_name}})
        set(KANALINO_WIN_${_name} "$ENV{KANALINO_WIN_${_name}}")
    endif()
endforeach()
if(NOT DEFINED KANALINO_WIN_QT)
    set(KANALINO_WIN_QT "${_kanalino_cache}/qt6-mingw")
endif()
if(NOT DEFINED KANALINO_WIN_GTEST)
    set(KANALINO_WIN_GTEST "${_kanalino_cache}/googletest")
endif()
if(NOT DEFINED KANALINO_WIN_QTKEYCHAIN)
    set(KANALINO_WIN_QTKEYCHAIN "${_kanalino_cache}/qtkeychain-mingw")
endif()
# try_compile() projects read this file again; hand them the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KANALINO_WIN_QT KANALINO_WIN_GTEST
    KANALINO_WIN_QTKEYCHAIN)

# Headers, libraries and CMake packages come only from the Windows side; programs (moc, rcc, uic,
# ninja) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KANALINO_MINGW_TRIPLET})
foreach(_prefix "${KANALINO_WIN_QT}" "${KANALINO_WIN_GTEST}" "${KANALINO_WIN_QTKEYCHAIN}")
    if(_prefix AND IS_DIRECTORY "${_prefix}/lib/cmake")
        list(APPEND CMAKE_FIND_ROOT_PATH "${_prefix}")
        list(APPEND CMAKE_PREFIX_PATH "${_prefix}")
    endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's host tools of the same version, from Debian's qt6-base-dev-tools.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Prefix of the host Qt whose moc, rcc and uic are used")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR AND QT_HOST_PATH STREQUAL "/usr"
   AND IS_DIRECTORY /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo)
    # Debian keeps the host packages in its multiarch folder, which Qt would not guess.
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()

# add_test() on a target, try_run() and gtest_discover_tests() start the .exe under Wine, with the
# Qt DLLs on its search path.
get_filename_component(_kanalino_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_kanalino_wine_run}")
foreach(_prefix "${KANALINO_WIN_QT}" "${KANALINO_WIN_QTKEYCHAIN}")
    if(_prefix AND IS_DIRECTORY "${_prefix}/bin")
        list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --dll-dir "${_prefix}/bin")
    endif()
endforeach()
