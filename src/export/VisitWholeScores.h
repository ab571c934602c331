#pragma once

#include "kit/AppState.h"
#include "patient/Readings.h"

#include <cstdint>

// The batch export's readers of a whole visit: every score field of a perio
// or sialo visit read at once, in 64-bit words and SSE2 or AVX2 registers.
// What they give for a field is exactly what WholeScore (patient/Readings.h)
// gives, or NotPlain where it leaves the field to the number rule.

// The sialo record's word reads its score as the first three of its four
// characters.
static_assert(SialoScoreStart == 1 && SialoScoreWidth == 3 && SialoRecord::Width == 4);

// The score field of a sialo record (SialoSiteField): the record's four
// characters with the last made a blank.
inline std::uint64_t SialoFieldWord(const SialoRecord& record) {
    return (FieldWord(QStringView(record.text()).utf16()) & 0x0000FFFFFFFFFFFFULL) | (std::uint64_t(u' ') << 48);
}

// The whole scores of the sites of perio visit 1..25:
// whole[(tooth - 1) * SitesPerTooth + site - 1] as PlainWholeScore reads the site's field, NotPlain where the
// field is not plain (WholeScore reads it by the number rule then).
// Read two teeth at a time in AVX2 registers where the processor has them;
// wideRegisters false keeps to the SSE2 registers every x86-64 has. Both
// read the same scores.
inline constexpr std::uint32_t NotPlain = ~std::uint32_t(0);
void PerioVisitWholeScores(const PatientRecord& record, int visit, std::uint32_t whole[ToothCount * SitesPerTooth],
                           bool wideRegisters = true);
// The same for sialo visit 1..25: whole[site - 1].
void SialoVisitWholeScores(const PatientRecord& record, int visit, std::uint32_t whole[SialoSiteCount]);
