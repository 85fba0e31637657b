# SPDX-FileCopyrightText: 2026 The dbprogress developers
# SPDX-License-Identifier: MIT

# The development component's documentation, in the folder of the Debian
# package that ships it: the README, with every picture it and the examples'
# READMEs show and the examples themselves, where their links find them.
set(dev_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/libdbprogress-dev)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${dev_doc_dir} COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${dev_doc_dir}/docs
    COMPONENT development FILES_MATCHING PATTERN *.png)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${dev_doc_dir}/examples
    COMPONENT development PATTERN build EXCLUDE)
