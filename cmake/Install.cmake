# Install layout: <prefix>/bin/tierfall finds its assets in <prefix>/share/tierfall (engine/io/Assets.cpp looks
# there from its own folder), so an installed tree works wherever it is moved.
include(GNUInstallDirs)

set(TIERFALL_APP_ID org.tierfall.Tierfall)
set(TIERFALL_RELEASE_DATE 2026-12-25)
set(TIERFALL_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/tierfall)

file(RELATIVE_PATH TIERFALL_ASSETS_BESIDE_EXE ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TIERFALL_INSTALL_ASSETS})
target_compile_definitions(engine PRIVATE TIERFALL_ASSETS_BESIDE_EXE="${TIERFALL_ASSETS_BESIDE_EXE}")

configure_file(${CMAKE_SOURCE_DIR}/data/${TIERFALL_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${TIERFALL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/tierfall.6.in ${CMAKE_BINARY_DIR}/data/tierfall.6 @ONLY)

install(TARGETS tierfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TIERFALL_INSTALL_ASSETS} COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/data/${TIERFALL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/data/${TIERFALL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/tierfall.png RENAME ${TIERFALL_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/tierfall.svg RENAME ${TIERFALL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/data/tierfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tierfall COMPONENT game)

# Installs this build into a temporary folder, moves it away from the build and runs it there.
if(TIERFALL_TESTS)
  add_test(NAME Install.InstalledGameRunsFromItsOwnFolder
    COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install-test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
            ${CMAKE_SOURCE_DIR}/assets)
  set_tests_properties(Install.InstalledGameRunsFromItsOwnFolder PROPERTIES TIMEOUT 600 COST 100
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:intercept_tls_get_addr=0")
endif()
