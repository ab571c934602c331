#include "reports/ConversionReports.h"
#include "reports/ReportKit.h"
#include "reports/ScoreReports.h"

#include "ReportFixture.h"
#include "ReportPatient.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using namespace reports;

// Rules and centred lines are measured on paper as the report face sets
// them, where a dash and a blank are narrower than a column (ReportFixture):
// a rule counted in columns, or a title centred by counting its characters,
// misses the table.
class TableSpanTest : public ReportFixture {
protected:
    struct Across {
        double left;
        double right;
    };

    bool isRule(const RecordedText& t) const {
        return t.text.size() > 1 && t.text.count(QLatin1Char('-')) == t.text.size();
    }
    bool isFooter(const RecordedText& t) const { return t.fontSize == 6 && t.text != AsteriskNote; }

    // What the texts of a page's table take across it: everything but the
    // heading lines, the rules and the footer.
    Across table(int page, const QString& title) const {
        Across s{1e9, 0};
        for (const RecordedText& t : doc.pages[size_t(page - 1)]) {
            if (t.text == title || t.text == QStringLiteral("Ada Lovelace") ||
                t.text == QStringLiteral("Visits") || isRule(t) || isFooter(t) || t.text == AsteriskNote)
                continue;
            s.left = std::min(s.left, t.x);
            s.right = std::max(s.right, t.right());
        }
        return s;
    }
    // The visit columns: from where the visit heading rows (numbers, dates
    // and captions, the three lines down to the first "Score") start to the
    // table's right end.
    Across visitColumns(int page, const Across& table) const {
        const int captions = lineOf(page, QStringLiteral("Score"));
        Across s{1e9, table.right};
        for (const RecordedText& t : doc.pages[size_t(page - 1)])
            if (t.line >= captions - 2 && t.line <= captions)
                s.left = std::min(s.left, t.x);
        return s;
    }
};

TEST_F(TableSpanTest, RulesEndWithTheTableAndHeadingsAndFootersCentreOverIt) {
    struct Case {
        const char* name;
        bool (*report)(Printer&, const AppState&);
        QString title;
        int perio, sialo;
        bool footer;
    } cases[] = {
        {"actual scores", PrintActualScores, "Table of Actual Quorvatex Scores", 25, 1, false},
        {"average scores, 17 columns", PrintAverageScores, "Table of Average Quorvatex Scores", 14, 1, false},
        {"average scores, 25 columns", PrintAverageScores, "Table of Average Quorvatex Scores", 25, 1, false},
        {"sialo scores", PrintSialoScores, "Table of Sialo Scores", 1, 17, false},
        {"actual conversions", PrintActualConversions, "Table of Converted (Actual) Quorvatex Scores", 25, 1,
         false},
        {"average conversions", PrintAverageConversions, "Volume Conversions for Quorvatex Scores", 25, 1,
         true},
        {"sialo conversions", PrintSialoConversions, "Volume Conversions for Sialo Scores", 1, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report_patient::FillAll(state, c.perio, c.sialo);
        // Every visit column dated, also past the visit count: the date is
        // the widest text of a column, where the table ends.
        for (int v = 1; v <= MaxVisits; ++v)
            patient()
                .perioDate(v, QStringLiteral("%1/01/26").arg(v, 2, 10, QLatin1Char('0')))
                .sialoDate(v, QStringLiteral("%1/02/26").arg(v, 2, 10, QLatin1Char('0')));
        print(c.report);
        for (int page = 1; page <= int(doc.pages.size()); ++page) {
            SCOPED_TRACE(page);
            const Across t = table(page, c.title);
            const double middle = (t.left + t.right) / 2;
            int rules = 0;
            for (const RecordedText& r : doc.pages[size_t(page - 1)]) {
                if (!isRule(r))
                    continue;
                ++rules;
                // Within half a dash of the table's right end.
                EXPECT_NEAR(r.right(), t.right, 0.5 * doc.dashWidth * r.fontSize)
                    << r.text.size() << " dashes";
            }
            EXPECT_GT(rules, 0);
            const RecordedText* title = doc.find(page, c.title);
            ASSERT_NE(title, nullptr);
            EXPECT_NEAR(title->centre(), middle, 1);
            EXPECT_NEAR(doc.find(page, QStringLiteral("Ada Lovelace"))->centre(), middle, 1);
            const Across v = visitColumns(page, t);
            EXPECT_NEAR(doc.find(page, QStringLiteral("Visits"))->centre(), (v.left + v.right) / 2, 1);
            int footers = 0;
            for (const RecordedText& f : doc.pages[size_t(page - 1)])
                if (isFooter(f)) {
                    ++footers;
                    EXPECT_NEAR(f.centre(), middle, 1) << f.text.toStdString();
                }
            EXPECT_EQ(footers, c.footer ? 2 : 0);
        }
        expectNoOverlap();
    }
}
