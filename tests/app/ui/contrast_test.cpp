#include "app/qt/WindowRegistry.h"
#include "calibration/frmCalculator.h"
#include "entry/frmDataView.h"
#include "entry/frmSialoView.h"
#include "entry/frmTooth.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <cmath>
#include <functional>
#include <iostream>

#include <gtest/gtest.h>

// The colours the windows give their texts and outlines stay readable in a
// light and in a dark system theme: measured on the pixels the windows draw.
namespace {

double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast between the most common colour of the control's picture (its
// background) and the colour that stands out most from it (its text or line).
double DrawnContrast(QWidget* control) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(background, it.key()));
    return best;
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return dark;
}

class Contrast : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        openDoeJohn().perioVisits(2).tooth(8, 1, u'2', {QStringLiteral("45")}, QStringLiteral("100000"));
        saved = QApplication::palette();
    }
    void TearDown() override {
        UnloadAllWindows();
        QApplication::setPalette(saved);
        UiFixture::TearDown();
    }
    QPalette saved;
};

} // namespace

TEST_F(Contrast, TextsAndOutlinesOfTheColouredWindowsStayReadableInALightAndADarkTheme) {
    const struct {
        const char* window;
        std::function<void(QWidget*)> prepare;
        QStringList controls; // labels, boxes and outlines to measure
    } windows[] = {
        {"frmDataView",
         [](QWidget* w) { qobject_cast<frmDataView*>(w)->prepare(); },
         {QStringLiteral("visit"), QStringLiteral("visitof"), QStringLiteral("Label1"),
          QStringLiteral("visit_date")}},
        {"frmSialoView",
         [](QWidget* w) { qobject_cast<frmSialoView*>(w)->prepare(); },
         {QStringLiteral("Sialovisit"), QStringLiteral("Sialovisitof"), QStringLiteral("Sialovisit_date")}},
        {"frmTooth",
         [](QWidget* w) { qobject_cast<frmTooth*>(w)->LoadTooth(8, 1); },
         {QStringLiteral("toothname"), QStringLiteral("samplenum"), QStringLiteral("crowncaption")}},
        {"frmCalculator", [](QWidget*) {}, {QStringLiteral("ALU"), QStringLiteral("LblMode")}},
    };
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : saved);
        for (const auto& row : windows) {
            SCOPED_TRACE(std::string(row.window) + (dark ? " dark" : " light"));
            UnloadAllWindows();
            settle();
            QWidget* w = WindowsByName::load(QString::fromLatin1(row.window));
            ASSERT_NE(w, nullptr);
            row.prepare(w);
            w->show();
            settle();
            // QVX_SHOT_DIR keeps a picture of each window, to look at.
            if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty())
                w->grab().save(dir + QLatin1Char('/') + QLatin1String(row.window) +
                               (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
            for (const QString& name : row.controls) {
                QWidget* control = find(w, name);
                if (!control)
                    continue;
                const double ratio = DrawnContrast(control);
                EXPECT_GE(ratio, 4.5) << name.toStdString() << " " << ratio << ":1";
                if (qEnvironmentVariableIsSet("QVX_SHOT_DIR"))
                    std::cout << row.window << (dark ? " dark " : " light ") << name.toStdString() << " "
                              << ratio << ":1\n";
            }
        }
    }
}
