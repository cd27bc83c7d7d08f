# The data file of the program folder: bin/dados.mdb, made from assets/schema.sql and
# encrypted with the default database key (the default of the setting ChaveBanco).
#
# Included by the build, it adds the target dados_mdb (part of ALL) whose custom command
# runs this same file in script mode. The file is only written again when the schema (or
# this file) changes, and then in one rename, so a re-run never touches a data file that
# is in use for nothing.

set(PANDORIM_DEFAULT_DB_KEY "tbkrm8hz2qv7!&*+6")

if(CMAKE_SCRIPT_MODE_FILE)
    # Script mode: -DSQLCIPHER=<shell> -DSCHEMA=<schema.sql> -DOUTPUT=<dados.mdb>
    foreach(var SQLCIPHER SCHEMA OUTPUT)
        if(NOT DEFINED ${var})
            message(FATAL_ERROR "Database.cmake: ${var} is not set")
        endif()
    endforeach()
    set(work "${OUTPUT}.novo")
    set(script "${OUTPUT}.sql")
    file(REMOVE "${work}" "${script}")
    file(READ "${SCHEMA}" schema)
    file(WRITE "${script}" "PRAGMA key = '${PANDORIM_DEFAULT_DB_KEY}';\n${schema}\n")
    execute_process(COMMAND "${SQLCIPHER}" -init /dev/null -bail "${work}" INPUT_FILE "${script}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
        file(REMOVE "${work}" "${script}")
        message(FATAL_ERROR "Database.cmake: the schema failed (${rc}): ${err}")
    endif()
    # Read it back with the key: the eight tables must be there.
    file(WRITE "${script}" "PRAGMA key = '${PANDORIM_DEFAULT_DB_KEY}';\n"
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                           "('agenda','compromisso','anotacoes','senhas','livros','cadcd',"
                           "'lucrodesp','arquivos');\n")
    execute_process(COMMAND "${SQLCIPHER}" -init /dev/null -bail "${work}" INPUT_FILE "${script}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REMOVE "${script}")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "(^|\n)8$")
        file(REMOVE "${work}")
        message(FATAL_ERROR "Database.cmake: the new data file does not read back (${rc}): ${out} ${err}")
    endif()
    file(RENAME "${work}" "${OUTPUT}")
    return()
endif()

find_program(PANDORIM_SQLCIPHER_SHELL sqlcipher REQUIRED)
set(PANDORIM_SCHEMA ${CMAKE_SOURCE_DIR}/assets/schema.sql)
add_custom_command(
    OUTPUT ${PANDORIM_BIN_DIR}/dados.mdb
    COMMAND ${CMAKE_COMMAND} -DSQLCIPHER=${PANDORIM_SQLCIPHER_SHELL} -DSCHEMA=${PANDORIM_SCHEMA}
            -DOUTPUT=${PANDORIM_BIN_DIR}/dados.mdb -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${PANDORIM_SCHEMA} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Gerando bin/dados.mdb a partir de assets/schema.sql"
    VERBATIM)
add_custom_target(dados_mdb ALL DEPENDS ${PANDORIM_BIN_DIR}/dados.mdb)
