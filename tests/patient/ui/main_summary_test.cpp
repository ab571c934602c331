/*
 * Follows the summary text in the middle of the main window from no patient, through an open and
 * then changed patient, back to none. The text is rebuilt from the shared state by
 * SetPatientCaption and ApplyEnabling, and by the window's own tick.
 */
#include "kit/qt/WindowRegistry.h"
#include "patient/PatientSummary.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QLabel>

#include <gtest/gtest.h>

class MainSummary : public UiFixture {};

TEST_F(MainSummary, TheMiddleOfTheMainWindowFollowsTheOpenPatient) {
    auto* main = WindowRegistry::instance().load<frmMain>();
    main->show();
    EXPECT_EQ(text(main, QStringLiteral("lblSummary")), QString());

    state.PatientOpen = true;
    state.Patient.FirstName = QStringLiteral("Jane");
    state.Patient.LastName = QStringLiteral("Doe");
    state.PatientFileTitle = QStringLiteral("Doe Jane");
    main->SetPatientCaption();
    EXPECT_EQ(text(main, QStringLiteral("lblSummary")), PatientSummary::Lines(state).join(u'\n'));
    EXPECT_TRUE(text(main, QStringLiteral("lblSummary")).startsWith(QStringLiteral("Patient: Jane Doe\n")));

    // A change made elsewhere shows without any call (the window looks again
    // every second).
    state.PatientChanged = true;
    // Polls while events run, because nothing here calls the window.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return text(main, QStringLiteral("lblSummary")).endsWith(QStringLiteral("\nUnsaved changes"));
        },
        waits::kLongMs));

    // Closed: nothing.
    state.PatientOpen = false;
    // ApplyEnabling refreshes the summary at once, so no wait is needed.
    main->ApplyEnabling(Navigator::Enabling::NoPatient);
    EXPECT_EQ(text(main, QStringLiteral("lblSummary")), QString());
}
