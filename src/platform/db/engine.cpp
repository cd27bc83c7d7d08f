/*
 * Stands in for the engine's and the crypto library's functions. Each extern "C" definition below
 * has the name and signature of a library function and forwards to it, so the program links
 * against these instead of the libraries. The first call of any of them loads both libraries,
 * once, through libraries(). It then looks up its own function by name with dlsym and keeps the
 * pointer, and later calls go straight through it. loadEngine() only makes the loading happen
 * earlier, and engineLoaded() asks the dynamic loader without loading anything.
 */
#include "platform/db/engine.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The engine's functions below are this program's own (hidden from any library loaded later):
// each loads the engine and calls the library's function of the same name.
#pragma GCC visibility push(hidden)
#include <sqlcipher/sqlite3.h>
// The portable key derivation runs the crypto library's SHA-1 block function, which OpenSSL 3
// keeps while marking it deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#pragma GCC visibility pop

namespace db {
namespace {

// The handles of the two libraries, filled once by libraries(). The member pointers to engine and
// crypto choose which handle a function is looked up in.
struct Libraries {
    void* engine = nullptr;
    void* crypto = nullptr;
};

// Ends the process when a library cannot be loaded or a function cannot be found in it. dlerror()
// gives the loader's reason for the last failed dlopen or dlsym; when it returns null, a fixed
// text is printed in its place.
[[noreturn]] void cannotLoad(const char* library) {
    const char* why = dlerror();
    std::fprintf(stderr, "Não foi possível carregar a biblioteca %s: %s\n", library,
                 why ? why : "motivo desconhecido");
    std::abort();
}

void* open(const char* library) {
    // RTLD_NOW resolves every symbol of the library at once, so a broken library fails here rather
    // than at some later call. RTLD_LOCAL keeps its symbols from resolving references of libraries
    // loaded after it.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        cannotLoad(library);
    return handle;
}

// Both libraries are loaded while a function-local static is initialised, which the language runs
// once even when threads call at the same time, the engine before the crypto library. A failure of
// either aborts, so the handles returned are never null.
const Libraries& libraries() {
    // Never unloaded: threads and exit handlers may still call into them.
    static const Libraries loaded{open(PANDORIM_ENGINE_LIBRARY), open(PANDORIM_CRYPTO_LIBRARY)};
    return loaded;
}

// The function `F` names in the library loaded as `library`, looked up once.
template <auto F, void* Libraries::*library>
decltype(F) function(const char* name, const char* libraryName) {
    // There is one such static per template instantiation, that is, per forwarded function: the
    // lookup runs on the first call only. dlsym on the library's own handle finds the library's
    // definition, not the forwarder of the same name in this file.
    static const auto f = [&] {
        void* found = dlsym(libraries().*library, name);
        if (!found)
            cannotLoad(libraryName);
        return reinterpret_cast<decltype(F)>(found);
    }();
    return f;
}

} // namespace

// Calling libraries() is enough: the static it initialises keeps the handles for the rest of the
// process.
void loadEngine() {
    libraries();
}

bool engineLoaded() {
    // RTLD_NOLOAD returns a handle only for a library already mapped and loads nothing. That
    // handle raises the library's reference count, and the dlclose below gives it back, so asking
    // never changes what stays loaded.
    void* handle = dlopen(PANDORIM_ENGINE_LIBRARY, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // the reference just taken
    return handle != nullptr;
}

} // namespace db

// &f is the forwarder defined below under the library's name. It keys the template, giving one
// cached pointer per function, and gives the pointer type the found address is cast to; #f is the
// same name as text for dlsym.
#define ENGINE(f) db::function<&f, &db::Libraries::engine>(#f, PANDORIM_ENGINE_LIBRARY)
#define CRYPTO(f) db::function<&f, &db::Libraries::crypto>(#f, PANDORIM_CRYPTO_LIBRARY)

extern "C" {

// Every forwarder passes its arguments through unchanged and returns the library function's
// result. The first call of each also pays for loading the libraries and looking up that one
// function.
int sqlite3_backup_finish(sqlite3_backup* p0) {
    return ENGINE(sqlite3_backup_finish)(p0);
}

sqlite3_backup* sqlite3_backup_init(sqlite3* p0, const char* p1, sqlite3* p2, const char* p3) {
    return ENGINE(sqlite3_backup_init)(p0, p1, p2, p3);
}

int sqlite3_backup_step(sqlite3_backup* p0, int p1) {
    return ENGINE(sqlite3_backup_step)(p0, p1);
}

int sqlite3_bind_blob64(sqlite3_stmt* p0, int p1, const void* p2, sqlite3_uint64 p3,
                        void (*p4)(void*)) {
    return ENGINE(sqlite3_bind_blob64)(p0, p1, p2, p3, p4);
}

int sqlite3_bind_double(sqlite3_stmt* p0, int p1, double p2) {
    return ENGINE(sqlite3_bind_double)(p0, p1, p2);
}

int sqlite3_bind_int64(sqlite3_stmt* p0, int p1, sqlite3_int64 p2) {
    return ENGINE(sqlite3_bind_int64)(p0, p1, p2);
}

int sqlite3_bind_null(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_bind_null)(p0, p1);
}

int sqlite3_bind_parameter_count(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_bind_parameter_count)(p0);
}

int sqlite3_bind_text(sqlite3_stmt* p0, int p1, const char* p2, int p3, void (*p4)(void*)) {
    return ENGINE(sqlite3_bind_text)(p0, p1, p2, p3, p4);
}

int sqlite3_bind_text64(sqlite3_stmt* p0, int p1, const char* p2, sqlite3_uint64 p3,
                        void (*p4)(void*), unsigned char p5) {
    return ENGINE(sqlite3_bind_text64)(p0, p1, p2, p3, p4, p5);
}

int sqlite3_busy_handler(sqlite3* p0, int (*p1)(void*, int), void* p2) {
    return ENGINE(sqlite3_busy_handler)(p0, p1, p2);
}

int sqlite3_busy_timeout(sqlite3* p0, int p1) {
    return ENGINE(sqlite3_busy_timeout)(p0, p1);
}

int sqlite3_changes(sqlite3* p0) {
    return ENGINE(sqlite3_changes)(p0);
}

int sqlite3_clear_bindings(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_clear_bindings)(p0);
}

int sqlite3_close(sqlite3* p0) {
    return ENGINE(sqlite3_close)(p0);
}

int sqlite3_close_v2(sqlite3* p0) {
    return ENGINE(sqlite3_close_v2)(p0);
}

const void* sqlite3_column_blob(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_blob)(p0, p1);
}

int sqlite3_column_bytes(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_bytes)(p0, p1);
}

int sqlite3_column_count(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_column_count)(p0);
}

double sqlite3_column_double(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_double)(p0, p1);
}

int sqlite3_column_int(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_int)(p0, p1);
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_int64)(p0, p1);
}

const char* sqlite3_column_name(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_name)(p0, p1);
}

const char* sqlite3_column_origin_name(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_origin_name)(p0, p1);
}

const char* sqlite3_column_table_name(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_table_name)(p0, p1);
}

const unsigned char* sqlite3_column_text(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_text)(p0, p1);
}

int sqlite3_column_type(sqlite3_stmt* p0, int p1) {
    return ENGINE(sqlite3_column_type)(p0, p1);
}

int sqlite3_create_collation_v2(sqlite3* p0, const char* p1, int p2, void* p3,
                                int (*p4)(void*, int, const void*, int, const void*),
                                void (*p5)(void*)) {
    return ENGINE(sqlite3_create_collation_v2)(p0, p1, p2, p3, p4, p5);
}

int sqlite3_create_function_v2(sqlite3* p0, const char* p1, int p2, int p3, void* p4,
                               void (*p5)(sqlite3_context*, int, sqlite3_value**),
                               void (*p6)(sqlite3_context*, int, sqlite3_value**),
                               void (*p7)(sqlite3_context*), void (*p8)(void*)) {
    return ENGINE(sqlite3_create_function_v2)(p0, p1, p2, p3, p4, p5, p6, p7, p8);
}

int sqlite3_db_readonly(sqlite3* p0, const char* p1) {
    return ENGINE(sqlite3_db_readonly)(p0, p1);
}

int sqlite3_db_release_memory(sqlite3* p0) {
    return ENGINE(sqlite3_db_release_memory)(p0);
}

int sqlite3_errcode(sqlite3* p0) {
    return ENGINE(sqlite3_errcode)(p0);
}

const char* sqlite3_errmsg(sqlite3* p0) {
    return ENGINE(sqlite3_errmsg)(p0);
}

const char* sqlite3_errstr(int p0) {
    return ENGINE(sqlite3_errstr)(p0);
}

int sqlite3_exec(sqlite3* p0, const char* p1, int (*p2)(void*, int, char**, char**), void* p3,
                 char** p4) {
    return ENGINE(sqlite3_exec)(p0, p1, p2, p3, p4);
}

int sqlite3_file_control(sqlite3* p0, const char* p1, int p2, void* p3) {
    return ENGINE(sqlite3_file_control)(p0, p1, p2, p3);
}

int sqlite3_finalize(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_finalize)(p0);
}

int sqlite3_get_autocommit(sqlite3* p0) {
    return ENGINE(sqlite3_get_autocommit)(p0);
}

void* sqlite3_get_auxdata(sqlite3_context* p0, int p1) {
    return ENGINE(sqlite3_get_auxdata)(p0, p1);
}

void sqlite3_interrupt(sqlite3* p0) {
    ENGINE(sqlite3_interrupt)(p0);
}

int sqlite3_key(sqlite3* p0, const void* p1, int p2) {
    return ENGINE(sqlite3_key)(p0, p1, p2);
}

sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* p0) {
    return ENGINE(sqlite3_last_insert_rowid)(p0);
}

sqlite3_stmt* sqlite3_next_stmt(sqlite3* p0, sqlite3_stmt* p1) {
    return ENGINE(sqlite3_next_stmt)(p0, p1);
}

int sqlite3_open_v2(const char* p0, sqlite3** p1, int p2, const char* p3) {
    return ENGINE(sqlite3_open_v2)(p0, p1, p2, p3);
}

int sqlite3_prepare_v2(sqlite3* p0, const char* p1, int p2, sqlite3_stmt** p3, const char** p4) {
    return ENGINE(sqlite3_prepare_v2)(p0, p1, p2, p3, p4);
}

int sqlite3_reset(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_reset)(p0);
}

void sqlite3_result_error(sqlite3_context* p0, const char* p1, int p2) {
    ENGINE(sqlite3_result_error)(p0, p1, p2);
}

void sqlite3_result_int(sqlite3_context* p0, int p1) {
    ENGINE(sqlite3_result_int)(p0, p1);
}

void sqlite3_set_auxdata(sqlite3_context* p0, int p1, void* p2, void (*p3)(void*)) {
    ENGINE(sqlite3_set_auxdata)(p0, p1, p2, p3);
}

int sqlite3_sleep(int p0) {
    return ENGINE(sqlite3_sleep)(p0);
}

int sqlite3_step(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_step)(p0);
}

int sqlite3_stmt_busy(sqlite3_stmt* p0) {
    return ENGINE(sqlite3_stmt_busy)(p0);
}

int sqlite3_system_errno(sqlite3* p0) {
    return ENGINE(sqlite3_system_errno)(p0);
}

int sqlite3_table_column_metadata(sqlite3* p0, const char* p1, const char* p2, const char* p3,
                                  char const** p4, char const** p5, int* p6, int* p7, int* p8) {
    return ENGINE(sqlite3_table_column_metadata)(p0, p1, p2, p3, p4, p5, p6, p7, p8);
}

int sqlite3_value_bytes(sqlite3_value* p0) {
    return ENGINE(sqlite3_value_bytes)(p0);
}

const unsigned char* sqlite3_value_text(sqlite3_value* p0) {
    return ENGINE(sqlite3_value_text)(p0);
}

// Looked up through Libraries::crypto by the CRYPTO macro, not in the engine's handle; its first
// call still loads both libraries.
void SHA1_Transform(SHA_CTX* p0, const unsigned char* p1) {
    CRYPTO(SHA1_Transform)(p0, p1);
}

} // extern "C"
