/*
 * Checks the lines of text that PatientSummary::Lines makes from the application state: the
 * patient's name and number, the visit counts with the last date, and whether changes are unsaved.
 */
#include "patient/PatientSummary.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

class PatientSummaryTest : public AppFixture {};

TEST_F(PatientSummaryTest, NothingWithoutAPatient) {
    // The name is filled in but PatientOpen is not set, so data in the record alone must not give
    // a line.
    state.Patient.FirstName = QStringLiteral("Left");
    EXPECT_TRUE(PatientSummary::Lines(state).isEmpty());
}

TEST_F(PatientSummaryTest, WhoItIsTheVisitsWithTheLastDateAndUnsavedChanges) {
    state.PatientOpen = true;
    state.Patient.FirstName = QStringLiteral("Jane ");
    state.Patient.LastName = QStringLiteral("Doe");
    // Blanks around stored values must not reach the text: "  17" is shown as 17.
    state.Patient.PatientNumber = QStringLiteral("  17");
    state.Patient.PerioVisitCount = 3;
    state.Patient.PerioDates[2] = QStringLiteral("1/10/02");
    state.Patient.PerioDates[3] = QStringLiteral("1/11/02");
    state.Patient.SialoVisitCount = 2;
    // The date belongs to visit 1 while the count is 2, so the line says "no date" instead of
    // falling back to 1/9/02.
    state.Patient.SialoDates[1] = QStringLiteral("1/9/02");
    state.PatientChanged = true;
    EXPECT_EQ(PatientSummary::Lines(state), QStringList({
                                                QStringLiteral("Patient: Jane Doe"),
                                                QStringLiteral("Patient number: 17"),
                                                QStringLiteral("Perio visits: 3 (last visit: 1/11/02)"),
                                                QStringLiteral("Sialo visits: 2 (last visit: no date)"),
                                                QStringLiteral("Unsaved changes"),
                                            }));

    // Saved, without a number or names: the file's title names the patient.
    state.PatientChanged = false;
    state.Patient.PatientNumber.clear();
    state.Patient.FirstName.clear();
    state.Patient.LastName.clear();
    state.PatientFileTitle = QStringLiteral("Doe Jane");
    const QStringList lines = PatientSummary::Lines(state);
    // One line fewer than before, as an empty patient number drops its line.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.front(), QStringLiteral("Patient: Doe Jane"));
    EXPECT_EQ(lines.back(), QStringLiteral("No unsaved changes"));
}
