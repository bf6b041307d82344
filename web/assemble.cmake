cmake_minimum_required(VERSION 3.25)
# Puts the page together from index.html, page.css, page.js and the linked module:
#   SITE/          the files as they are, index.html referring to them
#   SINGLE_PAGE    one HTML file with the style, the module (wasm inlined) and the script inside
# cmake -DSOURCE_DIR=web -DMODULE=korvalin.js -DSINGLE_MODULE=korvalin-single.js -DSITE=... \
#       -DSINGLE_PAGE=korvalin.html -DVERSION=1.0.0 -P assemble.cmake
file(READ ${SOURCE_DIR}/index.html page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
get_filename_component(module_dir ${MODULE} DIRECTORY)
get_filename_component(module_name ${MODULE} NAME_WE)
file(COPY ${SOURCE_DIR}/page.css ${SOURCE_DIR}/page.js ${MODULE} ${module_dir}/${module_name}.wasm
     DESTINATION ${SITE})
set(site_page "${page}")
string(REPLACE "<!-- style -->" "<link rel=\"stylesheet\" href=\"page.css\">" site_page "${site_page}")
string(REPLACE "<!-- scripts -->"
       "<script src=\"${module_name}.js\"></script>\n<script src=\"page.js\"></script>" site_page "${site_page}")
file(WRITE ${SITE}/index.html "${site_page}")

# Inlined, a script must not hold the text that would end its element early.
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SINGLE_MODULE} module)
file(READ ${SOURCE_DIR}/page.js script)
foreach(part style module script)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</script" at)
  string(FIND "${lower}" "</style" at_style)
  if(NOT at EQUAL -1 OR NOT at_style EQUAL -1)
    message(FATAL_ERROR "assemble.cmake: the ${part} holds a closing tag and cannot be inlined")
  endif()
endforeach()
set(single_page "${page}")
string(REPLACE "<!-- style -->" "<style>\n${style}</style>" single_page "${single_page}")
string(REPLACE "<!-- scripts -->" "<script>\n${module}</script>\n<script>\n${script}</script>" single_page
       "${single_page}")
file(WRITE ${SINGLE_PAGE} "${single_page}")
