# Where everything goes when installed, and the Debian package around it.
#
#   bin/                         QVRPro, qvrctl, qvrpanel-sim
#   lib/qvrpro/                  our shared libraries (private: no other program links them)
#   lib/qvrpro/drivers/          the PLC driver plug-ins
#   lib/qvrpro/modules/          qvrctl's print module (loaded only when it prints)
#   share/...                    desktop entry, MIME types, icons, metainfo, manuals, completion
#
# The build tree has the same shape (bin/, lib/qvrpro/ and its drivers/ and modules/), so the
# programs find their libraries and plug-ins the same way in both, and every installed file is
# built with its installed search path (BUILD_WITH_INSTALL_RPATH). That matters: a search path
# that CMake rewrites at install time is padded with ':' in the build tree, and an empty element
# means the current directory - every library, libc included, would be looked for there first.
# Every search path is relative to the file itself ($ORIGIN): an unpacked package runs from
# wherever it lies. tools/check-runpath.py (ctest `runpath`, and the package check) refuses an
# empty or relative element.
include(GNUInstallDirs)

set(QVR_PRIVATE_LIBDIR lib/qvrpro)

# Programs: their libraries sit in ../lib/qvrpro. Plug-ins: the same folder, one level up.
set(_qvr_programs qvrctl qvrpanel-sim QVRPro)
foreach(program IN LISTS _qvr_programs)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${QVR_PRIVATE_LIBDIR}"
      BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# Every shared library of the tree (a layer may switch between STATIC and SHARED).
get_property(_qvr_dirs DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
set(_qvr_all_targets)
foreach(dir IN LISTS _qvr_dirs)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  list(APPEND _qvr_all_targets ${targets})
endforeach()
foreach(target IN LISTS _qvr_all_targets)
  get_target_property(type ${target} TYPE)
  get_target_property(source_dir ${target} SOURCE_DIR)
  if(source_dir MATCHES "/(tests|bench|fuzz)$")
    continue()
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${target} LIBRARY DESTINATION ${QVR_PRIVATE_LIBDIR} NAMELINK_SKIP)
  elseif(type STREQUAL "MODULE_LIBRARY")
    # The PLC driver plug-ins and qvrctl's print module: their own CMakeLists.txt install them
    # into a folder of lib/qvrpro (drivers/, modules/).
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/.." BUILD_WITH_INSTALL_RPATH ON)
  endif()
endforeach()

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)

# The Debian package: `cmake --build build --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qvrpro)
set(CPACK_PACKAGE_VENDOR "QVR Display Systems")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure and program networks of QVR LED message displays")
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
# (CPack puts the summary in front as the synopsis line.)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "QVR Display Systems <qvrpro@qvrdisplays.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies as dpkg-shlibdeps finds them; our own libraries are in the private folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/${QVR_PRIVATE_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
# Directories 0755 and files 0644/0755 whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
