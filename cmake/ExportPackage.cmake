# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# The development component's package files: the CMake package dbprogress
# (config, version and exported targets dbprogress::<library>, each library a
# component) and the
# pkg-config file. Both find their prefix from where they were installed, so
# an installed prefix can be moved.
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/dbprogress)
install(EXPORT dbprogressTargets NAMESPACE dbprogress:: DESTINATION ${package_dir}
    COMPONENT development)
get_property(libraries GLOBAL PROPERTY dbprogress_installed_libraries)
set(dbprogress_components "")
foreach(library IN LISTS libraries)
    get_target_property(component ${library} EXPORT_NAME)
    list(APPEND dbprogress_components ${component})
endforeach()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/dbprogressConfig.cmake.in
    ${PROJECT_BINARY_DIR}/dbprogressConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dbprogressConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dbprogressConfig.cmake
    ${PROJECT_BINARY_DIR}/dbprogressConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT development)

set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pkgconfig_to_prefix /${pkgconfig_dir} /)
string(REGEX REPLACE "/$" "" pkgconfig_to_prefix ${pkgconfig_to_prefix})
configure_file(${CMAKE_CURRENT_LIST_DIR}/dbprogress.pc.in ${PROJECT_BINARY_DIR}/dbprogress.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dbprogress.pc DESTINATION ${pkgconfig_dir}
    COMPONENT development)
