# Installing the game like any Linux game: the program in bin/, its data in
# share/velmora/ (where the program looks for it beside ../share), a desktop
# entry, the icon in the hicolor sizes and an AppStream metainfo file; and a
# Debian package built by CPack from the same rules.
#
#   cmake --install build --prefix /usr/local      (or DESTDIR=... for staging)
#   cpack --config build/CPackConfig.cmake         (velmora_<version>_<arch>.deb)
#
# The data set is the one built here (VELMORA_DATA=ON), or a prebuilt folder
# given with -DVELMORA_INSTALL_DATA=/path/to/data.
include(GNUInstallDirs)
# "make install" and cpack install what is built (velmora, velmora_make_icons)
# without first building every test and tool.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(VELMORA_INSTALL_DATA "" CACHE PATH "A prebuilt data folder to install instead of the one built here")
if(VELMORA_INSTALL_DATA)
  set(_velmora_data "${VELMORA_INSTALL_DATA}")
else()
  set(_velmora_data "${CMAKE_BINARY_DIR}/data")
endif()

add_executable(velmora_make_icons ${CMAKE_SOURCE_DIR}/dist/make_icons.cpp)
target_link_libraries(velmora_make_icons PRIVATE velmora_platform)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${_velmora_data}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora
        PATTERN "*.tmp*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.velmora.Velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(PROGRAMS $<TARGET_FILE:velmora_make_icons> DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/velmora EXCLUDE_FROM_ALL
        COMPONENT tools)
# The icon sizes are drawn from the installed data set's Velmora.ico.
install(CODE "
  set(_root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  execute_process(COMMAND \"$<TARGET_FILE:velmora_make_icons>\"
                          \"\${_root}/${CMAKE_INSTALL_DATADIR}/velmora/Velmora.ico\"
                          \"\${_root}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\"
                  RESULT_VARIABLE _r)
  if(_r)
    message(FATAL_ERROR \"the icons could not be made from Velmora.ico\")
  endif()
")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "velmora")
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual physics puzzle game with a village to build")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpng16-16, libjpeg62-turbo | libjpeg-turbo8, libvorbisfile3, zlib1g")
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
