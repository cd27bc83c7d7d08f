// Counts the full key derivations of a process (PBKDF2 with the data file format's 64,000 rounds
// or more), for measuring a test program by hand; no build target uses it.
//
//   gcc -shared -fPIC -O2 -o /tmp/kdfcounter.so tests/support/kdfcounter.c -ldl
//   cd build-test/tests && export KDF_LOG=/tmp/kdf.log
//   LD_PRELOAD="$(gcc -print-file-name=libasan.so):/tmp/kdfcounter.so" ./backup_test_tresorin
//
// (the sanitizer runtime first, as a sanitizer build needs it). Each process that loaded it,
// child processes included, appends "KDF_FULL_DERIVATIONS=<n> pid=<pid>" to $KDF_LOG at exit;
// with KDF_TRACE set, each derivation's call stack too (addr2line -f -C -e <program> names the
// program's frames). Nothing goes to stderr: some tests read their child processes' stderr.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct evp_md_st EVP_MD;
typedef int (*Pbkdf2)(const char*, int, const unsigned char*, int, int, const EVP_MD*, int,
                      unsigned char*);
typedef int (*Pbkdf2Sha1)(const char*, int, const unsigned char*, int, int, int, unsigned char*);

static atomic_int full;
static __thread int depth; // PKCS5_PBKDF2_HMAC_SHA1 calls PKCS5_PBKDF2_HMAC: counted once

static void count(int iter) {
    if (iter < 64000 || depth > 0)
        return;
    atomic_fetch_add(&full, 1);
    const char* log = getenv("KDF_LOG");
    if (!log || !getenv("KDF_TRACE"))
        return;
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
        return;
    void* frames[64];
    dprintf(fd, "--- KDF pid=%d\n", (int)getpid());
    backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
    close(fd);
}

static void report(void) {
    const char* log = getenv("KDF_LOG");
    FILE* f = log ? fopen(log, "a") : NULL;
    if (!f)
        return;
    fprintf(f, "KDF_FULL_DERIVATIONS=%d pid=%d\n", atomic_load(&full), (int)getpid());
    fclose(f);
}

__attribute__((constructor)) static void start(void) {
    atexit(report);
}

int PKCS5_PBKDF2_HMAC(const char* pass, int passlen, const unsigned char* salt, int saltlen,
                      int iter, const EVP_MD* digest, int keylen, unsigned char* out) {
    static Pbkdf2 next;
    if (!next)
        next = (Pbkdf2)dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC");
    count(iter);
    ++depth;
    const int r = next(pass, passlen, salt, saltlen, iter, digest, keylen, out);
    --depth;
    return r;
}

int PKCS5_PBKDF2_HMAC_SHA1(const char* pass, int passlen, const unsigned char* salt, int saltlen,
                           int iter, int keylen, unsigned char* out) {
    static Pbkdf2Sha1 next;
    if (!next)
        next = (Pbkdf2Sha1)dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC_SHA1");
    count(iter);
    ++depth;
    const int r = next(pass, passlen, salt, saltlen, iter, keylen, out);
    --depth;
    return r;
}
