#include "charts/qt/frmChartTabs.h"
#include "kit/qt/WindowRegistry.h"
#include "patient/qt/frmPatient.h"
#include "platform/Services.h"
#include "support/UiFixture.h"
#include "support/WindowsByName.h"

#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QStyleHints>

#include <cstdlib>
#include <functional>
#include <map>

#include <gtest/gtest.h>

// Every window of the program with a full patient open, as a picture, compared
// with the reference picture kept beside this test (reference/<window>.png):
// a window that changes fails here until its picture is made again. When a
// change is meant, scripts/update-shots writes every reference picture afresh
// (QVX_SHOT_UPDATE=1 on this test), and the difference is looked at before it
// is committed. A failing window's picture and a picture of the pixels that
// differ (red) are left in window-shots/ in the build's test folder.
// With QVX_SHOT_DIR set each picture is also written there as <window>.png.
//
// The pictures are drawn on the offscreen platform with the fonts and font
// settings of the tests (tests/support/fonts.conf.in), so one machine draws
// them the same in every run. Where a font's edges are smoothed another
// build of the font library may shade a pixel a little differently: a pixel
// matches when each of its channels (red, green, blue, alpha) is within
// kChannelTolerance of the reference's; the sizes must match exactly, and
// so must every other pixel.
namespace {

// The pictures show the second visit of the full patient, each window filled
// as the program fills it; beyond that the chart shows its actual scores and
// the patient window the patient's details.
constexpr int kShownVisit = 2;
const std::map<QString, std::function<void(QWidget*)>> kMoreFilled = {
    {QStringLiteral("frmChartTabs"), [](QWidget* w) { qobject_cast<frmChartTabs*>(w)->CmdActual_Click(); }},
    {QStringLiteral("frmPatient"),
     [](QWidget* w) { qobject_cast<frmPatient*>(w)->prepareInformation(QStringLiteral("Doe John")); }},
};

constexpr int kChannelTolerance = 16;

const QString kReferenceDir = QStringLiteral(QVX_SOURCE_DIR "/tests/app/ui/reference");

// The number of pixels of picture that do not match reference (the sizes being
// the same); marks them red on a faded copy of the picture in diff.
qsizetype Differing(const QImage& picture, const QImage& reference, QImage& diff) {
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    diff = a.copy();
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* ld = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = la[x], q = lb[x];
            const bool same = std::abs(qRed(p) - qRed(q)) <= kChannelTolerance &&
                              std::abs(qGreen(p) - qGreen(q)) <= kChannelTolerance &&
                              std::abs(qBlue(p) - qBlue(q)) <= kChannelTolerance &&
                              std::abs(qAlpha(p) - qAlpha(q)) <= kChannelTolerance;
            if (same) {
                const int grey = 192 + qGray(p) / 4;
                ld[x] = qRgb(grey, grey, grey);
            } else {
                ld[x] = qRgb(255, 0, 0);
                ++count;
            }
        }
    }
    return count;
}

// Where a failing window's pictures are left: in the build's test folder.
QString FailureDir() {
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/window-shots"));
}

// Saves a picture as a small PNG file (the strongest compression).
bool SavePicture(const QImage& picture, const QString& path) {
    return picture.save(path, "PNG", 0);
}

class WindowShots : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A cursor that never blinks: a box with the focus looks the same in
        // every picture.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        // The pictures are of the program in one language whatever the
        // language of the run: month and day names, dates and times as in
        // the C locale.
        locale = QLocale();
        QLocale::setDefault(QLocale::c());
        PatientBuilder b = openDoeJohn();
        b.perioVisits(3).sialoVisits(3).numberedDates();
        const QChar codes[] = {u'1', u'2', u'3', u'4', u'5'};
        for (int visit = 1; visit <= 3; ++visit) {
            for (int t = 1; t <= 32; ++t)
                b.tooth(t, visit, codes[(t + visit) % 5],
                        {QString::number((t * 7 + visit * 13) % 200), QString::number((t * 11) % 190),
                         QString::number((t * 3 + visit) % 150), QString::number((t * 5) % 120),
                         QString::number((t * 13 + visit) % 180), QString::number((t + visit * 17) % 160)});
            for (int s = 1; s <= 18; ++s)
                b.sialoSite(s, visit, codes[(s + visit) % 5], (s * 9 + visit * 7) % 140);
        }
        PatientRecord& p = state.Patient;
        p.PatientNumber = QStringLiteral("10482");
        p.Address1 = QStringLiteral("12 Harbour Street");
        p.Address2 = QStringLiteral("Flat 3");
        p.Town = QStringLiteral("Springfield");
        p.State = QStringLiteral("IL");
        p.Zip = QStringLiteral("62704");
        p.HomePhone = QStringLiteral("(217) 555-0142");
        p.BusPhone = QStringLiteral("(217) 555-0199");
        p.DoctorName = QStringLiteral("Dr. Ann Able");
        p.PatientNotes = QStringLiteral("Sensitive lower left molars.\r\nRecall in six months.");
    }
    void TearDown() override {
        QApplication::setCursorFlashTime(flashTime);
        UiFixture::TearDown();
        QLocale::setDefault(locale);
    }
    // A status bar's clock shows the day and time in the form of the
    // system's language, which the default locale does not change: in the
    // pictures, in the C locale's form.
    static void showClockInOneLanguage(QWidget* window) {
        const QDateTime now = platform::clock().now();
        const QLocale system = QLocale::system(), c = QLocale::c();
        const QString date = system.toString(now.date(), QLocale::ShortFormat),
                      time = system.toString(now.time(), QLocale::ShortFormat);
        for (QLabel* panel : window->findChildren<QLabel*>()) {
            if (panel->text() == date)
                panel->setText(c.toString(now.date(), QLocale::ShortFormat));
            else if (panel->text() == time)
                panel->setText(c.toString(now.time(), QLocale::ShortFormat));
        }
    }
    // The window's picture once it has stopped changing (a chart lays itself
    // out, a box takes the focus over a few turns of the event loop): taken
    // again after each turn until two in a row are the same.
    static QImage stillPicture(QWidget* window) {
        QImage last = window->grab().toImage();
        for (int turn = 0; turn < 50; ++turn) {
            settle();
            QImage next = window->grab().toImage();
            if (next == last)
                break;
            last = std::move(next);
        }
        return last;
    }
    int flashTime = 0;
    QLocale locale;
};

} // namespace

TEST_F(WindowShots, EveryWindowLooksAsItsReferencePicture) {
    const QString dir = qEnvironmentVariable("QVX_SHOT_DIR");
    if (!dir.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    const bool update = qEnvironmentVariable("QVX_SHOT_UPDATE") == QLatin1String("1");
    if (update) {
        ASSERT_TRUE(QDir().mkpath(kReferenceDir));
    }
    // Only this run's failures are left there.
    QDir(FailureDir()).removeRecursively();
    QStringList shot;
    for (const QString& window : WindowsByName::names()) {
        SCOPED_TRACE(window.toStdString());
        UnloadAllWindows();
        settle();
        QWidget* w = WindowsByName::load(window);
        ASSERT_NE(w, nullptr);
        WindowsByName::fillAsShown(w, kShownVisit);
        if (const auto more = kMoreFilled.find(window); more != kMoreFilled.end())
            more->second(w);
        w->show();
        settle();
        showClockInOneLanguage(w);
        const QImage picture = stillPicture(w);
        ASSERT_FALSE(picture.isNull());
        shot.append(window);
        const QString name = window + QStringLiteral(".png");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(picture.save(dir + QLatin1Char('/') + name));
        }
        const QString referencePath = kReferenceDir + QLatin1Char('/') + name;
        if (update) {
            EXPECT_TRUE(SavePicture(picture, referencePath)) << referencePath.toStdString();
            continue;
        }
        const QImage reference(referencePath);
        const auto keep = [&](const QImage& diff) {
            QDir().mkpath(FailureDir());
            SavePicture(picture, FailureDir() + QLatin1Char('/') + name);
            if (!diff.isNull())
                SavePicture(diff, FailureDir() + QStringLiteral("/%1-diff.png").arg(window));
            return " (this run's picture is in " + FailureDir().toStdString() +
                   "; scripts/update-shots makes the reference pictures again when the change is meant)";
        };
        if (reference.isNull()) {
            ADD_FAILURE() << "there is no reference picture " << referencePath.toStdString() << keep({});
            continue;
        }
        if (picture.size() != reference.size()) {
            ADD_FAILURE() << "the window is " << picture.width() << " x " << picture.height()
                          << " pixels, its reference picture " << reference.width() << " x "
                          << reference.height() << keep({});
            continue;
        }
        QImage diff;
        const qsizetype differing = Differing(picture, reference, diff);
        if (differing != 0)
            ADD_FAILURE() << differing << " pixels differ from the reference picture " << referencePath.toStdString()
                          << keep(diff);
    }
    // Every window the program has was taken (the tests' table of windows
    // lists them all, as its own test checks), and a reference picture is
    // kept for each of them only.
    shot.sort();
    EXPECT_EQ(shot, WindowsByName::names());
    if (update) {
        // A picture of a window that has gone goes too.
        for (const QString& f : QDir(kReferenceDir).entryList({QStringLiteral("*.png")}, QDir::Files)) {
            if (!shot.contains(f.chopped(4))) {
                EXPECT_TRUE(QFile::remove(kReferenceDir + QLatin1Char('/') + f)) << f.toStdString();
            }
        }
    } else {
        QStringList references = QDir(kReferenceDir).entryList({QStringLiteral("*.png")}, QDir::Files);
        for (QString& f : references)
            f.chop(4);
        references.sort();
        EXPECT_EQ(references, shot) << "a reference picture of a window that has gone is still kept in "
                                    << kReferenceDir.toStdString();
    }
}
