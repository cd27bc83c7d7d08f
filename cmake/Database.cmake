# The data file of the program folder: bin/dados.mdb, made from assets/schema.sql and
# encrypted with the default database key (the default of the setting ChaveBanco), with
# 4 KB cipher pages (HMAC on, SQLCipher's default). The sqlcipher shell opens it with
#     PRAGMA key = '<key>'; PRAGMA cipher_page_size = 4096;
#
# It also writes <build>/generated/platform/db/schema_sql.h: the same schema text as a C
# string, which the programs use to convert a data file of an older version.
#
# Included by the build, it adds the target dados_mdb (part of ALL) whose custom command
# runs this same file in script mode. The data file holds the user's records, so it is made
# only where none exists: a changed schema (or a change of this file) never makes it again,
# the programs' connection routine brings an existing file up to date. A new file is written
# beside and renamed into place.

set(PANDORIM_DEFAULT_DB_KEY "tbkrm8hz2qv7!&*+6")
set(PANDORIM_CIPHER_PAGE_SIZE 4096)

if(CMAKE_SCRIPT_MODE_FILE)
    # Script mode: -DSQLCIPHER=<shell> -DSCHEMA=<schema.sql> -DOUTPUT=<dados.mdb>
    foreach(var SQLCIPHER SCHEMA OUTPUT)
        if(NOT DEFINED ${var})
            message(FATAL_ERROR "Database.cmake: ${var} is not set")
        endif()
    endforeach()
    if(EXISTS "${OUTPUT}")
        return()
    endif()
    set(work "${OUTPUT}.novo")
    set(script "${OUTPUT}.sql")
    file(REMOVE "${work}" "${script}")
    file(READ "${SCHEMA}" schema)
    file(WRITE "${script}" "PRAGMA key = '${PANDORIM_DEFAULT_DB_KEY}';\n"
                           "PRAGMA cipher_page_size = ${PANDORIM_CIPHER_PAGE_SIZE};\n${schema}\n")
    execute_process(COMMAND "${SQLCIPHER}" -init /dev/null -bail "${work}" INPUT_FILE "${script}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
        file(REMOVE "${work}" "${script}")
        message(FATAL_ERROR "Database.cmake: the schema failed (${rc}): ${err}")
    endif()
    # Read it back with the key: the eight tables must be there.
    file(WRITE "${script}" "PRAGMA key = '${PANDORIM_DEFAULT_DB_KEY}';\n"
                           "PRAGMA cipher_page_size = ${PANDORIM_CIPHER_PAGE_SIZE};\n"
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

# The schema text for the programs (the layout an older data file is converted to).
file(READ ${PANDORIM_SCHEMA} PANDORIM_SCHEMA_TEXT)
string(CONCAT PANDORIM_SCHEMA_HEADER
       "#pragma once\n// Made by cmake/Database.cmake from assets/schema.sql.\n\n"
       "namespace db {\ninline constexpr int kCipherPageSize = ${PANDORIM_CIPHER_PAGE_SIZE};\n"
       "inline constexpr char kSchemaSql[] = R\"pandorim_schema(${PANDORIM_SCHEMA_TEXT})pandorim_schema\";\n"
       "} // namespace db\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/platform/db/schema_sql.h
     CONTENT "${PANDORIM_SCHEMA_HEADER}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PANDORIM_SCHEMA})
if(TARGET platform_core)
    target_include_directories(platform_core PUBLIC ${CMAKE_BINARY_DIR}/generated)
endif()

# The empty file as the schema makes it now, outside the program folder: the tests and
# benchmarks start from it. It holds no one's records and follows every schema change.
set(PANDORIM_FRESH_DB ${CMAKE_BINARY_DIR}/schema/dados.mdb)
add_custom_command(
    OUTPUT ${PANDORIM_FRESH_DB}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${PANDORIM_FRESH_DB}
    COMMAND ${CMAKE_COMMAND} -DSQLCIPHER=${PANDORIM_SQLCIPHER_SHELL} -DSCHEMA=${PANDORIM_SCHEMA}
            -DOUTPUT=${PANDORIM_FRESH_DB} -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${PANDORIM_SCHEMA} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Gerando schema/dados.mdb a partir de assets/schema.sql"
    VERBATIM)
add_custom_target(dados_mdb_novo DEPENDS ${PANDORIM_FRESH_DB})
# The program folder's data file: the user's. No file dependency, so the rule runs only when
# the file is missing, and the script itself leaves an existing file alone.
add_custom_command(
    OUTPUT ${PANDORIM_BIN_DIR}/dados.mdb
    COMMAND ${CMAKE_COMMAND} -DSQLCIPHER=${PANDORIM_SQLCIPHER_SHELL} -DSCHEMA=${PANDORIM_SCHEMA}
            -DOUTPUT=${PANDORIM_BIN_DIR}/dados.mdb -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Gerando bin/dados.mdb (só quando não existe)"
    VERBATIM)
add_custom_target(dados_mdb ALL DEPENDS ${PANDORIM_BIN_DIR}/dados.mdb)
add_dependencies(dados_mdb dados_mdb_novo)
