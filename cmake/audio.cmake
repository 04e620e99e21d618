# Sound clips synthesized at build time by pairfall-audiogen into assets/Audio (not in git).
# pairfall and the tests depend on the target audio_assets.
set(PAIRFALL_AUDIO_DIR ${CMAKE_SOURCE_DIR}/assets/Audio)
set(PAIRFALL_AUDIO_CLIPS ui_button_clidk button_click win lose error wheel_ding FlyCoins merge ice combo bgm)
set(PAIRFALL_AUDIO_FILES "")
foreach(clip ${PAIRFALL_AUDIO_CLIPS})
  list(APPEND PAIRFALL_AUDIO_FILES ${PAIRFALL_AUDIO_DIR}/${clip}.wav)
endforeach()
# The tool target is defined with the other tools; names resolve when the build is generated.
add_custom_command(
  OUTPUT ${PAIRFALL_AUDIO_FILES}
  COMMAND $<TARGET_FILE:pairfall-audiogen> --out ${PAIRFALL_AUDIO_DIR}
  DEPENDS pairfall-audiogen
  COMMENT "Synthesizing sound clips into assets/Audio"
  VERBATIM)
add_custom_target(audio_assets DEPENDS ${PAIRFALL_AUDIO_FILES})
