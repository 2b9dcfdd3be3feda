# The web edition's program and page, built by Emscripten into ${CMAKE_BINARY_DIR}/site:
# index.html, numbrina.js, numbrina.wasm, numbrina.data (the preloaded data),
# and the web app manifest, its icon and the service worker that keeps the
# site for playing offline; each beside its pre-compressed copy (NAME.gz).
#
# The game's data and the name entry's pictures are made by the native tree
# (tools/assetgen runs natively): NUMBRINA_NATIVE_TREE names it.
set(NUMBRINA_NATIVE_TREE "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Native build tree holding the game's data (game/) and the name entry's pictures (generated/)")
set(native ${NUMBRINA_NATIVE_TREE})
if(NOT EXISTS ${native}/generated/LoginPictures.cpp)
  message(STATUS "The native tree ${native} has no data yet: build it before the page (scripts/web.sh does)")
endif()
set_source_files_properties(${native}/generated/LoginPictures.cpp PROPERTIES GENERATED TRUE)
add_library(numbrina_loginpictures STATIC ${native}/generated/LoginPictures.cpp)
target_include_directories(numbrina_loginpictures PUBLIC ${native}/generated)

set(site ${CMAKE_BINARY_DIR}/site)
set(page ${CMAKE_SOURCE_DIR}/web)

# Folders and files of the page's preloaded package, as SOURCE@PATH; a folder
# of the platform adds its own (the faces of the text engine) to the global
# property NUMBRINA_WEB_PACKAGE.
get_property(package_extra GLOBAL PROPERTY NUMBRINA_WEB_PACKAGE)
set(package ${native}/game@/data ${package_extra})
set(package_options)
foreach(entry ${package})
  list(APPEND package_options "SHELL:--preload-file ${entry}")
endforeach()

add_executable(numbrina ${CMAKE_SOURCE_DIR}/src/app/program/web/NumbrinaMain.cpp)
target_link_libraries(numbrina PRIVATE numbrina_app numbrina_state)
set_target_properties(numbrina PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX .js)
target_link_options(numbrina PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,addRunDependency,removeRunDependency"
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_numbrina_state,_numbrina_screen_key,_numbrina_waited_ms,_numbrina_report,_numbrina_summary,_numbrina_forget,_numbrina_text_typed,_numbrina_page_active,_numbrina_save_now,_numbrina_end_session"
  ${package_options})
# The package is rebuilt when the native tree remakes the data.
set_property(TARGET numbrina APPEND PROPERTY LINK_DEPENDS
  ${native}/tools/assetgen/pictures.stamp ${native}/tools/assetgen/texts.stamp
  ${native}/tools/assetgen/music.stamp)

# The page's own files with the build's id and sizes, and pre-compressed
# copies of every file (cmake/NumbrinaSite.cmake).
set(page_files index.html loader.js record.js screen.js screen.css manifest.webmanifest sw.js icon.svg kelas.js
               kelas.html)
set(page_inputs)
foreach(file ${page_files})
  list(APPEND page_inputs ${page}/${file})
endforeach()
string(REPLACE ";" "," page_list "${page_files}")
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/numbrina_site.stamp
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DPAGE=${page} -DPAGE_FILES=${page_list} -P ${CMAKE_SOURCE_DIR}/cmake/NumbrinaSite.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/numbrina_site.stamp
  DEPENDS numbrina numbrina-kelas-laporan ${page_inputs} ${CMAKE_SOURCE_DIR}/cmake/NumbrinaSite.cmake VERBATIM)
add_custom_target(numbrina_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/numbrina_site.stamp)

# The teacher's class report in the browser (kelas.html): the report's code
# alone, reading a class folder's files that the page puts into its file system.
add_executable(numbrina-kelas-laporan ${CMAKE_SOURCE_DIR}/src/app/program/web/ClassReportMain.cpp)
target_link_libraries(numbrina-kelas-laporan PRIVATE numbrina_app)
set_target_properties(numbrina-kelas-laporan PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} OUTPUT_NAME kelas-laporan
                      SUFFIX .js)
target_link_options(numbrina-kelas-laporan PRIVATE
  --no-entry -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString"
  "SHELL:-sEXPORTED_FUNCTIONS=_numbrina_class_report")
