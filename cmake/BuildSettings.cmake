# Build settings: read config/build.ini (key = value), overridable by CMake
# cache entries of the same name in upper case. No secret lives in the file;
# the newsletter key comes from the environment or a local, uncommitted
# config/build.local.ini. The first non-empty value wins: cache entries, then the environment's
# key, then the local file, then the committed file (whose empty key must not hide the others).
if(DEFINED ENV{MOONFABLE_NEWSLETTER_KEY} AND "${MOONFABLE_NEWSLETTER_KEY}" STREQUAL "")
  set(MOONFABLE_NEWSLETTER_KEY "$ENV{MOONFABLE_NEWSLETTER_KEY}")
endif()
set(_settings_files ${CMAKE_SOURCE_DIR}/config/build.local.ini ${CMAKE_SOURCE_DIR}/config/build.ini)
foreach(_f ${_settings_files})
  if(EXISTS ${_f})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_f})
    file(STRINGS ${_f} _lines)
    foreach(_line ${_lines})
      if(_line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*=[ \t]*(.*)$")
        string(TOUPPER "MOONFABLE_${CMAKE_MATCH_1}" _key)
        string(STRIP "${CMAKE_MATCH_2}" _value)
        if("${${_key}}" STREQUAL "")
          set(${_key} "${_value}")
        endif()
      endif()
    endforeach()
  endif()
endforeach()
# A browser page hands its code to every visitor, so a key inside it is anyone's, and the newsletter
# service answers no page of another site anyway: the browser build leaves the key out (the sign-up
# is hidden there) unless told it is a throwaway key for a test of its own.
option(MOONFABLE_WEB_KEY_IN_PAGE "put the newsletter key into the browser build (test keys only)" OFF)
if(EMSCRIPTEN AND NOT "${MOONFABLE_NEWSLETTER_KEY}" STREQUAL "" AND NOT MOONFABLE_WEB_KEY_IN_PAGE)
  message(WARNING "the browser build leaves the newsletter key out: every visitor could read it")
  set(MOONFABLE_NEWSLETTER_KEY "")
endif()
# The key is kept scrambled in the build, so it does not show as plain text in the binary.
include(${CMAKE_CURRENT_LIST_DIR}/ScrambleKey.cmake)
set(MOONFABLE_KEY_SCRAMBLE_HEX "b7e29ac4d18fa5f3c69edb83f4a8bd91")
moonfable_scramble_key("${MOONFABLE_NEWSLETTER_KEY}" "${MOONFABLE_KEY_SCRAMBLE_HEX}" MOONFABLE_NEWSLETTER_KEY_SCRAMBLED)
moonfable_hex_literal("${MOONFABLE_KEY_SCRAMBLE_HEX}" MOONFABLE_KEY_SCRAMBLE)
configure_file(${CMAKE_SOURCE_DIR}/config/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
