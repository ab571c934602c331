#include "export/VisitWholeScores.h"

#include "base/TextNumber.h"
#include "patient/Readings.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The one rule, spelled out: the field's number rounded half to even.
double GeneralRule(const QString& field) { return TextNumber::RoundHalfEven(TextNumber::Val(field)); }

} // namespace

// A visit's fields read a tooth at a time give what each field gives alone:
// stored forms, decimals and anything else (which is left to the number
// rule), in every mix.
TEST(VisitWholeScores, AreTheFieldsScores) {
    const QString usual = QStringLiteral("  0123456789");
    const QString odd = QStringLiteral(" 0123456789..-+Ed*\t") + QChar(0x0130) + QChar(0x0120) + QChar(0x012E) +
                        QChar(0x8039) + QChar(0xFFFF);
    QRandomGenerator random(25);
    PatientRecord r;
    for (int visit = 0; visit < 1000; ++visit) {
        const int v = 1 + visit % MaxVisits;
        for (int t = 1; t <= ToothCount; ++t) {
            QString text = QStringLiteral("1111112");
            const int oddOneIn = 1 + int(random.bounded(40));
            for (int k = 0; k < 24; ++k) {
                const QString& from = random.bounded(oddOneIn) == 0 ? odd : usual;
                text += from.at(int(random.bounded(int(from.size()))));
            }
            r.PerioData[t][v] = text;
        }
        for (int site = 1; site <= SialoSiteCount; ++site) {
            QString text;
            const int oddOneIn = 1 + int(random.bounded(20));
            for (int k = 0; k < 4; ++k) {
                const QString& from = random.bounded(oddOneIn) == 0 ? odd : usual;
                text += from.at(int(random.bounded(int(from.size()))));
            }
            r.SialoData[site][v] = text;
        }
        // What a reader of a visit's scores takes for one site.
        const auto expectScore = [](std::uint32_t read, QStringView field) {
            SCOPED_TRACE("\"" + field.toString().toStdString() + "\"");
            std::uint32_t plain = 0;
            EXPECT_EQ(read, PlainWholeScore(FieldWord(field), plain) ? plain : NotPlain);
            EXPECT_EQ(read == NotPlain ? WholeScore(field) : read, GeneralRule(field.toString()));
        };
        std::uint32_t perio[ToothCount * SitesPerTooth], narrow[ToothCount * SitesPerTooth];
        std::uint32_t sialo[SialoSiteCount];
        PerioVisitWholeScores(r, v, perio);
        PerioVisitWholeScores(r, v, narrow, false);
        SialoVisitWholeScores(r, v, sialo);
        for (int t = 1; t <= ToothCount; ++t)
            for (int site = 1; site <= SitesPerTooth; ++site) {
                const int k = (t - 1) * SitesPerTooth + site - 1;
                expectScore(perio[k], PerioSiteField(r.PerioData[t][v], site));
                expectScore(narrow[k], PerioSiteField(r.PerioData[t][v], site));
            }
        for (int site = 1; site <= SialoSiteCount; ++site)
            expectScore(sialo[site - 1], SialoSiteField(r.SialoData[site][v]));
    }
}
