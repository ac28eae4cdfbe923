# The browser build's program and its site: build-web/site holds the page, its scripts, the code and
# the content in packs, with names carrying digests and precompressed copies (build-site.js). Included
# by the top-level CMakeLists.txt under emcmake.
if(NOT IS_DIRECTORY "${MOONFABLE_ASSETS_DIR}")
  message(FATAL_ERROR "MOONFABLE_ASSETS_DIR '${MOONFABLE_ASSETS_DIR}' is not a folder of generated content")
endif()
# The desktop build's tool that sorts the content into packs (tools/webcontent).
if(NOT EXISTS "${MOONFABLE_WEBCONTENT}")
  message(FATAL_ERROR "MOONFABLE_WEBCONTENT '${MOONFABLE_WEBCONTENT}' is not the webcontent tool of a desktop build")
endif()
# The home-screen icons the content generator draws beside the content, named by the manifest.
if(NOT MOONFABLE_WEB_ICONS_DIR)
  get_filename_component(MOONFABLE_WEB_ICONS_DIR "${MOONFABLE_ASSETS_DIR}/../web-icons" ABSOLUTE)
endif()
set(_icons)
foreach(_icon icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
  if(NOT EXISTS "${MOONFABLE_WEB_ICONS_DIR}/${_icon}")
    message(FATAL_ERROR "no ${_icon} in '${MOONFABLE_WEB_ICONS_DIR}': build the content (target assets) first")
  endif()
  list(APPEND _icons "${MOONFABLE_WEB_ICONS_DIR}/${_icon}")
endforeach()
set(MOONFABLE_WEB_FONTS /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
                        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(_site ${CMAKE_BINARY_DIR}/site)
set(_web ${CMAKE_SOURCE_DIR}/platform/web)

# SDL's browser audio needs these two, which no C code names; read from a file because a "$" does
# not survive CMake's link line.
file(WRITE ${CMAKE_BINARY_DIR}/audio-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

add_executable(moonfable ${CMAKE_SOURCE_DIR}/app/web/main.cpp)
# The linked code waits in code/ until the site's builder names it after its digest.
set_target_properties(moonfable PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/code SUFFIX ".js")
target_link_libraries(moonfable PRIVATE moonfable_app)
target_link_options(moonfable PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFULL_ES2=1 -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_moonfable_probe,_moonfable_back,_moonfable_page_leaving,_moonfable_page_back,_moonfable_open_link,_moonfable_text_replaced,_moonfable_text_enter,_moonfable_text_dismissed,_moonfable_family_picture
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/audio-functions.json
  "SHELL:--pre-js ${_web}/storage.js" "SHELL:--pre-js ${_web}/textfield.js" "SHELL:--pre-js ${_web}/printview.js"
  "SHELL:--pre-js ${_web}/content.js" "SHELL:--pre-js ${_web}/picturepicker.js")
set_property(TARGET moonfable APPEND PROPERTY LINK_DEPENDS ${_web}/storage.js ${_web}/textfield.js ${_web}/printview.js
  ${_web}/content.js ${_web}/picturepicker.js)

# Runs on every build: the content's encodings and compressed copies are cached by their inputs, so
# only what changed costs time.
set(_fonts)
foreach(_font ${MOONFABLE_WEB_FONTS})
  list(APPEND _fonts --font ${_font})
endforeach()
include(ProcessorCount)
ProcessorCount(_jobs)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_icons} ${CMAKE_SOURCE_DIR}/platform/desktop/moonfable.svg
          ${_web}/site/manifest.webmanifest ${_site}/
  COMMAND node ${_web}/build-site.js --code ${CMAKE_BINARY_DIR}/code --page ${_web}/site
          --assets ${MOONFABLE_ASSETS_DIR} --planner ${MOONFABLE_WEBCONTENT} --site ${_site} ${_fonts} --jobs ${_jobs}
  DEPENDS moonfable
  COMMENT "The site in ${_site}"
  VERBATIM)
