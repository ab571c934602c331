/*
 * Checks how a patient's readings turn into chart descriptions: rows, titles, series, gaps, hover
 * texts and the top of the value axis. The ChartData tests write readings into an AppState through
 * a builder, then call one chart function directly or let BuildChart choose it by chart type and
 * positions. StepChart moves those positions, and LineRuns splits a series wherever a value is
 * missing. The final test needs no patient, since ValueRangeTakingIn works on plain points and
 * limits.
 */
#include "charts/ChartDescription.h"
#include "kit/AppState.h"
#include "support/PatientBuilder.h"

#include <gtest/gtest.h>

namespace {

// A patient record with a few readings.
class ChartData : public ::testing::Test {
protected:
    // gtest constructs a new fixture for each test, so readings written in one test do not reach
    // the next.
    void SetUp() override {
        ClearPatientRecord(s);
        // Set after the clearing, so that the clearing cannot undo it.
        s.PatientOpen = true;
    }
    // Must stay above patient: members are constructed in the order of their declaration, and
    // patient is given s.
    AppState s;
    // Writes readings into s; the tests give teeth the code "1" and sialo
    // sites the code "2".
    PatientBuilder patient{s};
};

QString spaces(int n) { return QString(n, u' '); }

} // namespace

TEST_F(ChartData, TheQuadrantLineAndTheToothRows) {
    EXPECT_EQ(QuadrantLine(),
              QStringLiteral("QI") + spaces(25) + "QII" + spaces(22) + "QIII" + spaces(23) + "QIV");
    // Both perio charts share rows, titles, groups and threshold, and differ in their series. The
    // series count in the trace, 1 for averages or 6 for sites, tells which one failed.
    for (const ChartDescription& desc : {AverageChart(s, 1), ActualChart(s, 1)}) {
        SCOPED_TRACE(desc.series.size());
        ASSERT_EQ(desc.rows.size(), 32);
        // Labels restart in each quadrant: tooth 9 gives 8 % 8 + 1 = 1 and tooth 32 gives 31 % 8 +
        // 1 = 8.
        for (int t = 1; t <= 32; ++t)
            EXPECT_EQ(desc.rows.at(t - 1), QString::number((t - 1) % 8 + 1)) << "tooth " << t;
        EXPECT_EQ(desc.kind, ChartKind::Bar);
        EXPECT_EQ(desc.categoryTitle, QuadrantLine());
        EXPECT_EQ(desc.categoryTitleSize, 12);
        EXPECT_EQ(desc.valueTitle, QStringLiteral("Perio Scores"));
        EXPECT_EQ(desc.valueTitleSize, 16);
        EXPECT_EQ(desc.groups, (QStringList{"QI", "QII", "QIII", "QIV"}));
        // Four groups of eight cover the 32 rows.
        EXPECT_EQ(desc.groupSize, 8);
        EXPECT_EQ(desc.threshold, 40);
    }
}

TEST_F(ChartData, AverageChartOfAVisit) {
    patient.perioVisits(5);
    patient.perioDate(2, "3/4/26");
    patient.tooth(1, 2, u'1', {"57", "43"});      // average 50
    // The empty reading is left out of the mean: 21 / 2 is 10.5, whereas counting it as a third
    // reading would give 7.
    patient.tooth(11, 2, u'1', {"10", "", "11"}); // 10.5 rounds half to even: 10
    patient.tooth(32, 2, u'1', {"200"});
    patient.tooth(1, 1, u'1', {"99"}); // another visit: not shown
    const ChartDescription desc = AverageChart(s, 2);
    // The date is padded to eight characters, hence the two blanks after the six of "3/4/26".
    EXPECT_EQ(desc.title, QStringLiteral("Visit 2 of 5 - 3/4/26  "));
    EXPECT_FALSE(desc.legend);
    ASSERT_EQ(desc.series.size(), 1u);
    // Values are indexed from 0, so tooth 11 is found at 10.
    const auto& v = desc.series[0].values;
    ASSERT_EQ(v.size(), 32u);
    EXPECT_EQ(v[0], 50);
    EXPECT_EQ(v[10], 10);
    EXPECT_EQ(v[31], 200);
    // A tooth without readings has a bar of height 0.
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[20], 0);
}

TEST_F(ChartData, ActualChartHasTheSixSitesAsSeriesWithALegend) {
    patient.perioVisits(3);
    // One reading for each site. The empty one and "x" become 0, 57.5 rounds half to even to 58,
    // and 201 is kept although it lies above 200.
    patient.tooth(11, 3, u'1', {"57", "", "12", "57.5", "x", "201"});
    const ChartDescription desc = ActualChart(s, 3);
    EXPECT_TRUE(desc.legend);
    // A visit without a date gets eight blanks, the full width of the date field.
    EXPECT_EQ(desc.title, QStringLiteral("Visit 3 of 3 - ") + spaces(8));
    ASSERT_EQ(desc.series.size(), 6u);
    const QStringList names{"Facial", "Facial Mesial", "Lingual Mesial", "Lingual", "Lingual Distal", "Facial Distal"};
    const double expected[6] = {57, 0, 12, 58, 0, 201};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(desc.series[std::size_t(k)].name, names.at(k));
        ASSERT_EQ(desc.series[std::size_t(k)].values.size(), 32u);
        EXPECT_EQ(desc.series[std::size_t(k)].values[10], expected[k]);
        EXPECT_EQ(desc.series[std::size_t(k)].values[0], 0);
    }
    // Row and series both count from 0. Row 10 is tooth 11, the third of the second quadrant, and
    // the text shows the rounded value.
    EXPECT_EQ(HoverText(desc, 10, 0), QStringLiteral("Tooth QII 3, Facial: 57"));
    EXPECT_EQ(HoverText(desc, 10, 3), QStringLiteral("Tooth QII 3, Lingual: 58"));
}

TEST_F(ChartData, PerioProgressTitlesAndTwentyFiveVisitSlots) {
    // The quadrant is (tooth - 1) / 8 and the place in it the remainder plus 1: for tooth 11, 10 /
    // 8 gives 1, the second quadrant, and remainder 2 gives place 3. The cases take both ends of
    // each quadrant except the second, which has its first and third place.
    struct Case {
        int tooth;
        const char* title;
    } cases[] = {{1, "Site QI 1"},    {8, "Site QI 8"},    {9, "Site QII 1"}, {11, "Site QII 3"},
                 {17, "Site QIII 1"}, {24, "Site QIII 8"}, {25, "Site QIV 1"}, {32, "Site QIV 8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooth);
        EXPECT_EQ(PerioProgressChart(s, c.tooth).title, QString::fromLatin1(c.title));
    }

    patient.perioVisits(2);
    // The first visit averages to 40, the mean of 30 and 50.
    patient.tooth(25, 1, u'1', {"30", "50"});
    patient.tooth(25, 2, u'1', {"70"});
    patient.tooth(25, 7, u'1', {"90"}); // a slot beyond the visit count is drawn as stored
    const ChartDescription desc = PerioProgressChart(s, 25);
    EXPECT_EQ(desc.kind, ChartKind::Line);
    EXPECT_EQ(desc.categoryTitle, QStringLiteral("Visit(s)"));
    EXPECT_EQ(desc.categoryTitleSize, 14);
    EXPECT_EQ(desc.valueTitle, QStringLiteral("Perio Scores"));
    EXPECT_EQ(desc.valueTitleSize, 16);
    EXPECT_FALSE(desc.legend);
    EXPECT_EQ(desc.threshold, 40);
    // The chart has 25 rows whatever the patient's visit count, which is 2 here.
    ASSERT_EQ(desc.rows.size(), 25);
    EXPECT_EQ(desc.rows.first(), QStringLiteral("1"));
    EXPECT_EQ(desc.rows.last(), QStringLiteral("25"));
    const auto& v = desc.series.at(0).values;
    ASSERT_EQ(v.size(), 25u);
    EXPECT_EQ(v[0], 40);
    EXPECT_EQ(v[1], 70);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[6], 90);
    // On a progress chart the row is the visit, so row 1 reads as visit 2, while the tooth comes
    // from the chart itself.
    EXPECT_EQ(HoverText(desc, 1, 0), QStringLiteral("Tooth QIV 1, Visit 2: 70"));
}

TEST_F(ChartData, SialoChartOfAVisit) {
    patient.sialoVisits(2);
    patient.sialoDate(2, "12/15/26");
    patient.sialoSite(1, 2, u'2', QStringLiteral("7"));
    patient.sialoSite(18, 2, u'2', QStringLiteral("150"));
    // The cleared site appears as 0 at index 4 in the checks below.
    patient.sialoSite(5, 2, u'C', QString()); // cleared site
    const ChartDescription desc = SialoChart(s, 2);
    EXPECT_EQ(desc.kind, ChartKind::Bar);
    // This date already fills eight characters, so no blanks follow it.
    EXPECT_EQ(desc.title, QStringLiteral("Visit 2 of 2 - 12/15/26"));
    EXPECT_EQ(desc.categoryTitle, QStringLiteral("Sialo Site(s)"));
    EXPECT_EQ(desc.categoryTitleSize, 14);
    EXPECT_EQ(desc.valueTitle, QStringLiteral("Sialo Scores"));
    EXPECT_EQ(desc.valueTitleSize, 16);
    EXPECT_EQ(desc.threshold, 0);
    // Sialo sites have no quadrants: there are no groups, and the rows simply count from 1 to 18.
    EXPECT_TRUE(desc.groups.isEmpty());
    ASSERT_EQ(desc.rows.size(), 18);
    EXPECT_EQ(desc.rows.at(17), QStringLiteral("18"));
    const auto& v = desc.series.at(0).values;
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(v[4], 0);
    EXPECT_EQ(v[17], 150);
    EXPECT_EQ(HoverText(desc, 17, 0), QStringLiteral("Site 18: 150"));
}

TEST_F(ChartData, SialoProgressOfTwoVisitsHasTwentyFivePoints) {
    patient.sialoVisits(2);
    patient.sialoSite(7, 1, u'2', QStringLiteral("20"));
    patient.sialoSite(7, 2, u'2', QStringLiteral("35"));
    const ChartDescription desc = SialoProgressChart(s, 7);
    EXPECT_EQ(desc.kind, ChartKind::Line);
    EXPECT_EQ(desc.title, QStringLiteral("Sialo Site 7"));
    EXPECT_EQ(desc.categoryTitle, QStringLiteral("Visit(s)"));
    EXPECT_EQ(desc.valueTitle, QStringLiteral("Sialo Scores"));
    ASSERT_EQ(desc.rows.size(), 25);
    const auto& v = desc.series.at(0).values;
    ASSERT_EQ(v.size(), 25u);
    EXPECT_EQ(v[0], 20);
    EXPECT_EQ(v[1], 35);
    // The 23 slots after the two visits hold 0 as their value; whether a line is drawn there is a
    // separate matter, decided by hasValue().
    for (std::size_t r = 2; r < 25; ++r)
        EXPECT_EQ(v[r], 0) << "point " << r + 1;
}

TEST_F(ChartData, ProgressChartsLeaveAGapWhereAVisitHasNoReading) {
    patient.perioVisits(7).sialoVisits(4);
    // Tooth 25 gets usable readings at visits 1, 2, 5 and 7. Visits 3 and 4 hold scores that do
    // not count, and visit 6 has none.
    patient.tooth(25, 1, u'1', {"30", "50"});
    patient.tooth(25, 2, u'1', {"70"});
    patient.tooth(25, 3, u'1', {"0"});   // a score of 0 is no reading
    patient.tooth(25, 4, u'1', {"300"}); // nor is one past 255
    patient.tooth(25, 5, u'1', {"45"});
    patient.tooth(25, 7, u'1', {"90"});
    patient.sialoSite(7, 1, u'2', QStringLiteral("20"));
    patient.sialoSite(7, 2, u'2', QStringLiteral("0"));
    patient.sialoSite(7, 3, u'2', QStringLiteral("35"));
    struct Case {
        const char* name;
        ChartDescription desc;
        // Rows count from 0, so perio visits 1, 2, 5 and 7 become rows 0, 1, 4 and 6. The first
        // two are neighbours and form one run; a lone visit between gaps is a run of its own.
        std::vector<std::vector<std::size_t>> runs; // rows with a value, run by run
    } cases[] = {
        {"perio progress", PerioProgressChart(s, 25), {{0, 1}, {4}, {6}}},
        {"sialo progress", SialoProgressChart(s, 7), {{0}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.desc.series.size(), 1u);
        const ChartSeries& series = c.desc.series[0];
        ASSERT_EQ(series.values.size(), 25u);
        EXPECT_EQ(LineRuns(series), c.runs);
        // Spreads the runs into one flag for each row, so that hasValue() can be checked against
        // LineRuns() over all 25 rows.
        std::vector<bool> held(25, false);
        for (const auto& run : c.runs)
            for (const std::size_t r : run)
                held[r] = true;
        for (std::size_t r = 0; r < 25; ++r) {
            SCOPED_TRACE(r + 1);
            EXPECT_EQ(series.hasValue(r), held[r]);
            if (!held[r]) {
                EXPECT_EQ(series.values[r], 0); // the axis range counts it as 0
            }
        }
    }
    // The bar charts draw every row: a bar of 0 shows nothing.
    for (const ChartDescription& bars : {AverageChart(s, 3), ActualChart(s, 3), SialoChart(s, 2)})
        for (const ChartSeries& series : bars.series) {
            // Bar charts mark nothing as missing, so LineRuns() returns a single run over the
            // whole series, even where the value is 0.
            EXPECT_TRUE(series.missing.empty());
            ASSERT_EQ(LineRuns(series).size(), 1u);
            EXPECT_EQ(LineRuns(series)[0].size(), series.values.size());
        }
    // A series without values gives no runs, not one empty run.
    EXPECT_TRUE(LineRuns(ChartSeries{}).empty());
}

TEST_F(ChartData, EmptyChartAndChartTypes) {
    const ChartDescription empty = EmptyChart();
    // The empty chart still has one row with a blank label and one series with one value, so code
    // that takes the first of either finds something.
    EXPECT_EQ(empty.rows, QStringList{QString()});
    ASSERT_EQ(empty.series.size(), 1u);
    EXPECT_EQ(empty.series[0].values.size(), 1u);
    EXPECT_FALSE(empty.legend);
    EXPECT_TRUE(empty.title.isEmpty());
    // The type None leads to the same single blank row, whatever the patient record holds.
    EXPECT_EQ(BuildChart(s, ChartType::None, {}).rows, empty.rows);

    // Paired by index with the codes below, so both lists must keep the same order.
    const ChartType types[] = {ChartType::None, ChartType::Average, ChartType::Actual, ChartType::PerioProgress,
                               ChartType::Sialo, ChartType::SialoProgress};
    const char* codes[] = {"", "S1", "S2", "S3", "S4", "S5"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ChartTypeCode(types[i]), QString::fromLatin1(codes[i]));
}

TEST_F(ChartData, BuildChartUsesEachChartsOwnPosition) {
    patient.perioVisits(4);
    patient.sialoVisits(3);
    ChartPositions p;
    // Positions are chosen so that a mix-up of fields shows in a title. Perio_VisitA and
    // Sialo_Visit are both 3, but the visit totals of 4 and 3 tell them apart.
    p.Perio_Visit = 2;
    p.Perio_VisitA = 3;
    p.Perio_Site = 11;
    p.Sialo_Visit = 3;
    p.Sialo_Site = 9;
    EXPECT_TRUE(BuildChart(s, ChartType::Average, p).title.startsWith(QStringLiteral("Visit 2 of 4")));
    EXPECT_TRUE(BuildChart(s, ChartType::Actual, p).title.startsWith(QStringLiteral("Visit 3 of 4")));
    EXPECT_EQ(BuildChart(s, ChartType::PerioProgress, p).title, QStringLiteral("Site QII 3"));
    EXPECT_TRUE(BuildChart(s, ChartType::Sialo, p).title.startsWith(QStringLiteral("Visit 3 of 3")));
    EXPECT_EQ(BuildChart(s, ChartType::SialoProgress, p).title, QStringLiteral("Sialo Site 9"));
}

TEST_F(ChartData, TheValueAxisStaysTheSameForEveryPositionOfAChart) {
    patient.perioVisits(2);
    patient.sialoVisits(2);
    patient.tooth(1, 1, u'1', {"150"});
    patient.tooth(1, 2, u'1', {"120"});
    patient.sialoSite(3, 1, u'2', QStringLiteral("90"));
    for (const ChartType type :
         {ChartType::Average, ChartType::Actual, ChartType::PerioProgress, ChartType::Sialo, ChartType::SialoProgress}) {
        SCOPED_TRACE(ChartTypeCode(type).toStdString());
        // The highest reading is 150, yet the top is 200, so 200 is the least it can be.
        EXPECT_EQ(ChartValueTop(s, type), 200);
        // Visit 1 and visit 2 have different readings, but moving between them must not change the
        // scale.
        EXPECT_EQ(BuildChart(s, type, ChartPositions{1, 1, 1, 1, 1}).valueTop, 200);
        EXPECT_EQ(BuildChart(s, type, ChartPositions{2, 2, 2, 2, 2}).valueTop, 200);
    }
    // A score above 200 (from another program's file) raises the top of
    // every position of the charts that show it, and no other.
    patient.tooth(5, 2, u'1', {"230", "210"});
    patient.sialoSite(3, 2, u'2', QStringLiteral("250"));
    const struct {
        ChartType type;
        double top;
    } raised[] = {{ChartType::Average, 220}, {ChartType::Actual, 230}, {ChartType::PerioProgress, 220},
                  {ChartType::Sialo, 250}, {ChartType::SialoProgress, 250}};
    for (const auto& r : raised) {
        SCOPED_TRACE(ChartTypeCode(r.type).toStdString());
        // Position 1 shows neither the raised visit nor tooth 5, so the top must come from all
        // positions of the chart and not from the one on view.
        EXPECT_EQ(BuildChart(s, r.type, ChartPositions{1, 1, 1, 1, 1}).valueTop, r.top);
    }
    EXPECT_EQ(BuildChart(s, ChartType::None, ChartPositions{}).valueTop, 0);
}

TEST_F(ChartData, SteppingStaysWithinEachChartsRange) {
    // Each position starts at 1, so an untouched set of five adds up to 5.
    auto sum = [](const ChartPositions& p) {
        return p.Perio_Visit + p.Perio_VisitA + p.Perio_Site + p.Sialo_Visit + p.Sialo_Site;
    };
    patient.perioVisits(3);
    patient.sialoVisits(2);
    struct Case {
        ChartType type;
        // The last position: the patient's visit count for the visit charts, 32 teeth or 18 sites
        // for the progress charts.
        int top;
        // A pointer to member lets one loop check a different position for each chart type.
        std::uint8_t ChartPositions::*field;
    } cases[] = {
        {ChartType::Average, 3, &ChartPositions::Perio_Visit},
        {ChartType::Actual, 3, &ChartPositions::Perio_VisitA},
        {ChartType::PerioProgress, 32, &ChartPositions::Perio_Site},
        {ChartType::Sialo, 2, &ChartPositions::Sialo_Visit},
        {ChartType::SialoProgress, 18, &ChartPositions::Sialo_Site},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ChartTypeCode(c.type).toStdString());
        ChartPositions p;
        // A direction of 0 steps back.
        StepChart(s, c.type, p, 0);
        EXPECT_EQ(p.*c.field, 1) << "back at 1 stays";
        // Goes further than needed, to press against the limit: with three visits, two of the five
        // steps reach 3 and the other three must change nothing.
        for (int i = 0; i < c.top + 2; ++i)
            StepChart(s, c.type, p, 1);
        EXPECT_EQ(p.*c.field, c.top) << "forward stops at the top";
        StepChart(s, c.type, p, 0);
        EXPECT_EQ(p.*c.field, c.top - 1);
        // Any non-zero value is forward.
        StepChart(s, c.type, p, -1);
        EXPECT_EQ(p.*c.field, c.top);
        // The other charts keep their place.
        ChartPositions others = p;
        // Puts the stepped position back to 1, so the sum is 5 again if the other four were left
        // alone.
        others.*c.field = 1;
        EXPECT_EQ(sum(others), 5);
    }
    ChartPositions p;
    // None has no position of its own, so stepping changes nothing.
    StepChart(s, ChartType::None, p, 1);
    EXPECT_EQ(sum(p), 5);
}

TEST_F(ChartData, APatientWithoutReadingsShowsZeros) {
    for (const ChartType t : {ChartType::Average, ChartType::Actual, ChartType::PerioProgress, ChartType::Sialo,
                              ChartType::SialoProgress}) {
        SCOPED_TRACE(ChartTypeCode(t).toStdString());
        // Neither readings nor visit counts are set, so the charts are built at the starting
        // positions of an empty record.
        const ChartDescription desc = BuildChart(s, t, {});
        for (const ChartSeries& series : desc.series) {
            // Each series needs one value for each row, also when there is nothing to show.
            EXPECT_EQ(series.values.size(), std::size_t(desc.rows.size()));
            for (double v : series.values)
                EXPECT_EQ(v, 0);
        }
        EXPECT_EQ(desc.rowNames.size(), desc.rows.size());
    }
}

TEST(ChartValueRange, TakesInACurveThatLeavesTheValues) {
    struct Row {
        const char* what;
        std::vector<QPointF> curve;
        // The limits of the values themselves, which the curve may go beyond.
        double low, high;
        // No result means that the curve fits the present limits and the axis can stay as it is.
        std::optional<ValueRange> expected;
    };
    // Half a score beyond either limit is tolerated, so -0.5 and 200.5 pass but -0.6 does not. A
    // widened range ends on whole multiples of its tick interval: -16.2 goes down to -50 with
    // ticks of 50, and 130 goes up to 140 with ticks of 20. In the last row -3 and 4 are already
    // multiples of 1 and stay.
    const Row rows[] = {
        {"no curve", {}, 0, 200, std::nullopt},
        {"within", {{0, 0}, {2, 150}, {5, 199}}, 0, 200, std::nullopt},
        {"within half a score", {{0, -0.5}, {5, 200.5}}, 0, 200, std::nullopt},
        {"dips below 0", {{0, 3.9}, {0.4, -16.2}, {5, 160}}, 0, 200, ValueRange{-50, 200, 50}},
        {"just below", {{1, -0.6}}, 0, 150, ValueRange{-20, 160, 20}},
        {"rises above", {{0, 0}, {5, 130}}, 0, 100, ValueRange{0, 140, 20}},
        {"small values", {{0, -3}, {5, 4}}, 0, 2, ValueRange{-3, 4, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<ValueRange> range = ValueRangeTakingIn(row.curve, row.low, row.high);
        EXPECT_EQ(range.has_value(), row.expected.has_value());
        // The line above has already reported any mismatch; this keeps an empty optional from
        // being dereferenced.
        if (!range || !row.expected)
            continue;
        EXPECT_DOUBLE_EQ(range->low, row.expected->low);
        EXPECT_DOUBLE_EQ(range->high, row.expected->high);
        EXPECT_DOUBLE_EQ(range->tickInterval, row.expected->tickInterval);
    }
}
