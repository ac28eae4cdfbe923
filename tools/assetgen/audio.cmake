# Sounds: every effect and tune is rendered by moonfable_audiosynth (tools/assetgen/audio),
# voiced where it talks with espeak-ng, and encoded by lame (audio/make-sound.sh).

# One sound per picture, n + ".mp3" as game/content/KORVA_PictureFiles.h names it: as many as the image
# generator draws (src/Pictures.h), 8 if unknown.
set(_picture_count 8)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/Pictures.h)
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/src/Pictures.h _count_line REGEX "kPictureCount = [0-9]+")
  string(REGEX MATCH "[0-9]+" _picture_count "${_count_line}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/Pictures.h)
endif()
set(MOONFABLE_PICTURE_COUNT ${_picture_count})

file(GLOB AUDIOSYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/audio/*.cpp)
add_executable(moonfable_audiosynth ${AUDIOSYNTH_SOURCES})

find_program(LAME_EXECUTABLE lame)
find_program(SOX_EXECUTABLE sox)
find_program(ESPEAK_EXECUTABLE espeak-ng)
if(NOT LAME_EXECUTABLE OR NOT SOX_EXECUTABLE OR NOT ESPEAK_EXECUTABLE)
  message(WARNING "lame, sox or espeak-ng is missing (scripts/setup-deps installs them): no sounds will be made")
  return()
endif()

set(MOONFABLE_SOUND_NAMES
  maintheme logoSoundTrack happy_win_long
  transition tap2_fase1 tap2_fase2 piecetap servicebell ding ding2 pop boing wow applausi
  balloon_pop_1 balloon_pop_2 balloon_pop_3
  balloon_deflating_1 balloon_deflating_2 balloon_deflating_3
  cunetta_up_0 cunetta_up_1 cunetta_up_2 cunetta_up_3
  strega_volante vento porta toctoc_dindon serpente cucu
  zucca_buona zucca_grr mano_giu leccalecca pipistrelli sole)
math(EXPR _last_picture "${MOONFABLE_PICTURE_COUNT} - 1")
foreach(_n RANGE ${_last_picture})
  list(APPEND MOONFABLE_SOUND_NAMES ${_n})
endforeach()

set(_make_sound ${CMAKE_CURRENT_SOURCE_DIR}/audio/make-sound.sh)
set(_sound_files "")
foreach(_name ${MOONFABLE_SOUND_NAMES})
  set(_out ${ASSETS_DIR}/${_name}.mp3)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${_make_sound} $<TARGET_FILE:moonfable_audiosynth> ${_name} ${_out} ${CMAKE_CURRENT_BINARY_DIR}/audio-work
    DEPENDS moonfable_audiosynth ${_make_sound}
    COMMENT "Sound ${_name}.mp3"
    VERBATIM)
  list(APPEND _sound_files ${_out})
endforeach()

add_custom_target(assets_audio DEPENDS ${_sound_files})
list(APPEND ASSET_TARGETS assets_audio)
