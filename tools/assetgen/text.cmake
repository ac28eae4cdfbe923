# Text: the fonts (free fonts from Debian's packages, each under the file name the game
# loads, with its licence beside it) and the localized string files (hand-written sources
# in strings/, copied as they are).

# Game file name | source font | Debian package
set(MOONFABLE_FONTS
  "LuckiestGuy|/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|fonts-comic-neue"
  "Trebuchet MS|/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf|fonts-open-sans"
  "Trebuchet MS Bold|/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf|fonts-open-sans"
  "Nexa-Heavy|/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf|fonts-league-spartan")

set(_copy_font ${CMAKE_CURRENT_SOURCE_DIR}/fonts/copy-font.sh)
set(_text_files "")
foreach(_entry ${MOONFABLE_FONTS})
  string(REPLACE "|" ";" _fields "${_entry}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _source)
  list(GET _fields 2 _package)
  if(NOT EXISTS ${_source})
    message(WARNING "${_source} is missing (scripts/setup-deps installs ${_package}): no \"${_name}.ttf\"")
    continue()
  endif()
  set(_font "${ASSETS_DIR}/${_name}.ttf")
  set(_licence "${ASSETS_DIR}/${_name}.LICENSE.txt")
  add_custom_command(OUTPUT ${_font} ${_licence}
    COMMAND ${_copy_font} ${_source} ${_package} ${_font} ${_licence}
    DEPENDS ${_source} ${_copy_font}
    COMMENT "Font ${_name}.ttf"
    VERBATIM)
  list(APPEND _text_files ${_font} ${_licence})
endforeach()

set(MOONFABLE_LANGUAGES en it fr de es pt ru zh ja ko)
foreach(_code ${MOONFABLE_LANGUAGES})
  set(_source ${CMAKE_CURRENT_SOURCE_DIR}/strings/Localized_${_code})
  set(_out ${ASSETS_DIR}/Localized_${_code})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ASSETS_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${_source} ${_out}
    DEPENDS ${_source}
    COMMENT "Strings Localized_${_code}"
    VERBATIM)
  list(APPEND _text_files ${_out})
endforeach()

add_custom_target(assets_text DEPENDS ${_text_files})
list(APPEND ASSET_TARGETS assets_text)
