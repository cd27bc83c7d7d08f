#include "platform/db/keycache.h"

// SHA1_Transform is the block function that the portable engine below needs; OpenSSL 3 keeps
// it, marked deprecated in favour of the EVP interface, which costs several times more per
// iteration.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string.h>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PANDORIM_SHA_EXTENSIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace db {
namespace {

constexpr int kShaBlock = SHA_CBLOCK;         // 64
constexpr int kShaDigest = SHA_DIGEST_LENGTH; // 20
// The length in bits of what each iteration hashes: a pad block and a 20-byte digest.
constexpr uint32_t kIterationBits = (kShaBlock + kShaDigest) * 8;

void putBigEndian(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The digest held in a SHA-1 state after whole blocks.
void digestOf(const SHA_CTX& state, unsigned char* out) {
    putBigEndian(out, state.h0);
    putBigEndian(out + 4, state.h1);
    putBigEndian(out + 8, state.h2);
    putBigEndian(out + 12, state.h3);
    putBigEndian(out + 16, state.h4);
}

uint32_t rotated(uint32_t v, int bits) {
    return v << bits | v >> (32 - bits);
}

// SHA-1 of what the iterations do not repeat (the pads, the first iteration, a long key
// text), with the block function written out: a few blocks per key, which leaves the crypto
// library unneeded where the processor runs the iterations itself.
struct Sha1 {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    unsigned char pending[kShaBlock] = {};
    size_t used = 0;    // bytes in `pending`
    uint64_t total = 0; // bytes hashed

    ~Sha1() { explicit_bzero(this, sizeof *this); }

    static void block(uint32_t* h, const unsigned char* p) {
        uint32_t w[80];
        for (int t = 0; t < 16; ++t)
            w[t] = uint32_t(p[4 * t]) << 24 | uint32_t(p[4 * t + 1]) << 16 |
                   uint32_t(p[4 * t + 2]) << 8 | uint32_t(p[4 * t + 3]);
        for (int t = 16; t < 80; ++t)
            w[t] = rotated(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const uint32_t next = rotated(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = rotated(b, 30);
            b = a;
            a = next;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        explicit_bzero(w, sizeof w);
    }

    void update(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        total += size;
        while (size > 0) {
            const size_t n = std::min(size, size_t(kShaBlock) - used);
            std::memcpy(pending + used, p, n);
            used += n;
            p += n;
            size -= n;
            if (used == size_t(kShaBlock)) {
                block(h, pending);
                used = 0;
            }
        }
    }

    // The digest of all that was hashed; the state is spent.
    void final(unsigned char* digest) {
        const uint64_t bits = total * 8;
        const unsigned char one = 0x80;
        update(&one, 1);
        const unsigned char zero = 0;
        while (used != size_t(kShaBlock) - 8)
            update(&zero, 1);
        unsigned char length[8];
        putBigEndian(length, uint32_t(bits >> 32));
        putBigEndian(length + 4, uint32_t(bits));
        update(length, sizeof length);
        for (int k = 0; k < 5; ++k)
            putBigEndian(digest + 4 * k, h[k]);
    }
};

// HMAC-SHA1 with a key, as the SHA-1 states after its inner and outer pad blocks.
struct HmacPads {
    Sha1 inner, outer;
};

// The first iteration of PBKDF2 block `index`: HMAC over the salt and the block's number.
void firstIteration(const HmacPads& pads, const QByteArray& salt, uint32_t index,
                    unsigned char* u) {
    unsigned char counter[4];
    putBigEndian(counter, index);
    Sha1 inner = pads.inner;
    inner.update(salt.constData(), size_t(salt.size()));
    inner.update(counter, sizeof counter);
    inner.final(u);
    Sha1 outer = pads.outer;
    outer.update(u, kShaDigest);
    outer.final(u);
}

// A pad state as the crypto library's block function takes it.
SHA_CTX contextOf(const Sha1& pad) {
    SHA_CTX c{};
    c.h0 = pad.h[0];
    c.h1 = pad.h[1];
    c.h2 = pad.h[2];
    c.h3 = pad.h[3];
    c.h4 = pad.h[4];
    return c;
}

// Block `index` of PBKDF2 (its 20 bytes, into `out`) with OpenSSL's block function. Every
// iteration of HMAC-SHA1 over a 20-byte value is two SHA-1 blocks: each runs the block
// function on a saved pad state, with the message's padding written once. The generic
// interface would copy, set up and wipe two contexts per iteration, for the same result.
void portableBlock(const HmacPads& pads, const QByteArray& salt, int iterations, uint32_t index,
                   unsigned char* out) {
    // One block holding a 20-byte message after a pad block: the message, 0x80, zeros and
    // the length in bits.
    unsigned char block[kShaBlock] = {};
    block[kShaDigest] = 0x80;
    putBigEndian(block + kShaBlock - 4, kIterationBits);
    unsigned char u[kShaDigest];
    firstIteration(pads, salt, index, u);
    std::memcpy(out, u, kShaDigest);
    SHA_CTX inner = contextOf(pads.inner), outer = contextOf(pads.outer);
    SHA_CTX c;
    for (int i = 1; i < iterations; ++i) {
        std::memcpy(block, u, kShaDigest);
        c = inner;
        SHA1_Transform(&c, block);
        digestOf(c, block);
        c = outer;
        SHA1_Transform(&c, block);
        digestOf(c, u);
        for (int k = 0; k < kShaDigest; ++k)
            out[k] ^= u[k];
    }
    explicit_bzero(&inner, sizeof inner);
    explicit_bzero(&outer, sizeof outer);
    explicit_bzero(&c, sizeof c);
    explicit_bzero(block, sizeof block);
    explicit_bzero(u, sizeof u);
}

// Blocks `first` and after of PBKDF2, `count` of them, into out: blocks past the first on
// threads of their own when the iterations are worth one.
void portableBlocks(const HmacPads& pads, const QByteArray& salt, int iterations, int count,
                    unsigned char* out) {
    constexpr int kIterationsWorthAThread = 4096;
    std::vector<std::thread> others;
    for (int b = 1; b < count && iterations >= kIterationsWorthAThread; ++b) {
        try {
            others.emplace_back(portableBlock, std::cref(pads), std::cref(salt), iterations,
                                uint32_t(b + 1), out + size_t(b) * kShaDigest);
        } catch (const std::system_error&) {
            break; // no thread to be had: this one derives the rest
        }
    }
    portableBlock(pads, salt, iterations, 1, out);
    for (int b = 1 + int(others.size()); b < count; ++b)
        portableBlock(pads, salt, iterations, uint32_t(b + 1), out + size_t(b) * kShaDigest);
    for (std::thread& t : others)
        t.join();
}

#ifdef PANDORIM_SHA_EXTENSIONS

// The processor's SHA extensions, where it has them, run a SHA-1 block in a few dozen cycles.
// Their rounds wait on each other, so two PBKDF2 blocks are derived side by side on one
// thread: the second nearly free while the first waits.
bool hasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))
#define SHA_INLINE SHA_TARGET __attribute__((always_inline)) inline

// A SHA-1 state as the extensions hold it: A, B, C, D in one register, A in the highest
// lane; E in the highest lane of another, with zeros below.
struct ShaState {
    __m128i abcd, e;
};

SHA_INLINE ShaState stateOf(const Sha1& c) {
    return {_mm_set_epi32(int(c.h[0]), int(c.h[1]), int(c.h[2]), int(c.h[3])),
            _mm_set_epi32(int(c.h[4]), 0, 0, 0)};
}

// Reverses the 16 bytes: big-endian words in the order the extensions take them.
SHA_INLINE __m128i byteSwapped(__m128i v) {
    return _mm_shuffle_epi8(v, _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL));
}

SHA_INLINE ShaState loadDigest(const unsigned char* p) {
    uint32_t e = 0;
    for (int k = 16; k < kShaDigest; ++k)
        e = e << 8 | p[k];
    return {byteSwapped(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
            _mm_set_epi32(int(e), 0, 0, 0)};
}

SHA_INLINE void storeDigest(const ShaState& s, unsigned char* p) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), byteSwapped(s.abcd));
    putBigEndian(p + 16, uint32_t(_mm_extract_epi32(s.e, 3)));
}

// Four rounds of function F on four message words w: ea takes E from the state before the
// last step, eb keeps this step's state for the next.
template <int F> SHA_INLINE void shaStep(__m128i& abcd, __m128i& ea, __m128i& eb, __m128i w) {
    ea = _mm_sha1nexte_epu32(ea, w);
    eb = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, ea, F);
}

// The next four message words, in place of the oldest four (wa).
SHA_INLINE void nextWords(__m128i& wa, __m128i wb, __m128i wc, __m128i wd) {
    wa = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(wa, wb), wc), wd);
}

// The SHA-1 block function over the 16 message words w (four to a register, the first word
// in the highest lane), with the extensions: 20 steps of four rounds.
SHA_INLINE void shaBlock(ShaState& s, __m128i w0, __m128i w1, __m128i w2, __m128i w3) {
    const ShaState saved = s;
    __m128i abcd = s.abcd;
    __m128i e0 = _mm_add_epi32(s.e, w0);
    __m128i e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
    shaStep<0>(abcd, e1, e0, w1);
    shaStep<0>(abcd, e0, e1, w2);
    shaStep<0>(abcd, e1, e0, w3);
    nextWords(w0, w1, w2, w3);
    shaStep<0>(abcd, e0, e1, w0);
    nextWords(w1, w2, w3, w0);
    shaStep<1>(abcd, e1, e0, w1);
    nextWords(w2, w3, w0, w1);
    shaStep<1>(abcd, e0, e1, w2);
    nextWords(w3, w0, w1, w2);
    shaStep<1>(abcd, e1, e0, w3);
    nextWords(w0, w1, w2, w3);
    shaStep<1>(abcd, e0, e1, w0);
    nextWords(w1, w2, w3, w0);
    shaStep<1>(abcd, e1, e0, w1);
    nextWords(w2, w3, w0, w1);
    shaStep<2>(abcd, e0, e1, w2);
    nextWords(w3, w0, w1, w2);
    shaStep<2>(abcd, e1, e0, w3);
    nextWords(w0, w1, w2, w3);
    shaStep<2>(abcd, e0, e1, w0);
    nextWords(w1, w2, w3, w0);
    shaStep<2>(abcd, e1, e0, w1);
    nextWords(w2, w3, w0, w1);
    shaStep<2>(abcd, e0, e1, w2);
    nextWords(w3, w0, w1, w2);
    shaStep<3>(abcd, e1, e0, w3);
    nextWords(w0, w1, w2, w3);
    shaStep<3>(abcd, e0, e1, w0);
    nextWords(w1, w2, w3, w0);
    shaStep<3>(abcd, e1, e0, w1);
    nextWords(w2, w3, w0, w1);
    shaStep<3>(abcd, e0, e1, w2);
    nextWords(w3, w0, w1, w2);
    shaStep<3>(abcd, e1, e0, w3);
    s.e = _mm_sha1nexte_epu32(e0, saved.e);
    s.abcd = _mm_add_epi32(abcd, saved.abcd);
}

// One HMAC-SHA1 of a 20-byte value held as a state: the value's words, 0x80, zeros and the
// length in bits make the one block after each pad.
SHA_INLINE ShaState hmacOfDigest(const ShaState& inner, const ShaState& outer, ShaState u) {
    const __m128i end = _mm_set_epi32(0, int(0x80000000u), 0, 0);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bits = _mm_set_epi32(0, 0, 0, int(kIterationBits));
    ShaState h = inner;
    shaBlock(h, u.abcd, _mm_or_si128(u.e, end), zero, bits);
    u = outer;
    shaBlock(u, h.abcd, _mm_or_si128(h.e, end), zero, bits);
    return u;
}

// Blocks `index` and `index + 1` of PBKDF2 side by side, their 40 bytes into out.
SHA_TARGET void shaBlockPair(const HmacPads& pads, const QByteArray& salt, int iterations,
                             uint32_t index, unsigned char* out) {
    unsigned char first[kShaDigest];
    firstIteration(pads, salt, index, first);
    ShaState ua = loadDigest(first);
    firstIteration(pads, salt, index + 1, first);
    ShaState ub = loadDigest(first);
    explicit_bzero(first, sizeof first);
    ShaState sa = ua, sb = ub;
    const ShaState inner = stateOf(pads.inner), outer = stateOf(pads.outer);
    for (int i = 1; i < iterations; ++i) {
        ua = hmacOfDigest(inner, outer, ua);
        ub = hmacOfDigest(inner, outer, ub);
        sa.abcd = _mm_xor_si128(sa.abcd, ua.abcd);
        sa.e = _mm_xor_si128(sa.e, ua.e);
        sb.abcd = _mm_xor_si128(sb.abcd, ub.abcd);
        sb.e = _mm_xor_si128(sb.e, ub.e);
    }
    storeDigest(sa, out);
    storeDigest(sb, out + kShaDigest);
}

#undef SHA_TARGET
#undef SHA_INLINE

#endif

} // namespace

QByteArray pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations,
                      int length, Sha1Engine engine) {
    if (iterations < 1 || length < 1)
        return QByteArray();
    unsigned char key[kShaBlock] = {};
    if (password.size() > kShaBlock) {
        Sha1 longKey;
        longKey.update(password.constData(), size_t(password.size()));
        longKey.final(key);
    } else {
        std::memcpy(key, password.constData(), size_t(password.size()));
    }
    HmacPads pads;
    unsigned char pad[kShaBlock];
    for (int i = 0; i < kShaBlock; ++i)
        pad[i] = key[i] ^ 0x36;
    pads.inner.update(pad, kShaBlock);
    for (int i = 0; i < kShaBlock; ++i)
        pad[i] = key[i] ^ 0x5c;
    pads.outer.update(pad, kShaBlock);
    explicit_bzero(key, sizeof key);
    explicit_bzero(pad, sizeof pad);

    const int blocks = (length + kShaDigest - 1) / kShaDigest;
    // Room for one block more: the extensions derive blocks two at a time.
    std::vector<unsigned char> sums(size_t(blocks + 1) * kShaDigest);
#ifdef PANDORIM_SHA_EXTENSIONS
    static const bool extensions = hasShaExtensions();
    if (engine == Sha1Engine::Best && extensions) {
        for (int b = 0; b < blocks; b += 2)
            shaBlockPair(pads, salt, iterations, uint32_t(b + 1),
                         sums.data() + size_t(b) * kShaDigest);
    } else
#endif
        portableBlocks(pads, salt, iterations, blocks, sums.data());
    QByteArray out(reinterpret_cast<const char*>(sums.data()), length);
    explicit_bzero(sums.data(), sums.size());
    return out;
}

} // namespace db
