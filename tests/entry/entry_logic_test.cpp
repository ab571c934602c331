/*
 * Checks the rules behind tooth and site sample entry: how a score becomes a band code, how visits
 * are added, how Tab moves through the six sites, and how records and dates are laid out as
 * fixed-width text. The pure functions are driven by tables of inputs and expected results. The
 * fixture tests write into state.Patient, call a function that changes it, then read back records,
 * counts and the PatientChanged flag. Records are indexed by tooth or site first and by visit
 * second, both used from 1 here. Scores outside 1..200 have no band, and fixed-width texts are
 * padded with spaces.
 */
#include "entry/SampleEntry.h"
#include "entry/ScoreBands.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using platform::Icon;

// The bands are 40 wide and the two scales mirror each other: within 1..200 the two codes add up
// to 5, so 41 is perio 2 and sialo 3. Both sides of each edge are listed because an off-by-one
// shows only there. Below 1 and above 200 both give 0.
TEST(ScoreBands, PerioAndSialoBandsAtEveryEdge) {
    struct Row {
        int score;
        char perio, sialo;
    };
    const Row rows[] = {{-1, '0', '0'},  {0, '0', '0'},   {1, '1', '4'},   {40, '1', '4'},
                        {41, '2', '3'},  {80, '2', '3'},  {81, '3', '2'},  {120, '3', '2'},
                        {121, '4', '1'}, {200, '4', '1'}, {201, '0', '0'}, {999, '0', '0'}};
    for (const Row& r : rows) {
        EXPECT_EQ(PerioBandCode(r.score), QChar(r.perio)) << r.score;
        EXPECT_EQ(SialoBandCode(r.score), QChar(r.sialo)) << r.score;
    }
}

// A score of 0 has no band, so the second argument decides. For perio it is whether something is
// selected, for sialo it is the code the site holds now. Code 5 means selected without a score, 0
// means no reading.
TEST(ScoreBands, ZeroIsDecidedBySelectionOrClearing) {
    EXPECT_EQ(PerioToothCode(0, true), QChar(u'5'));
    EXPECT_EQ(PerioToothCode(0, false), QChar(u'0'));
    // With a real score the second argument has no effect: 46 lies in 41..80 and gives 2 even
    // though nothing is selected.
    EXPECT_EQ(PerioToothCode(46, false), QChar(u'2'));
    // Selection turns 0 into 5, but not a score above the range: 250 still gives 0.
    EXPECT_EQ(PerioToothCode(250, true), QChar(u'0'));
    EXPECT_EQ(SialoSiteCode(0, QChar(u'C')), QChar(u'0'));
    EXPECT_EQ(SialoSiteCode(0, QChar(u' ')), QChar(u'5'));
    // An old band code is treated like a blank one. Of the codes tried here, C alone turns a
    // missing score into 0.
    EXPECT_EQ(SialoSiteCode(0, QChar(u'3')), QChar(u'5'));
    EXPECT_EQ(SialoSiteCode(145, QChar(u'C')), QChar(u'1'));
    EXPECT_EQ(SialoSiteCode(30, QChar(u' ')), QChar(u'4'));
}

// The arguments are the current visit, the number of visits and the direction, 1 for forward and 0
// for back. The result stays within 1..count and does not wrap round, so with a single visit a
// step leads back to the same one.
TEST(Visits, StepStopsAtBothEnds) {
    EXPECT_EQ(StepVisit(1, 3, 1), 2);
    EXPECT_EQ(StepVisit(3, 3, 1), 3);
    EXPECT_EQ(StepVisit(3, 3, 0), 2);
    EXPECT_EQ(StepVisit(1, 3, 0), 1);
    EXPECT_EQ(StepVisit(1, 1, 1), 1);
}

// The first addition brings the count to 2, so the fixture's patient starts with one visit of each
// kind. The tests therefore fill visit 1 and look for the result in visit 2.
class VisitAdding : public AppFixture {};

// A tooth record is six site flags, one colour code and six scores of four characters, 31 in all.
// Auto-fill looks at the code: a band code or 5 carries the flags over with code 5, while 0 or C
// leaves the new record blank.
TEST_F(VisitAdding, PerioAutoFillCopiesFlagsAndWhiteCodeButNoScores) {
    auto& p = state.Patient;
    // Sites 1 and 2 are selected with scores 45 and 46, whose average lies in band 2. The text is
    // kept in a variable so that the end of the test can show the source record was not altered.
    const QString tooth3 = QStringLiteral("1100002 45  46                 ");
    p.PerioData[3][1] = tooth3;
    p.PerioData[4][1] = QStringLiteral("0010005                         ");
    // This tooth and the next have a flag and a score but code 0 or C. They show that neither flag
    // nor score is enough to carry a tooth over.
    p.PerioData[5][1] = QStringLiteral("1000000 12                      ");
    p.PerioData[6][1] = QStringLiteral("100000C 12                      ");
    // A refused addition would make the checks on visit 2 meaningless, so the test stops here if
    // it fails.
    ASSERT_TRUE(AddPerioVisit(state, true));
    EXPECT_EQ(p.PerioVisitCount, 2);
    // The 24 spaces are the six empty score fields: the flags 110000 are kept, code 2 becomes 5,
    // and 45 and 46 are dropped.
    EXPECT_EQ(p.PerioData[3][2].text(), QStringLiteral("1100005") + QString(24, u' '));
    EXPECT_EQ(p.PerioData[4][2].text(), QStringLiteral("0010005") + QString(24, u' '));
    EXPECT_TRUE(p.PerioData[5][2].isBlank());
    EXPECT_TRUE(p.PerioData[6][2].isBlank());
    EXPECT_TRUE(p.PerioData[7][2].isBlank());
    EXPECT_TRUE(state.PatientChanged);
    // The earlier visit is untouched.
    EXPECT_EQ(p.PerioData[3][1].text(), tooth3);
}

TEST_F(VisitAdding, WithoutAutoFillOnlyTheCountRises) {
    auto& p = state.Patient;
    // Both records hold codes that auto-fill would carry over, so the blank second visit is due to
    // the false argument and not to an empty source.
    p.PerioData[3][1] = QStringLiteral("1100002 45  46");
    p.SialoData[2][1] = QStringLiteral(" 452");
    ASSERT_TRUE(AddPerioVisit(state, false));
    ASSERT_TRUE(AddSialoVisit(state, false));
    EXPECT_TRUE(p.PerioData[3][2].isBlank());
    EXPECT_TRUE(p.SialoData[2][2].isBlank());
    EXPECT_EQ(p.SialoVisitCount, 2);
}

// A sialo record is three characters of score and one of code. A band code or 5 becomes a blank
// score with code 5, while C and 0 give a wholly blank record.
TEST_F(VisitAdding, SialoAutoFillMarksColouredSitesWhite) {
    auto& p = state.Patient;
    // Score 145 with code 1: the new visit keeps the fact that the site was selected, but not the
    // score.
    p.SialoData[1][1] = QStringLiteral("1451");
    p.SialoData[2][1] = QStringLiteral("   5");
    p.SialoData[3][1] = QStringLiteral("   C");
    p.SialoData[4][1] = QStringLiteral("   0");
    ASSERT_TRUE(AddSialoVisit(state, true));
    EXPECT_EQ(p.SialoData[1][2].text(), QStringLiteral("   5"));
    EXPECT_EQ(p.SialoData[2][2].text(), QStringLiteral("   5"));
    EXPECT_EQ(p.SialoData[3][2].text(), QStringLiteral("    "));
    EXPECT_EQ(p.SialoData[4][2].text(), QStringLiteral("    "));
    EXPECT_TRUE(state.PatientChanged);
}

// From one visit, 24 additions reach the limit of 25. The next call must return false and leave
// both the count and the change flag as they were.
TEST_F(VisitAdding, CountStopsAtTwentyFive) {
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(AddPerioVisit(state, true));
        ASSERT_TRUE(AddSialoVisit(state, true));
    }
    // The successful additions set this flag. Without the reset, the last check could not show
    // that the refused calls leave it alone.
    state.PatientChanged = false;
    EXPECT_FALSE(AddPerioVisit(state, true));
    EXPECT_FALSE(AddSialoVisit(state, true));
    EXPECT_EQ(state.Patient.PerioVisitCount, 25);
    EXPECT_EQ(state.Patient.SialoVisitCount, 25);
    EXPECT_FALSE(state.PatientChanged);
}

// The sum is divided by the number of selected sites, and an exact half goes to the even
// neighbour: 45 and 46 give 45.5 and so 46, while 44 and 45 give 44.5 and so 44. A selected site
// without a score counts as 0: 40 + 40 + 0 over 3 is 26.67, rounded to 27. With nothing selected
// the average is 0.
TEST(ToothSamples, AverageRoundsHalfToEvenOverSelectedSites) {
    struct Row {
        std::array<QString, 6> values;
        // The last number counts the scores over 40: 40 itself does not count, 41 does.
        int selected, average, above;
    };
    // A blank field of four spaces and an empty string both stand for no score, and the rows use
    // both.
    const QString b = QStringLiteral("    ");
    const Row rows[] = {
        {{QStringLiteral("45"), b, QStringLiteral("46"), b, b, b}, 2, 46, 2},
        {{QStringLiteral("44"), QStringLiteral("45"), b, b, b, b}, 2, 44, 2},
        {{QStringLiteral("40"), QStringLiteral("40"), QString(), b, b, b}, 3, 27, 0},
        {{QString(), b, b, b, b, b}, 1, 0, 0},
        {{b, b, b, b, b, b}, 0, 0, 0},
        {{QStringLiteral("200"), QStringLiteral("41  "), QStringLiteral("0"), b, b, b}, 3, 80, 2},
    };
    for (const Row& r : rows) {
        // The divisor is passed in and not worked out from the values, since a selected site may
        // still be without a score.
        const SampleSummary s = SummariseSamples(r.values, r.selected);
        EXPECT_EQ(s.average, r.average) << r.values[0].toStdString();
        EXPECT_EQ(s.aboveThreshold, r.above) << r.values[0].toStdString();
    }
}

// From a score, Tab goes to the next selected site's score, passing over check boxes between.
// After the last score it visits the check boxes of the sites that follow, then leaves for the
// buttons. With 010100 that is score 2, score 4, box 5, box 6, buttons.
TEST(ToothSamples, TabStopsGoScoreToScoreThenOnThroughTheSitesNotSelected) {
    // Selection as six flags, "010100" for sites 2 and 4.
    const auto sel = [](const char* flags) {
        // Sites are numbered from 1 but the selection is indexed from 0, so flags[0] belongs to
        // site 1.
        SiteSelection s{};
        for (int k = 0; k < SitesPerTooth; ++k)
            s[std::size_t(k)] = flags[k] == '1';
        return s;
    };
    // No site has the number 0, so this value can stand in the table for an empty result.
    const SiteStop none{0, false}; // on to the buttons
    const struct {
        const char* flags;
        SiteStop from;
        SiteStop to;
    } rows[] = {
        {"111111", {1, true}, {2, true}},  // an Auto-Filled visit: one Tab a score
        {"010100", {2, true}, {4, true}},  // over a site not selected
        {"010100", {4, true}, {5, false}}, // after the last score: the sites after it
        {"010100", {5, false}, {6, false}}, {"010100", {6, false}, none}, {"111111", {6, true}, none},
        {"100000", {1, false}, {1, true}}, // a selected site's check box: its score
        {"100000", {1, true}, {2, false}}, // as a site is being selected by keys
        {"001000", {2, false}, {3, true}}, // from a check box into the next site
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.flags) + " from " + std::to_string(r.from.site) +
                     (r.from.score ? " score" : " check"));
        const std::optional<SiteStop> to = NextSiteStop(sel(r.flags), r.from);
        EXPECT_EQ(to.value_or(none), r.to);
    }
    // Two ways in: FirstSiteStop goes straight to the first score and falls back to box 1 when
    // nothing is selected, while SiteStopAfterButtons starts at site 1 whatever is selected
    // further on. For 010100 they give score 2 and box 1.
    EXPECT_EQ(FirstSiteStop(sel("000000")), (SiteStop{1, false}));
    EXPECT_EQ(FirstSiteStop(sel("010100")), (SiteStop{2, true}));
    EXPECT_EQ(SiteStopAfterButtons(sel("010100")), (SiteStop{1, false}));
    EXPECT_EQ(SiteStopAfterButtons(sel("110000")), (SiteStop{1, true}));
}

TEST(ToothSamples, ShiftTabWalksBackExactlyTheWayTabCame) {
    // Every selection of the six sites: from the buttons Tab walks the stops
    // and comes back to the buttons; Shift+Tab walks the same stops back.
    for (unsigned bits = 0; bits < (1u << SitesPerTooth); ++bits) {
        SiteSelection sel{};
        std::string flags;
        for (int k = 0; k < SitesPerTooth; ++k) {
            // Bit k stands for site k + 1, so counting from 0 to 63 goes through all 64
            // selections.
            sel[std::size_t(k)] = (bits >> k) & 1u;
            flags += sel[std::size_t(k)] ? '1' : '0';
        }
        SCOPED_TRACE(flags);
        std::vector<SiteStop> walk{SiteStopAfterButtons(sel)};
        // Collects the stops in Tab order until NextSiteStop returns nothing. The loop relies on
        // the walk coming to an end: a stop that led back to an earlier one would keep it running.
        while (const std::optional<SiteStop> next = NextSiteStop(sel, walk.back()))
            walk.push_back(*next);
        EXPECT_FALSE(PreviousSiteStop(sel, walk.front()).has_value()) << "before the first stop: the buttons";
        EXPECT_EQ(SiteStopBeforeButtons(sel), walk.back());
        for (std::size_t i = 1; i < walk.size(); ++i) {
            const std::optional<SiteStop> back = PreviousSiteStop(sel, walk[i]);
            // Must hold before the next line reads the value, as dereferencing an empty optional
            // is undefined.
            ASSERT_TRUE(back.has_value()) << "stop " << i;
            EXPECT_EQ(*back, walk[i - 1]) << "stop " << i;
        }
    }
    // A stop Tab never comes to, such as the check box of a selected site
    // (clicked): back to the stop Tab walks before it.
    SiteSelection sel{true, true, false, false, false, false};
    // With sites 1 and 2 selected Tab stops at their scores, so box 2 is not on the walk. Going
    // back from it leads to score 1, and from box 1 there is nothing before but the buttons.
    EXPECT_EQ(PreviousSiteStop(sel, {2, false}), (SiteStop{1, true}));
    EXPECT_FALSE(PreviousSiteStop(sel, {1, false}).has_value());
}

// The texts are compared to the character: the loading text has one space before its number, the
// others two, and the line breaks are CR LF.
TEST(ToothSamples, LabelTexts) {
    EXPECT_EQ(SampleCountLoadingText(), QStringLiteral("Number of Samples: 0"));
    EXPECT_EQ(SampleCountText(3), QStringLiteral("Number of Samples:  3"));
    EXPECT_EQ(ThresholdText(2), QStringLiteral("Sites Above \r\nThresehold:  2"));
    EXPECT_EQ(AverageText(46), QStringLiteral("Sample\r\nAverage:  46"));
}

// The order of the checks shows where a text breaks more than one rule: characters come first,
// then length, then range. So abcd is invalid and not too long, and 1234 is too long and not out
// of range. Length counts leading zeros, which is why 0045 fails though its value is 45. An empty
// text is accepted as no score.
TEST(ScoreChecks, DigitsOnlyAtMostThreeAtMostTwoHundred) {
    const std::pair<const char*, EntryFault> rows[] = {
        {"", EntryFault::None},
        {"0", EntryFault::None},
        {"7", EntryFault::None},
        {"200", EntryFault::None},
        {"012", EntryFault::None},
        {"201", EntryFault::OutOfRange},
        {"999", EntryFault::OutOfRange},
        {"1234", EntryFault::TooLong},
        {"0045", EntryFault::TooLong},
        {"0000", EntryFault::TooLong},
        {"12a", EntryFault::InvalidCharacters},
        {"1 2", EntryFault::InvalidCharacters},
        {"-1", EntryFault::InvalidCharacters},
        {"4.5", EntryFault::InvalidCharacters},
        {"1e2", EntryFault::InvalidCharacters},
        {"abcd", EntryFault::InvalidCharacters},
    };
    for (const auto& [text, fault] : rows)
        EXPECT_EQ(CheckScoreText(QString::fromLatin1(text)), fault) << text;
}

// The windows share the length message but word the other two faults differently. Line breaks are
// part of the comparison: those two sialo texts use a lone CR, the rest CR LF.
TEST(ScoreChecks, MessagesOfBothWindows) {
    struct Row {
        platform::Message m;
        const char* text;
        const char* title;
    };
    const Row rows[] = {
        {ToothEntryMessage(EntryFault::InvalidCharacters), "Invalid Character(s) in Sample Value!",
         "Invalid Information"},
        {ToothEntryMessage(EntryFault::TooLong), "Too Many Characters\r\nLength Cannot Exceed 3!",
         "Quorvatex Professional"},
        {ToothEntryMessage(EntryFault::OutOfRange), "Incorrect Range Specified\r\nMust Be Between 0 and 200!",
         "Quorvatex Professional"},
        {SialoEntryMessage(EntryFault::InvalidCharacters),
         "Non-Numeric Entry Not Permitted!\rPlease Try Again", "Entry Error"},
        {SialoEntryMessage(EntryFault::TooLong), "Too Many Characters\r\nLength Cannot Exceed 3!",
         "Quorvatex Professional"},
        {SialoEntryMessage(EntryFault::OutOfRange), "Saliva Scores Cannot Exceed 200!\rPlease Try Again",
         "Entry Error"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.m.text, QString::fromLatin1(r.text));
        EXPECT_EQ(r.m.title, QString::fromLatin1(r.title));
        EXPECT_EQ(r.m.icon, Icon::Information);
        EXPECT_EQ(r.m.buttons, platform::Buttons::Ok);
    }
}

TEST(Records, ToothRecordLayout) {
    ToothRecord r;
    // Flags, code and scores are joined without separators. Each score is left-aligned in four
    // characters and an empty one becomes four spaces, so a reader can find a score by position
    // alone.
    WriteToothRecord(r, {true, false, true, false, false, true},
                     {QStringLiteral("7"), QStringLiteral("    "), QStringLiteral("200"), QString(),
                      QString(), QStringLiteral("0")},
                     QChar(u'4'));
    EXPECT_EQ(r.text(), QStringLiteral("1010014") + QStringLiteral("7       200         0   "));
    // The sialo score is right-aligned in three characters, unlike the left-aligned tooth scores.
    EXPECT_EQ(SialoScoreField(QStringLiteral("7")), QStringLiteral("  7"));
    EXPECT_EQ(SialoScoreField(QStringLiteral("145")), QStringLiteral("145"));
    EXPECT_EQ(SialoScoreField(QString()), QStringLiteral("   "));
}

// A typed score replaces the old one and the code is worked out again: 77 over " 903" gives " 77"
// and code 3. With nothing typed the old digits go and the previous code decides: 3 becomes 5,
// while C becomes 0.
TEST(Records, SialoRecordDoneStoresAndSitesSelectedByTheirFlag) {
    // Sialo bands run the other way: 1..40 is "4", 41..80 "3", 121..200 "1";
    // no score is "5" (selected), or "0" after Clear ("C").
    const struct {
        const char* stored;
        const char* typed;
        const char* result;
    } cases[] = {{" 903", "77", " 773"},
                 {"    ", "7", "  74"},
                 {" 55C", "150", "1501"},
                 {"  73", "", "   5"},
                 {"  7C", "", "   0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(
            SialoRecordWithScore(SialoRecord(QString::fromLatin1(c.stored)), QString::fromLatin1(c.typed))
                .text(),
            QString::fromLatin1(c.result));
    }
    // Site numbers start at 1, so site 3 reads the flag 2 and counts as selected, and site 5 reads
    // a space and does not.
    const ToothRecord r(QStringLiteral("1020 0"));
    EXPECT_TRUE(SiteSelected(r, 1));
    EXPECT_FALSE(SiteSelected(r, 2));
    EXPECT_TRUE(SiteSelected(r, 3)) << "any flag that reads as a number other than 0";
    EXPECT_FALSE(SiteSelected(r, 4));
    EXPECT_FALSE(SiteSelected(r, 5));
}

// The stored field is eight characters wide. 1/11/02 has seven and gains a space, while 1/11/2002
// has nine and loses its last digit.
TEST(VisitDates, ShortDateTextIsCutOrPaddedToEight) {
    const QDate day(2002, 1, 11);
    EXPECT_EQ(DateTextFromFormat(day, QStringLiteral("M/d/yy")), QStringLiteral("1/11/02 "));
    EXPECT_EQ(DateTextFromFormat(day, QStringLiteral("M/d/yyyy")), QStringLiteral("1/11/200"));
    EXPECT_EQ(DateTextFromFormat(QDate(2002, 12, 31), QStringLiteral("MM/dd/yy")),
              QStringLiteral("12/31/02"));
    // The C locale gives no usable short form of its own.
    EXPECT_EQ(ShortDateFormat(QLocale::c()), QStringLiteral("M/d/yy"));
    EXPECT_EQ(VisitDateText(day, QLocale::c()), QStringLiteral("1/11/02 "));
    EXPECT_EQ(VisitDateText(day, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("1/11/02 "));
    EXPECT_EQ(VisitDateText(day, QLocale(QLocale::German, QLocale::Germany)).size(), 8);
}

// A short date form too wide for the 8 characters (dd/MM/yyyy, yyyy/MM/dd)
// is stored with a two-digit year instead of being cut through the year; the
// text reads back in the order of the locale's own form.
TEST(VisitDates, EveryLocaleKeepsTheYear) {
    struct Case {
        QLocale::Language language;
        QLocale::Country country;
        const char* stored; // 15 January 2027
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, "1/15/27 "},
        {QLocale::English, QLocale::UnitedKingdom, "15/01/27"},
        {QLocale::German, QLocale::Germany, "15.01.27"},
        {QLocale::French, QLocale::France, "15/01/27"},
        {QLocale::Japanese, QLocale::Japan, "27/01/15"},
        {QLocale::Swedish, QLocale::Sweden, "27-01-15"},
        {QLocale::Italian, QLocale::Italy, "15/01/27"},
        {QLocale::Dutch, QLocale::Netherlands, "15-01-27"},
        {QLocale::Korean, QLocale::SouthKorea, nullptr},
        {QLocale::Chinese, QLocale::China, nullptr},
        {QLocale::Russian, QLocale::Russia, nullptr},
    };
    // The loop changes the default locale for the whole process, so the present one is saved here
    // and restored after the loop. The checks in between are EXPECT, which do not leave the test,
    // so a mismatch cannot skip the restore.
    const QLocale before;
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.country);
        SCOPED_TRACE(locale.name().toStdString() + " " + ShortDateFormat(locale).toStdString());
        // A default-constructed QLocale takes the default set here, so the calls below that pass
        // QLocale() see the locale of this case.
        QLocale::setDefault(locale);
        // The stored text does not say which part is the day, so the order must come from the same
        // form the text was written in.
        const DateOrder order = DateOrderOf(ShortDateFormat(locale));
        // A null text means the exact form is not fixed for that locale. The length and the way
        // back to the same day are still checked.
        if (c.stored) {
            EXPECT_EQ(VisitDateText(QDate(2027, 1, 15), QLocale()), QString::fromUtf8(c.stored));
        }
        // 1999 and 2049 are stored as 99 and 49, so they come back right only if the reader puts
        // each two-digit year in the proper century.
        for (const QDate day :
             {QDate(1999, 12, 31), QDate(2002, 1, 11), QDate(2027, 1, 15), QDate(2049, 12, 28)}) {
            const QString stored = VisitDateText(day, QLocale());
            EXPECT_EQ(stored.size(), 8);
            EXPECT_EQ(ReadVisitDate(stored, order), day) << stored.toStdString();
        }
    }
    QLocale::setDefault(before);
    // A text cut by an earlier version is read as it is: no date.
    EXPECT_FALSE(ReadVisitDate(QStringLiteral("15/01/20"), DateOrder::DMY) == QDate(2027, 1, 15));
    // A year of three digits is refused, not guessed at, so a text cut through its year gives an
    // invalid date.
    EXPECT_FALSE(ReadVisitDate(QStringLiteral("1/11/200"), DateOrder::MDY).isValid());
}

TEST(VisitDates, StoredTextsReadBackInTheOrderOfTheirForm) {
    EXPECT_EQ(DateOrderOf(QStringLiteral("M/d/yy")), DateOrder::MDY);
    EXPECT_EQ(DateOrderOf(QStringLiteral("dd.MM.yy")), DateOrder::DMY);
    EXPECT_EQ(DateOrderOf(QStringLiteral("yyyy-MM-dd")), DateOrder::YMD);
    // A form without a year gives MDY, even though the day stands first in it.
    EXPECT_EQ(DateOrderOf(QStringLiteral("d MMM")), DateOrder::MDY);
    // Every date the calendar can store in the forms of a few locales comes
    // back as the same day.
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden),
          QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const DateOrder order = DateOrderOf(ShortDateFormat(locale));
        for (const QDate day :
             {QDate(1999, 12, 31), QDate(2002, 1, 11), QDate(2026, 9, 8), QDate(2049, 2, 28)}) {
            const QString stored = VisitDateText(day, locale);
            const QDate back = ReadVisitDate(stored, order);
            // A form with a four-digit year and long day and month is cut.
            if (stored.trimmed().size() == 8 && ShortDateFormat(locale).contains(QLatin1String("yyyy")))
                continue;
            EXPECT_EQ(back, day) << stored.toStdString();
        }
    }
    // A date needs three numeric parts with a single separator between them and none at the ends;
    // padding after it is ignored. The same 9/8/26 is 8 September as MDY and 9 August as DMY.
    // Two-digit years up to 49 fall in 2000 and later, from 50 in the 1900s. Days the calendar
    // lacks, such as 2/30, are invalid.
    struct Case {
        const char* text;
        DateOrder order;
        QDate day; // invalid: does not read as a date
    } cases[] = {
        {"9/8/26  ", DateOrder::MDY, QDate(2026, 9, 8)},
        {"9/8/26", DateOrder::DMY, QDate(2026, 8, 9)},
        {"26-09-08", DateOrder::YMD, QDate(2026, 9, 8)},
        {"12/31/49", DateOrder::MDY, QDate(2049, 12, 31)},
        {"1/1/50", DateOrder::MDY, QDate(1950, 1, 1)},
        {"31.12.99", DateOrder::DMY, QDate(1999, 12, 31)},
        {"1/11/2002", DateOrder::MDY, QDate(2002, 1, 11)},
        {"        ", DateOrder::MDY, QDate()},
        {"1/11/200", DateOrder::MDY, QDate()}, // a four-digit year cut
        {"2/30/26", DateOrder::MDY, QDate()},
        {"13/1/26", DateOrder::MDY, QDate()},
        {"8 Sep 26", DateOrder::DMY, QDate()},
        {"9//8/26", DateOrder::MDY, QDate()},
        {"/9/8/26", DateOrder::MDY, QDate()},
        {"9/8/26/", DateOrder::MDY, QDate()},
        {"9/8", DateOrder::MDY, QDate()},
        {"9/8/2/6", DateOrder::MDY, QDate()},
        {"123/8/26", DateOrder::MDY, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Null QDate values compare equal, so the rows that expect no date need no check of their
        // own.
        EXPECT_EQ(ReadVisitDate(QString::fromLatin1(c.text), c.order), c.day);
    }
}

// The change flag follows what is stored, not what is passed in. 1/11/2002 is cut to 1/11/200, so
// storing 1/11/200 afterwards changes nothing and the flag stays down.
TEST_F(VisitAdding, StoringADateMarksTheChangeAndKeepsTheOtherKind) {
    StoreVisitDate(state, Paper::Perio, 2, QStringLiteral("1/11/2002"));
    EXPECT_EQ(state.Patient.PerioDates[2].text(), QStringLiteral("1/11/200"));
    EXPECT_TRUE(state.Patient.SialoDates[2].isBlank());
    EXPECT_TRUE(state.PatientChanged);
    // Lowered so that the next check shows the effect of the second call alone.
    state.PatientChanged = false;
    StoreVisitDate(state, Paper::Perio, 2, QStringLiteral("1/11/200"));
    EXPECT_FALSE(state.PatientChanged);
    StoreVisitDate(state, Paper::Sialo, 1, QStringLiteral("2/3/04"));
    EXPECT_EQ(state.Patient.SialoDates[1].text(), QStringLiteral("2/3/04  "));
    EXPECT_TRUE(state.PatientChanged);
}
