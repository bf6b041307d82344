# Installed programs are built the way Debian builds its own packages: the hardening flags come
# from dpkg-buildflags (stack protector, _FORTIFY_SOURCE, format checks, full RELRO with BIND_NOW),
# PIE comes from CMake, and no RUNPATH is written into the installed programs, which link only
# system libraries.

set(korvalin_hardening_default OFF)
# Sanitizer and fuzzer builds check more than these flags do, and _FORTIFY_SOURCE gets in the way
# of AddressSanitizer's own interceptors.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT KORVALIN_SANITIZE AND NOT KORVALIN_FUZZ)
  set(korvalin_hardening_default ON)
endif()
option(KORVALIN_HARDENING "Compile and link with Debian's hardening flags (from dpkg-buildflags)"
       ${korvalin_hardening_default})

set(CMAKE_SKIP_INSTALL_RPATH ON)

if(KORVALIN_HARDENING)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)

  # dpkg-buildflags also hands out -g, -O2 and path maps; those stay with the build type, only
  # the hardening flags are taken.
  set(korvalin_hardening_flags "")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-D_FORTIFY_SOURCE=")
        # glibc warns about _FORTIFY_SOURCE without optimisation, which -Werror turns into an error.
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
      elseif(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|Wformat|Werror=format)")
        add_compile_options(${flag})
      elseif(flag MATCHES "^-Wl,-z,")
        add_link_options(${flag})
      else()
        continue()
      endif()
      list(APPEND korvalin_hardening_flags ${flag})
    endforeach()
  endforeach()
  list(JOIN korvalin_hardening_flags " " korvalin_hardening_flags)
  message(STATUS "Hardening flags from dpkg-buildflags: ${korvalin_hardening_flags} (and PIE)")
else()
  message(STATUS "KORVALIN_HARDENING is off: built without Debian's hardening flags")
endif()
