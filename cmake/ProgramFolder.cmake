# Fills the program folder beside the two programs: background picture and encoder script.
# (The data file is made by cmake/Database.cmake.)
configure_file(${CMAKE_SOURCE_DIR}/assets/fundo.gif ${PANDORIM_BIN_DIR}/fundo.gif COPYONLY)
file(COPY ${CMAKE_SOURCE_DIR}/assets/encoder DESTINATION ${PANDORIM_BIN_DIR}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/Database.cmake)
    include(${CMAKE_SOURCE_DIR}/cmake/Database.cmake)
endif()
