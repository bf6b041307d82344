# `make package`: a Debian package. dpkg-shlibdeps derives the library dependencies from what the
# programs link; the rest is what the window needs at run time that no library reference shows.

set(korvalin_placeholder_maintainer "Korvalin developers <korvalin@localhost>")
set(KORVALIN_MAINTAINER "${korvalin_placeholder_maintainer}" CACHE STRING
    "Maintainer field of the Debian package and signature of its changelog")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvalin)
set(CPACK_PACKAGE_VENDOR "Korvalin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Delta-star conversion of resistor networks")
# Extended description lines stay under 80 columns, as dpkg and apt show them unwrapped.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Converts the delta form of a three-resistor network into the equivalent\n\
star form and back, and computes the total resistance of the bridge that two\n\
more resistors complete. A German desktop window (korvalin) and a console\n\
tool for scripts (korvalin-calc).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVALIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fixed layout is measured in Liberation Sans (metric twin of Arial); with another
# family texts are clipped. Joined with the library dependencies dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation")
# The window loads Qt's German translation for the texts Qt itself supplies.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Stripping as Debian's dh_strip does, also without the compiler's version notes. Deferred to the
# end of the top-level directory so it runs after the programs' own install rules.
include(GNUInstallDirs)
if(CMAKE_OBJCOPY)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL install CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program korvalin korvalin-calc)
        set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
        if(EXISTS \"\${path}\")
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                  --remove-section=.note \"\${path}\" COMMAND_ERROR_IS_FATAL ANY)
        endif()
      endforeach()
    endif()")
endif()

# The project has no public mail address yet. Until KORVALIN_MAINTAINER names a real one, the
# package says so to lintian instead of inventing a host.
if(KORVALIN_MAINTAINER STREQUAL korvalin_placeholder_maintainer)
  file(CONFIGURE OUTPUT lintian-overrides CONTENT [[
# The project has no public mail address yet; set KORVALIN_MAINTAINER to a real one when it has.
korvalin: bogus-mail-host Maintainer korvalin@localhost
# The changelog is signed by the same maintainer.
korvalin: bogus-mail-host-in-debian-changelog korvalin@localhost *
]])
  install(FILES ${CMAKE_BINARY_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME korvalin)
endif()

include(CPack)
