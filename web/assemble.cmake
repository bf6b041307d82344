cmake_minimum_required(VERSION 3.25)
# Puts the page together from index.html, page.css, the script's modules and the linked module:
#   SITE/          index.html with the style, the window's markup, the module's glue and the script
#                  inside, the script's modules joined into one script; beside it the wasm,
#                  offline.mjs, the manifest, the icons (ICONS, made before) and the service worker
#                  sw.js, whose cache is named by a hash over every other file of the folder; the
#                  tab's icon (FAVICON, made before) inside the page
#   SINGLE_PAGE    the same page in one file, its wasm inside too (base64, in a data block)
# Both carry the window as markup in its start state, with the rules that place its controls in
# the style, and the layout's codes in a data block, as page_data.mjs has the module write them:
# the browser draws the window while it parses the page, and the script only finds its elements.
# The first script of each (start_wasm.js) compiles the wasm meanwhile: korvalin.html carries it as
# base64 in a data block just ahead, the folder's page fetches it.
# Both carry a Content-Security-Policy in a <meta>: the page's own inline style and scripts by their
# sha256 (and the folder's own files), WebAssembly, nothing else. A policy in a <meta> cannot hold
# frame-ancestors (browsers ignore it there): only a server's header can forbid framing.
# cmake -DSOURCE_DIR=web -DMODULE=korvalin.js -DSITE=... \
#       -DSINGLE_PAGE=korvalin.html -DICONS="icon-192.png;icon-512.png" -DFAVICON=icon-32.png \
#       -DVERSION=1.0.0 -P assemble.cmake
# The script's modules, each after those it imports; page.mjs is the entry.
set(script_modules bindings.mjs draw.mjs input.mjs page.mjs)

file(READ ${SOURCE_DIR}/index.html page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")

# The window's markup, its style and the title, and the wasm as base64, from the module itself
# (node runs it, as the tests do).
get_filename_component(module_dir ${MODULE} DIRECTORY)
get_filename_component(module_name ${MODULE} NAME_WE)
find_program(NODE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${NODE} ${SOURCE_DIR}/page_data.mjs ${MODULE} ${module_dir}/${module_name}.wasm ${module_dir}
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${module_dir}/window.html window_markup)
file(READ ${module_dir}/window.css window_style)
file(READ ${module_dir}/title.txt title)
file(READ ${module_dir}/codes.json codes)
file(READ ${module_dir}/${module_name}.wasm.base64 wasm_base64)
string(REPLACE "<!-- title -->" "${title}" page "${page}")
# A data block is not run, so the policy needs no hash for it; it must not end its element early.
string(TOLOWER "${codes}" lower)
string(FIND "${lower}" "</script" at)
string(FIND "${lower}" "<!--" at_comment)
if(NOT at EQUAL -1 OR NOT at_comment EQUAL -1)
  message(FATAL_ERROR "assemble.cmake: the codes hold markup and cannot be inlined")
endif()
string(REPLACE "<!-- data -->" "<script type=\"application/json\" id=\"korvalin-codes\">${codes}</script>" page "${page}")

# Bytes given in hex as base64.
function(hex_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(start 0)
  while(start LESS length)
    # Three bytes make four digits; a last one or two bytes make two or three and "=" for the rest.
    string(SUBSTRING "${hex}" ${start} 6 group)
    string(LENGTH "${group}" group_length)
    math(EXPR digits "${group_length} * 2 / 3 + 1")
    while(group_length LESS 6)
      string(APPEND group "00")
      math(EXPR group_length "${group_length} + 2")
    endwhile()
    math(EXPR bits "0x${group}")
    set(count 0)
    foreach(shift 18 12 6 0)
      if(count LESS digits)
        math(EXPR index "(${bits} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 digit)
        string(APPEND result "${digit}")
      else()
        string(APPEND result "=")
      endif()
      math(EXPR count "${count} + 1")
    endforeach()
    math(EXPR start "${start} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# A sha256 digest given in hex as CSP and subresource integrity write it.
function(sha256_base64 hex out)
  hex_base64(${hex} digest)
  set(${out} "sha256-${digest}" PARENT_SCOPE)
endfunction()

function(csp_hash text out)
  string(SHA256 hex "${text}")
  sha256_base64(${hex} hash)
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

# The comments of the page's own style and scripts stay in the sources: what a visitor downloads
# goes without them (about a fifth of the page gzipped). In a script only whole lines that begin
# with // go, which can only be comments where no template literal spans lines; in the style every
# /* ... */.
function(without_line_comments var)
  # A line taken out takes the line break before it: the one put ahead stands for the first line's.
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${${var}}")
  string(SUBSTRING "${text}" 1 -1 text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(without_block_comments var)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/\n?" "" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# What neither form needs stays shut; each adds only its own sources.
set(policy_closed "default-src 'none'; object-src 'none'; frame-src 'none'; child-src 'none'; base-uri 'none'; form-action 'none'")

list(TRANSFORM script_modules PREPEND ${SOURCE_DIR}/ OUTPUT_VARIABLE script_files)
# Inlined, a script must not hold the text that would end its element early.
file(READ ${SOURCE_DIR}/page.css style)
string(APPEND style "\n${window_style}\n")
# The phone layout after the window's rules, below the width the layout gives.
file(READ ${module_dir}/phone_max_width.txt phone_max_width)
file(READ ${SOURCE_DIR}/phone.css phone)
string(REPLACE "@PHONE_MAX_WIDTH@" "${phone_max_width}" phone "${phone}")
string(APPEND style "${phone}")
without_block_comments(style)
file(READ ${SOURCE_DIR}/start_wasm.js start)
without_line_comments(start)
file(READ ${MODULE} module)
# Joined in import order, the modules share one function scope: their import lines go, and "export"
# before a declaration goes (each module imports only from the others, and their top-level names
# differ). An import written over several lines, or "export {...}", would survive and fail loudly.
# The whole runs as a classic script in strict mode, as modules run, where the page places it, at
# the end of the body: a module script would wait for the end of parsing and then run after it,
# which in Chromium made the page ready some 10 to 40 ms later (bench/web_load.mjs).
set(script "(() => {\n'use strict';\n")
foreach(file ${script_files})
  file(READ ${file} text)
  string(REGEX REPLACE "(^|\n)import [^\n]*from '\\./[a-z_]+\\.mjs';" "\\1" text "${text}")
  string(REGEX REPLACE "(^|\n)export " "\\1" text "${text}")
  string(APPEND script "${text}")
endforeach()
string(APPEND script "})();\n")
without_line_comments(script)
foreach(part style start module script)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</script" at)
  string(FIND "${lower}" "</style" at_style)
  if(NOT at EQUAL -1 OR NOT at_style EQUAL -1)
    message(FATAL_ERROR "assemble.cmake: the ${part} holds a closing tag and cannot be inlined")
  endif()
endforeach()
set(style "\n${style}")
set(start "\n${start}")
set(module "\n${module}")
set(script "\n${script}")
csp_hash("${style}" style_hash)
csp_hash("${start}" start_hash)
csp_hash("${module}" module_hash)
csp_hash("${script}" script_hash)
string(REPLACE "<!-- window -->" "${window_markup}" page "${page}")
# The tab's icon inside both forms: a file of its own would be fetched by the browser whenever it
# likes, a second time beside the worker's copy when the two meet on the first visit.
file(READ ${FAVICON} favicon HEX)
hex_base64(${favicon} favicon)
set(favicon "data:image/png;base64,${favicon}")
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(COPY ${SOURCE_DIR}/offline.mjs ${module_dir}/${module_name}.wasm ${ICONS} DESTINATION ${SITE})
file(COPY_FILE ${SOURCE_DIR}/manifest.webmanifest ${SITE}/korvalin.webmanifest)
set(site_page "${page}")
string(REPLACE "<!-- policy -->"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"${policy_closed}; script-src 'self' '${start_hash}' '${module_hash}' '${script_hash}' 'wasm-unsafe-eval'; style-src '${style_hash}'; img-src 'self' data:; connect-src 'self'; manifest-src 'self'; worker-src 'self'\">"
       site_page "${site_page}")
# The style and the scripts are inside the page, as in korvalin.html: the start waits for no
# further file but the wasm, which the first script of the page asks for and compiles as it arrives.
set(links "<link rel=\"icon\" href=\"${favicon}\">\n<link rel=\"manifest\" href=\"korvalin.webmanifest\">\n<meta name=\"theme-color\" content=\"#3a5f9a\">\n")
string(REPLACE "<!-- links -->\n" "${links}" site_page "${site_page}")
string(REPLACE "<!-- wasm -->" "<script>${start}</script>" site_page "${site_page}")
string(REPLACE "<!-- style -->" "<style>${style}</style>" site_page "${site_page}")
string(REPLACE "<!-- scripts -->"
       "<script>${module}</script>\n<script>${script}</script>\n<script type=\"module\" src=\"offline.mjs\"></script>"
       site_page "${site_page}")
file(WRITE ${SITE}/index.html "${site_page}")

# The service worker: its cache named after the hash of every file it keeps, in name order, and
# each file listed with its digest as subresource integrity writes it. The page is listed once, as
# "./" (the worker keeps it under index.html too): a visit loads it by that name.
file(GLOB kept RELATIVE ${SITE} ${SITE}/*)
list(SORT kept)
set(digests "")
set(file_list "")
foreach(name ${kept})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  sha256_base64(${digest} integrity)
  if(name STREQUAL "index.html")
    set(name "./")
  endif()
  string(APPEND file_list "\n  ['${name}', '${integrity}'],")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
file(READ ${SOURCE_DIR}/service_worker.js worker)
without_line_comments(worker)
string(REPLACE "@CACHE@" "korvalin-${version}" worker "${worker}")
string(REPLACE "@FILES@" "${file_list}\n" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")

set(single_page "${page}")
# The script hands the module its wasm from the data block as bytes: nothing is fetched.
string(REPLACE "<!-- policy -->"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"${policy_closed}; script-src '${start_hash}' '${module_hash}' '${script_hash}' 'wasm-unsafe-eval'; style-src '${style_hash}'; img-src data:\">"
       single_page "${single_page}")
string(REPLACE "<!-- links -->" "<link rel=\"icon\" href=\"${favicon}\">" single_page "${single_page}")
string(REPLACE "<!-- wasm -->"
       "<script type=\"application/octet-stream\" id=\"korvalin-wasm\">${wasm_base64}</script>\n<script>${start}</script>"
       single_page "${single_page}")
string(REPLACE "<!-- style -->" "<style>${style}</style>" single_page "${single_page}")
string(REPLACE "<!-- scripts -->"
       "<script>${module}</script>\n<script>${script}</script>" single_page
       "${single_page}")
file(WRITE ${SINGLE_PAGE} "${single_page}")
