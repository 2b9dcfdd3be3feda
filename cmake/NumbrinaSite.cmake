# Finishes the web edition's site once the program is linked (cmake -P):
#   -DSITE=<the site folder holding numbrina.js/.wasm/.data> -DPAGE=<web/>
#   -DPAGE_FILES=<the page's files in PAGE, separated by commas>
# - the build id, made from the site's contents, names the service worker's
#   cache, so a new build replaces the kept copy of an old one;
# - the page learns the sizes of the files it loads, for its progress bar (a
#   compressed transfer does not tell them);
# - every file gets a pre-compressed copy beside it (NAME.gz), for a web server
#   that sends those to the browsers that accept them.
foreach(variable SITE PAGE PAGE_FILES)
  if(NOT ${variable})
    message(FATAL_ERROR "NumbrinaSite.cmake needs -D${variable}=...")
  endif()
endforeach()

set(program numbrina.js numbrina.wasm numbrina.data kelas-laporan.js kelas-laporan.wasm)
string(REPLACE "," ";" page "${PAGE_FILES}")

set(digests "")
foreach(file ${program})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
foreach(file ${page})
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 build)

file(SIZE ${SITE}/numbrina.wasm wasm_size)
file(SIZE ${SITE}/numbrina.data data_size)

foreach(file ${page})
  file(READ ${PAGE}/${file} text)
  string(REPLACE "@NUMBRINA_BUILD@" ${build} text "${text}")
  string(REPLACE "@NUMBRINA_WASM_SIZE@" ${wasm_size} text "${text}")
  string(REPLACE "@NUMBRINA_DATA_SIZE@" ${data_size} text "${text}")
  file(WRITE ${SITE}/${file}.new "${text}")
  # Unchanged files keep their time, so servers and browsers keep their copies.
  file(COPY_FILE ${SITE}/${file}.new ${SITE}/${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${SITE}/${file}.new)
endforeach()

find_program(GZIP gzip REQUIRED)
foreach(file ${program} ${page})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${SITE}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${SITE}/${file}")
  endif()
endforeach()
message(STATUS "web site ${SITE}: build ${build}")
