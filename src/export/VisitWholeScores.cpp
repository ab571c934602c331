#include "export/VisitWholeScores.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Two fields of four characters in one register, a character in each 16
// bits: stores the digits of each as one number (anything else left out) at
// whole[0] and whole[1]; gives where the digits are, and where the digits
// and blanks are.
struct FieldPair {
    __m128i digit, plain;
};
[[gnu::always_inline]] inline FieldPair ReadFieldPair(__m128i text, std::uint32_t* whole) {
    const __m128i ones = _mm_set1_epi16(1), nine = _mm_set1_epi16(9);
    // 1 in the last character of each field, and in the last two.
    const __m128i lastOne = _mm_set1_epi64x(std::int64_t(0x0001000000000000LL));
    const __m128i lastTwo = _mm_set1_epi64x(std::int64_t(0x0001000100000000LL));
    const __m128i value = _mm_sub_epi16(text, _mm_set1_epi16('0'));
    const __m128i digit = _mm_cmpeq_epi16(_mm_subs_epu16(value, nine), _mm_setzero_si128());
    // Each digit weighs ten for each digit after it in its field: step = 10
    // at a digit, 1 elsewhere; weight = the product of the steps after it.
    const __m128i step = _mm_add_epi16(ones, _mm_and_si128(digit, nine));
    const __m128i after = _mm_or_si128(_mm_srli_epi64(step, 16), lastOne);
    const __m128i two = _mm_mullo_epi16(after, _mm_or_si128(_mm_srli_epi64(after, 16), lastOne));
    const __m128i weight = _mm_mullo_epi16(two, _mm_or_si128(_mm_srli_epi64(two, 32), lastTwo));
    const __m128i sums = _mm_madd_epi16(_mm_and_si128(value, digit), weight);
    const __m128i fields = _mm_add_epi32(sums, _mm_srli_epi64(sums, 32));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(whole), _mm_shuffle_epi32(fields, _MM_SHUFFLE(2, 0, 2, 0)));
    return {digit, _mm_or_si128(digit, _mm_cmpeq_epi16(text, _mm_set1_epi16(' ')))};
}

// Bit k: character k of the fields in a and b (four each) is marked in its
// register.
[[gnu::always_inline]] inline unsigned CharacterBits(__m128i a, __m128i b) {
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
}

// The six fields of a tooth record from c on, as PerioVisitWholeScores
// gives them. A field with a point is rounded by the digits after it.
[[gnu::always_inline]] inline void ReadToothFields(const char16_t* c, std::uint32_t whole[SitesPerTooth]) {
    __m128i text[3];
    FieldPair pair[3];
    for (int k = 0; k < 3; ++k) {
        text[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8 * k));
        pair[k] = ReadFieldPair(text[k], whole + 2 * k);
    }
    const unsigned blanksAndDigits =
        CharacterBits(pair[0].plain, pair[1].plain) | (CharacterBits(pair[2].plain, pair[2].plain) & 0xFF) << 16;
    if (blanksAndDigits == 0xFFFFFF) [[likely]]
        return;
    // Some field holds another character: a point, or it is not plain.
    const __m128i dot = _mm_set1_epi16('.');
    const unsigned digits =
        CharacterBits(pair[0].digit, pair[1].digit) | (CharacterBits(pair[2].digit, pair[2].digit) & 0xFF) << 16;
    const unsigned points =
        CharacterBits(_mm_cmpeq_epi16(text[0], dot), _mm_cmpeq_epi16(text[1], dot)) |
        (CharacterBits(_mm_cmpeq_epi16(text[2], dot), _mm_cmpeq_epi16(text[2], dot)) & 0xFF) << 16;
    for (int site = 0; site < SitesPerTooth; ++site) {
        if (((blanksAndDigits >> (4 * site)) & 0xF) == 0xF)
            continue;
        const unsigned d = (digits >> (4 * site)) & 0xF, p = (points >> (4 * site)) & 0xF;
        // One point, a digit somewhere, nothing but blanks besides.
        if ((((blanksAndDigits | points) >> (4 * site)) & 0xF) != 0xF || (p & (p - 1)) != 0 || d == 0) {
            whole[site] = NotPlain;
            continue;
        }
        PlainField f;
        f.digits = whole[site];
        // The digits after the point, counted in a table of four bits.
        f.fraction = int((0x4332322132212110ULL >> (4 * (d & ~((p << 1) - 1)))) & 0xF);
        whole[site] = PlainWhole(f);
    }
}
#else
inline void ReadToothFields(const char16_t* c, std::uint32_t whole[SitesPerTooth]) {
    for (int site = 0; site < SitesPerTooth; ++site) {
        std::uint32_t score = 0;
        whole[site] = PlainWholeScore(FieldWord(c + 4 * site), score) ? score : NotPlain;
    }
}
#endif

} // namespace

namespace {

// The six fields of tooth t of a perio visit from here on.
const char16_t* ToothFields(const PatientRecord& record, int t, int visit) {
    return QStringView(record.PerioData[t][visit].text()).utf16() + PerioSiteStart(1) - 1;
}

#if defined(__GNUC__) && defined(__x86_64__)
// Four fields in one register of 256 bits, read as ReadFieldPair reads two:
// stores the four numbers at whole[0..3]; gives two bits for each character
// that is a digit or a blank.
__attribute__((target("avx2"))) inline unsigned ReadFieldQuad(__m256i text, std::uint32_t* whole) {
    const __m256i ones = _mm256_set1_epi16(1), nine = _mm256_set1_epi16(9);
    const __m256i lastOne = _mm256_set1_epi64x(std::int64_t(0x0001000000000000LL));
    const __m256i lastTwo = _mm256_set1_epi64x(std::int64_t(0x0001000100000000LL));
    const __m256i value = _mm256_sub_epi16(text, _mm256_set1_epi16('0'));
    const __m256i digit = _mm256_cmpeq_epi16(_mm256_subs_epu16(value, nine), _mm256_setzero_si256());
    const __m256i step = _mm256_add_epi16(ones, _mm256_and_si256(digit, nine));
    const __m256i after = _mm256_or_si256(_mm256_srli_epi64(step, 16), lastOne);
    const __m256i two = _mm256_mullo_epi16(after, _mm256_or_si256(_mm256_srli_epi64(after, 16), lastOne));
    const __m256i weight = _mm256_mullo_epi16(two, _mm256_or_si256(_mm256_srli_epi64(two, 32), lastTwo));
    const __m256i sums = _mm256_madd_epi16(_mm256_and_si256(value, digit), weight);
    const __m256i fields = _mm256_add_epi32(sums, _mm256_srli_epi64(sums, 32));
    const __m256i packed = _mm256_permutevar8x32_epi32(fields, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(whole), _mm256_castsi256_si128(packed));
    return unsigned(_mm256_movemask_epi8(_mm256_or_si256(digit, _mm256_cmpeq_epi16(text, _mm256_set1_epi16(' ')))));
}

// Two teeth, twelve fields, in three such registers; a tooth with another
// character than a digit or a blank is read again as ReadToothFields reads
// it.
__attribute__((target("avx2"))) void PerioVisitWholeScoresWide(const PatientRecord& record, int visit,
                                                               std::uint32_t* whole) {
    for (int t = 1; t < ToothCount; t += 2) {
        const char16_t* first = ToothFields(record, t, visit);
        const char16_t* second = ToothFields(record, t + 1, visit);
        std::uint32_t* w = whole + (t - 1) * SitesPerTooth;
        const unsigned a = ReadFieldQuad(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first)), w);
        const unsigned b = ReadFieldQuad(
            _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1),
            w + 4);
        const unsigned c = ReadFieldQuad(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + 8)), w + 8);
        if ((a & b & c) == 0xFFFFFFFF) [[likely]]
            continue;
        if (a != 0xFFFFFFFF || (b & 0xFFFF) != 0xFFFF)
            ReadToothFields(first, w);
        if (c != 0xFFFFFFFF || (b >> 16) != 0xFFFF)
            ReadToothFields(second, w + SitesPerTooth);
    }
}

bool HasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

} // namespace

void PerioVisitWholeScores(const PatientRecord& record, int visit, std::uint32_t whole[ToothCount * SitesPerTooth],
                           bool wideRegisters) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (wideRegisters && HasAvx2())
        return PerioVisitWholeScoresWide(record, visit, whole);
#endif
    for (int t = 1; t <= ToothCount; ++t)
        ReadToothFields(ToothFields(record, t, visit), whole + (t - 1) * SitesPerTooth);
}

namespace {

// The sialo fields of a visit, compiled twice: once for every x86-64 and once
// with AVX2's shorter instructions, chosen when the program runs. (A plain
// function of each kind rather than the compiler's target clones, which not
// every compiler resolves from a plain declaration.)
[[gnu::always_inline]] inline void SialoFields(const PatientRecord& record, int visit,
                                               std::uint32_t whole[SialoSiteCount]) {
    std::uint64_t words[SialoSiteCount];
    for (int site = 1; site <= SialoSiteCount; ++site)
        words[site - 1] = SialoFieldWord(record.SialoData[site][visit]);
#if defined(__SSE2__)
    // Four fields at a time in two registers, the last two in one.
    for (int k = 0; k < SialoSiteCount; k += 4) {
        const int fields = std::min(4, SialoSiteCount - k);
        const FieldPair a = ReadFieldPair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + k)), whole + k);
        const FieldPair b =
            fields > 2 ? ReadFieldPair(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + k + 2)), whole + k + 2)
                       : a;
        const unsigned plain = CharacterBits(a.plain, b.plain);
        if (plain == 0xFFFF) [[likely]]
            continue;
        for (int f = 0; f < fields; ++f)
            if (((plain >> (4 * f)) & 0xF) != 0xF) {
                std::uint32_t score = 0;
                whole[k + f] = PlainWholeScore(words[k + f], score) ? score : NotPlain;
            }
    }
#else
    for (int site = 0; site < SialoSiteCount; ++site) {
        std::uint32_t score = 0;
        whole[site] = PlainWholeScore(words[site], score) ? score : NotPlain;
    }
#endif
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) void SialoFieldsWide(const PatientRecord& record, int visit,
                                                     std::uint32_t whole[SialoSiteCount]) {
    SialoFields(record, visit, whole);
}
#endif

} // namespace

void SialoVisitWholeScores(const PatientRecord& record, int visit, std::uint32_t whole[SialoSiteCount]) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (HasAvx2())
        return SialoFieldsWide(record, visit, whole);
#endif
    SialoFields(record, visit, whole);
}
