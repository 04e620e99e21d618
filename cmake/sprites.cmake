# UI sprites drawn at build time by tools/spritegen into assets/Sprite/ (not in git).
# Targets that show UI depend on `sprite_assets`.
set(PAIRFALL_SPRITE_STAMP ${CMAKE_SOURCE_DIR}/assets/Sprite/sprites.json)
file(GLOB PAIRFALL_SPRITEGEN_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/spritegen/*.cpp
  ${CMAKE_SOURCE_DIR}/tools/spritegen/*.h)
add_custom_command(
  OUTPUT ${PAIRFALL_SPRITE_STAMP}
  COMMAND $<TARGET_FILE:pairfall-spritegen> --out ${CMAKE_SOURCE_DIR}/assets/Sprite
  DEPENDS pairfall-spritegen ${PAIRFALL_SPRITEGEN_SRCS}
  COMMENT "Drawing UI sprites into assets/Sprite"
  VERBATIM)
add_custom_target(sprite_assets DEPENDS ${PAIRFALL_SPRITE_STAMP})
