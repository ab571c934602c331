#include "entry/SampleEntry.h"
#include "entry/qt/frmDataView.h"
#include "entry/qt/frmSialoView.h"
#include "kit/AppState.h"
#include "kit/qt/WindowRegistry.h"
#include "shell/qt/frmMain.h"
#include "support/UiFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

// How a tooth or site box looks: a site selected without a score (white) and
// no reading must never be mistaken for each other.
class BoxLooks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        main = showMainWithPatient();
    }

    // The box's inside (its border and number left out): the share of
    // pixels of each kind.
    struct Inside {
        double white = 0;
        double dark = 0; // clearly darker than the button face
    };
    static Inside inside(QWidget* box) {
        const QImage img = box->grab().toImage();
        Inside out;
        int n = 0;
        // The corners, away from the centred number.
        for (int y = 2; y < img.height() - 2; ++y) {
            for (int x = 2; x < img.width() - 2; ++x) {
                const bool corner = (x < img.width() / 4 || x > img.width() * 3 / 4) &&
                                    (y < img.height() / 4 || y > img.height() * 3 / 4);
                if (!corner)
                    continue;
                const int g = qGray(img.pixel(x, y));
                out.white += g >= 250 ? 1 : 0;
                out.dark += g <= 200 ? 1 : 0;
                ++n;
            }
        }
        if (n > 0) {
            out.white /= n;
            out.dark /= n;
        }
        return out;
    }

    frmMain* main = nullptr;
};

TEST_F(BoxLooks, NoReadingIsHatchedAndASelectedSiteWithoutAScoreIsPlainWhite) {
    state.Patient.PerioData[1][1] = QStringLiteral("100000") + QStringLiteral("5") + QString(24, u' ');
    state.Patient.PerioData[2][1] = QStringLiteral("100000") + QStringLiteral("0") + QString(24, u' ');
    state.Patient.SialoData[1][1] = QStringLiteral("   5");
    state.Patient.SialoData[2][1] = QStringLiteral("   C");
    main->mnuPerio_Click();
    auto* perio = find<frmDataView>();
    main->mnuSialo_Click();
    auto* sialo = find<frmSialoView>();
    ASSERT_NE(perio, nullptr);
    ASSERT_NE(sialo, nullptr);

    struct Row {
        const char* what;
        QWidget* selected;
        QWidget* none;
        QWidget* blank; // a box never touched
    };
    const Row rows[] = {
        {"perio", find(perio, QStringLiteral("color_1")), find(perio, QStringLiteral("color_2")),
         find(perio, QStringLiteral("color_3"))},
        {"sialo", find(sialo, QStringLiteral("color_1")), find(sialo, QStringLiteral("color_2")),
         find(sialo, QStringLiteral("color_3"))},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Inside selected = inside(r.selected);
        EXPECT_GT(selected.white, 0.95);
        EXPECT_EQ(selected.dark, 0.0);
        for (QWidget* none : {r.none, r.blank}) {
            const Inside n = inside(none);
            EXPECT_LT(n.white, 0.05);
            EXPECT_GT(n.dark, 0.1) << "no reading must be plainly marked";
        }
    }
}

TEST_F(BoxLooks, TheSialoAutoFillBoxIsWhiteOnTheWhiteDrawing) {
    main->mnuSialo_Click();
    auto* sialo = find<frmSialoView>();
    ASSERT_NE(sialo, nullptr);
    auto* box = find<QCheckBox>(sialo, QStringLiteral("AutoFill"));
    ASSERT_NE(box, nullptr);
    const QImage img = box->grab().toImage();
    // The right end of the box, past its caption.
    for (int y = 1; y < img.height() - 1; ++y) {
        const QRgb p = img.pixel(img.width() - 3, y);
        EXPECT_EQ(qGray(p), 255) << "row " << y;
    }
}
