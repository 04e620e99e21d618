# The table bundle assets/GameData/TableData/gamedata is built from data/tables/*.tsv by
# build/pairfall-bundle whenever a TSV file changes. It is not in git: a clean clone builds
# it with the target gamedata_bundle, which the game, the tests and the benchmarks depend on.
file(GLOB PAIRFALL_TABLE_TSVS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/tables/*.tsv)
set(PAIRFALL_BUNDLE_OUT ${CMAKE_SOURCE_DIR}/assets/GameData/TableData/gamedata)
add_custom_command(
  OUTPUT ${PAIRFALL_BUNDLE_OUT}
  COMMAND pairfall-bundle --assets ${CMAKE_SOURCE_DIR}/assets build ${CMAKE_SOURCE_DIR}/data/tables ${PAIRFALL_BUNDLE_OUT}
  DEPENDS pairfall-bundle ${PAIRFALL_TABLE_TSVS} ${CMAKE_SOURCE_DIR}/assets/config/data.json
  COMMENT "Building the table bundle from data/tables"
  VERBATIM)
add_custom_target(gamedata_bundle DEPENDS ${PAIRFALL_BUNDLE_OUT})
