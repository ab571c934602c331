#include "app/AppState.h"
#include "app/qt/WindowRegistry.h"
#include "entry/frmSaliva.h"
#include "entry/frmSialoView.h"
#include "patient/frmMain.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The sialo entry window opened as the user opens it: main window, Sialo
// Samples, a click on a site of a dated visit.
class SialoEntry : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        state.PatientOpen = true;
        state.PatientFileTitle = QStringLiteral("Doe John");
        state.Patient.SialoDates[1] = QStringLiteral("1/11/02");
        main = WindowRegistry::instance().load<frmMain>();
        main->show();
        main->mnuSialo_Click();
        view = WindowRegistry::instance().find<frmSialoView>();
        ASSERT_NE(view, nullptr);
    }
    frmSaliva* clickSite(int site) {
        QTest::mouseClick(find<QLabel>(view, QStringLiteral("color_%1").arg(site)), Qt::LeftButton);
        auto* w = WindowRegistry::instance().find<frmSaliva>();
        EXPECT_NE(w, nullptr);
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    frmMain* main = nullptr;
    frmSialoView* view = nullptr;
};

TEST_F(SialoEntry, AValueAbove200IsARangeFaultWhateverItsLength) {
    state.Patient.SialoData[5][1] = QStringLiteral(" 454");
    frmSaliva* w = clickSite(5);
    auto* box = find<QLineEdit>(w, QStringLiteral("txtsaliva"));
    const QString range = QStringLiteral("Saliva Scores Cannot Exceed 200!\rPlease Try Again");
    const QString length = QStringLiteral("Too Many Characters\r\nLength Cannot Exceed 3!");
    const std::pair<const char*, QString> rows[] = {
        {"1234", range}, {"0201", range}, {"201", range}, {"0045", length}, {"0200", length},
    };
    for (const auto& [typed, message] : rows) {
        SCOPED_TRACE(typed);
        ui->messages.clear();
        box->setFocus();
        box->setText(QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Tab); // leave the box
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].text, message);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(state.Patient.SialoData[5][1].text(), QStringLiteral(" 454"));
    }
}
