# Third-party libraries, found once for the whole tree. Only targets under
# src/platform link to these.
if(EMSCRIPTEN)
  # The web build has none of the native libraries: their names stand for
  # nothing, and the folders' web variants use the browser and stb instead.
  # The game's errors are exceptions: the web build must be able to catch them.
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
  foreach(placeholder PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF
          PkgConfig::FONTCONFIG PkgConfig::PNG PkgConfig::X11 JPEG::JPEG Threads::Threads CURL::libcurl)
    add_library(${placeholder} INTERFACE IMPORTED)
  endforeach()
  # stb through a folder holding only a link to it: -I/usr/include would
  # replace Emscripten's own system headers.
  set(stb_include ${CMAKE_BINARY_DIR}/stb-include)
  file(MAKE_DIRECTORY ${stb_include})
  file(CREATE_LINK /usr/include/stb ${stb_include}/stb SYMBOLIC)
  add_library(numbrina_stb INTERFACE)
  target_include_directories(numbrina_stb SYSTEM INTERFACE ${stb_include})
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  find_package(GTest REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(CURL REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  if(NUMBRINA_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
  include(GoogleTest)
endif()

# numbrina_test(NAME SOURCES... LIBS ...): one GoogleTest program registered with CTest.
function(numbrina_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

# numbrina_library(NAME DEPS ... [NATIVE_ONLY files...]): the library of one
# folder, built from every .cpp in it, linked to the folders and libraries it
# stands on. A piece with a web variant keeps the native file in the folder and
# names it under NATIVE_ONLY; the web variant lives in the folder's web/
# subfolder behind the same header. The web build (Emscripten) leaves the
# NATIVE_ONLY files out and adds web/*.cpp; the native build never sees web/.
function(numbrina_library name)
  cmake_parse_arguments(L "" "" "DEPS;NATIVE_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    foreach(native ${L_NATIVE_ONLY})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${native})
    endforeach()
    file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
    list(APPEND sources ${web_sources})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()
