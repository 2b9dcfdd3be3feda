# The three faces the text engine uses (Liberation Sans regular and bold,
# Inter Black), cut down to the characters of Windows-1252, for the web
# edition's data. The faces come from the system's font files (Debian's
# fonts-liberation2 and fonts-inter); fonttools' subsetter (Debian's
# python3-fonttools, run by the system's Python) keeps their glyphs for those characters and every metric
# the engine reads, and drops hinting and layout tables the engine does not use.

# Every character of the code page: printable ASCII, the 27 characters of
# 0x80-0x9F and 0xA0-0xFF.
set(NUMBRINA_WIN1252_UNICODES
    "U+0020-007E,U+00A0-00FF,U+0152-0153,U+0160-0161,U+0178,U+017D-017E,U+0192,U+02C6,U+02DC,U+2013-2014,U+2018-201A,U+201C-201E,U+2020-2022,U+2026,U+2030,U+2039-203A,U+20AC,U+2122")

# The system files of the faces, as fontconfig finds them on Debian.
set(NUMBRINA_FACE_FILES
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    /usr/share/fonts/opentype/inter/Inter-Black.otf)

# numbrina_subset_faces(TARGET OUTPUT_DIR RESULT): a target that writes the
# cut-down faces into OUTPUT_DIR under their own file names. RESULT is set to
# TRUE when the tool and the faces are there (the target then exists), FALSE
# otherwise.
function(numbrina_subset_faces target out_dir result)
  # The system's Python first: Debian's fonttools is installed for it, and a
  # Python of the user's own (pyenv, a virtual environment) may lack it.
  find_program(NUMBRINA_FACE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_program(NUMBRINA_FACE_PYTHON python3 NO_CMAKE_FIND_ROOT_PATH)
  set(ok FALSE)
  if(NUMBRINA_FACE_PYTHON)
    execute_process(COMMAND ${NUMBRINA_FACE_PYTHON} -c "import fontTools.subset"
                    RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
    if(missing EQUAL 0)
      set(ok TRUE)
    endif()
  endif()
  foreach(face ${NUMBRINA_FACE_FILES})
    if(NOT EXISTS ${face})
      set(ok FALSE)
    endif()
  endforeach()
  set(${result} ${ok} PARENT_SCOPE)
  if(NOT ok)
    return()
  endif()
  set(outputs)
  foreach(face ${NUMBRINA_FACE_FILES})
    get_filename_component(name ${face} NAME)
    add_custom_command(OUTPUT ${out_dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${NUMBRINA_FACE_PYTHON} -m fontTools.subset ${face} --output-file=${out_dir}/${name}
              --unicodes=${NUMBRINA_WIN1252_UNICODES} --layout-features= --no-hinting
              --notdef-outline --name-IDs=* --name-languages=*
      DEPENDS ${face}
      COMMENT "Cutting ${name} down to Windows-1252" VERBATIM)
    list(APPEND outputs ${out_dir}/${name})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
