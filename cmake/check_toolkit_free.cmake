# cmake -DSOURCES="a.h;b.cpp" -P check_toolkit_free.cmake
# Fails when one of the files includes a header of a user-interface toolkit or platform: Qt
# (QWidget, QtCore/...), Windows (windows.h, winuser.h, commctrl.h, ...) or emscripten.
foreach(source IN LISTS SOURCES)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "[<\"](Q[A-Z][A-Za-z]*|Qt[A-Za-z]*/[^>\"]*|[Ww]indows\\.h|win[a-z]*\\.h|commctrl\\.h|oleacc\\.h|emscripten[^>\"]*)[>\"]")
      message(FATAL_ERROR "${source}: a toolkit header in the toolkit-free layer: ${line}")
    endif()
  endforeach()
endforeach()
