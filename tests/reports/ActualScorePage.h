#pragma once

#include "reports/ReportPatient.h"
#include "support/PdfText.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// Checks one page of the actual score report of report_patient::FillAll's
// 25-visit patient, read back by pdftotext -layout: the title, visit 25's
// number closing the visit row and its date closing the date row, the dashed
// line after each of the quadrant's eight teeth, and every site row holding
// all 25 visits' scores, visit 25 last.
inline void ExpectActualScorePage(const QString& page, int quadrant) {
    SCOPED_TRACE(quadrant);
    EXPECT_TRUE(page.contains(QStringLiteral("Table of Actual Quorvatex Scores")));
    bool visitRow = false;
    bool dateRow = false;
    int dashLines = 0;
    std::vector<QStringList> siteRows;
    for (const QString& l : page.split(QLatin1Char('\n'))) {
        const QStringList tokens = pdf_text::Tokens(l);
        if (tokens.size() == 25 && tokens.front() == QStringLiteral("1") && tokens.back() == QStringLiteral("25"))
            visitRow = true;
        if (tokens.size() == 25 && tokens.back() == QStringLiteral("25/01/26"))
            dateRow = true;
        const QString trimmed = l.trimmed();
        if (trimmed.size() > 100 && trimmed.count(QLatin1Char('-')) == trimmed.size())
            ++dashLines;
        if (tokens.size() >= 26)
            siteRows.push_back(tokens.mid(tokens.size() - 25));
    }
    EXPECT_TRUE(visitRow);
    EXPECT_TRUE(dateRow);
    EXPECT_EQ(dashLines, 8);
    ASSERT_EQ(siteRows.size(), 48u);
    for (size_t k = 0; k < siteRows.size(); ++k) {
        const int tooth = 8 * (quadrant - 1) + int(k) / 6 + 1;
        const int s = int(k) % 6 + 1;
        for (int v = 1; v <= 25; ++v)
            EXPECT_EQ(siteRows[k][v - 1], QString::number(report_patient::Score(tooth, v, s)))
                << "tooth " << tooth << " site " << s << " visit " << v;
    }
}
