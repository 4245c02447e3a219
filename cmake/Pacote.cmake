# The Debian package of the program, made apart from the normal build:
#   cmake --build build --target pacote      (or: cd build && cpack -G DEB)
# The program goes to /opt/vorn-salao-de-beleza with the files it ships (read there, never
# copied), plus the marker that makes it an installed copy; the menu entry, the icons and a
# command in /usr; the computer-wide data folder setting in /etc (a conffile, kept on removal).
# The salon's data lives in each user's data folder and is never part of the package.

set(VORN_PACOTE vorn-salao-de-beleza)
set(VORN_DESTINO opt/${VORN_PACOTE})

install(TARGETS Vorn_Salao_de_Beleza vorn_copia_seguranca RUNTIME DESTINATION ${VORN_DESTINO})
install(FILES ${VORN_PROGRAMA_DIR}/SALAO_DADOS_VAZIO.fbk ${VORN_PROGRAMA_DIR}/logo.jpg
              ${VORN_PROGRAMA_DIR}/conectado.wav ${VORN_PROGRAMA_DIR}/bemvindo.wav
              ${PROJECT_SOURCE_DIR}/pacote/instalacao.ini
        DESTINATION ${VORN_DESTINO} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The help page and its pictures.
install(FILES ${VORN_PROGRAMA_DIR}/ajuda.html DESTINATION ${VORN_DESTINO}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(DIRECTORY ${VORN_PROGRAMA_DIR}/relatorios ${VORN_PROGRAMA_DIR}/graficos ${VORN_PROGRAMA_DIR}/ajuda
        DESTINATION ${VORN_DESTINO} PATTERN .gitkeep EXCLUDE)

# The command on the PATH, the menu entry and the icons.
set(_atalho ${CMAKE_BINARY_DIR}/pacote/${VORN_PACOTE})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/pacote)
file(CREATE_LINK /${VORN_DESTINO}/Vorn_Salao_de_Beleza ${_atalho} SYMBOLIC)
install(FILES ${_atalho} DESTINATION usr/bin)
install(FILES ${PROJECT_SOURCE_DIR}/pacote/${VORN_PACOTE}.desktop DESTINATION usr/share/applications)
foreach(_lado 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icones/${_lado}.png
          DESTINATION usr/share/icons/hicolor/${_lado}x${_lado}/apps RENAME ${VORN_PACOTE}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/pacote/dados.ini DESTINATION etc/${VORN_PACOTE})
file(WRITE ${CMAKE_BINARY_DIR}/pacote/conffiles "/etc/${VORN_PACOTE}/dados.ini\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VORN_PACOTE})
set(CPACK_PACKAGE_VENDOR "Vorn Sistemas")
set(CPACK_PACKAGE_CONTACT "Vorn Sistemas <suporte@vornsistemas.com.br>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestão de salões de beleza")
set(CPACK_PACKAGE_DESCRIPTION
    "Programa de gestão para salões de beleza, em português do Brasil: cadastros, agenda,\n"
    "atendimentos, livro do caixa, contas a receber e a pagar, relatórios e backup.\n"
    "Os dados de cada salão ficam na pasta de dados do usuário e nunca são apagados\n"
    "pela remoção do pacote.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/pacote)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vornsistemas.com.br")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linker cannot see: the database drivers Qt loads by name, the Portuguese standard
# buttons, the Firebird engine the client library loads for a local file (without the server
# package, which starts a daemon and asks questions at install), gbak, and libarchive.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-ibase, libqt6sql6-sqlite, qt6-translations-l10n, firebird3.0-server-core, firebird3.0-utils, libarchive13, libqrencode4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/pacote/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

add_custom_target(pacote
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS Vorn_Salao_de_Beleza banco_vazio recursos icones pagina_ajuda
  COMMENT "Criando o pacote Debian em ${CMAKE_BINARY_DIR}/pacote"
  VERBATIM)
