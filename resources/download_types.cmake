# ulvo_read_download_types(FILE MIME_TYPES EXTENSIONS): the download types
# of FILE, one a line: a MIME type, then the file-name extensions Windows
# knows it by ('#' starts a comment line). Sets MIME_TYPES to the types,
# each followed by ';' (as a desktop entry lists them), and EXTENSIONS to
# the list of extensions. A line of another form would give Windows an
# extension no file has, or the desktop a type no file is of: it stops
# CMake.
#
# Run as a script, `cmake -DFILE=... -P download_types.cmake` only checks
# FILE, for the check's own test.
function(ulvo_read_download_types file mime_types_var extensions_var)
  file(STRINGS ${file} lines REGEX "^[^#]")
  set(mime_types "")
  set(extensions "")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "[^ ]+" fields "${line}")
    list(POP_FRONT fields mime_type)
    if(NOT mime_type MATCHES "^[a-z]+/[A-Za-z0-9.+-]+$")
      message(FATAL_ERROR "download_types.txt: '${mime_type}' is not a MIME type, in: ${line}")
    endif()
    foreach(extension IN LISTS fields)
      if(NOT extension MATCHES "^\\.[A-Za-z0-9]+$")
        message(FATAL_ERROR "download_types.txt: '${extension}' is not an extension with its dot, in: ${line}")
      endif()
    endforeach()
    string(APPEND mime_types "${mime_type};")
    list(APPEND extensions ${fields})
  endforeach()
  set(${mime_types_var} "${mime_types}" PARENT_SCOPE)
  set(${extensions_var} "${extensions}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  ulvo_read_download_types(${FILE} mime_types extensions)
endif()
