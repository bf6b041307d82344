cmake_minimum_required(VERSION 3.25)
# Puts the page together from index.html, page.css, the script's modules and the linked module:
#   SITE/          the files as they are, index.html referring to them, page.mjs loaded as a module
#   SINGLE_PAGE    one HTML file with the style, the module (wasm inlined) and the script inside, the
#                  script's modules joined into one module script
# cmake -DSOURCE_DIR=web -DMODULE=korvalin.js -DSINGLE_MODULE=korvalin-single.js -DSITE=... \
#       -DSINGLE_PAGE=korvalin.html -DVERSION=1.0.0 -P assemble.cmake
# The script's modules, each after those it imports; page.mjs is the entry.
set(script_modules bindings.mjs draw.mjs input.mjs page.mjs)

file(READ ${SOURCE_DIR}/index.html page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
get_filename_component(module_dir ${MODULE} DIRECTORY)
get_filename_component(module_name ${MODULE} NAME_WE)
list(TRANSFORM script_modules PREPEND ${SOURCE_DIR}/ OUTPUT_VARIABLE script_files)
file(COPY ${SOURCE_DIR}/page.css ${script_files} ${MODULE} ${module_dir}/${module_name}.wasm DESTINATION ${SITE})
set(site_page "${page}")
string(REPLACE "<!-- style -->" "<link rel=\"stylesheet\" href=\"page.css\">" site_page "${site_page}")
string(REPLACE "<!-- scripts -->"
       "<script src=\"${module_name}.js\"></script>\n<script type=\"module\" src=\"page.mjs\"></script>" site_page "${site_page}")
file(WRITE ${SITE}/index.html "${site_page}")

# Inlined, a script must not hold the text that would end its element early.
file(READ ${SOURCE_DIR}/page.css style)
file(READ ${SINGLE_MODULE} module)
# Joined in import order, the modules share one module scope: their import lines go, and "export"
# before a declaration goes (each module imports only from the others, and their top-level names
# differ). An import written over several lines, or "export {...}", would survive and fail loudly.
set(script "")
foreach(file ${script_files})
  file(READ ${file} text)
  string(REGEX REPLACE "(^|\n)import [^\n]*from '\\./[a-z_]+\\.mjs';" "\\1" text "${text}")
  string(REGEX REPLACE "(^|\n)export " "\\1" text "${text}")
  string(APPEND script "${text}")
endforeach()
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
string(REPLACE "<!-- scripts -->" "<script>\n${module}</script>\n<script type=\"module\">\n${script}</script>" single_page
       "${single_page}")
file(WRITE ${SINGLE_PAGE} "${single_page}")
