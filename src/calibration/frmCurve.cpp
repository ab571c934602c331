#include "calibration/frmCurve.h"

#include "app/TextNumber.h"
#include "app/qt/FocusLeave.h"
#include "app/qt/WindowKit.h"
#include "app/qt/WindowRegistry.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationTexts.h"
#include "calibration/CurveFit.h"
#include "help/qt/HelpRule.h"
#include "platform/Services.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPixmap>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>

using WindowKit::tw;
using WindowKit::twRect;

QVX_REGISTER_WINDOW(frmCurve);

frmCurve::frmCurve() {
    setObjectName(QStringLiteral("frmCurve"));
    setWindowTitle(QStringLiteral("Quorvatex Professional Standard Curve"));
    WindowKit::makeFixedWindow(this, 10800, 6240);

    leave_ = new FocusLeave(this, [this](QWidget* box) {
        for (int i = 1; i <= 6; ++i)
            if (box == persial_val[std::size_t(i)])
                persial_val_LostFocus(i);
    });
    fra_paper = new QGroupBox(this);
    fra_paper->setObjectName(QStringLiteral("fra_paper"));
    fra_paper->setGeometry(twRect(120, 120, 2535, 4455));
    for (int i = 1; i <= 6; ++i) {
        const int top = 480 + (i - 1) * 630;
        auto* label = new QLabel(fra_paper);
        label->setObjectName(QStringLiteral("lbl_paper_%1").arg(i));
        label->setGeometry(twRect(240, top + 30, 975, 285));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_paper[std::size_t(i)] = label;
        auto* box = new QLineEdit(fra_paper);
        box->setObjectName(QStringLiteral("persial_val_%1").arg(i));
        box->setGeometry(twRect(1335, top, 975, 345));
        leave_->watch(box);
        persial_val[std::size_t(i)] = box;
    }

    // The view owns the chart it is made with.
    auto* chart = new QChart();
    Curve_Chart = new QChartView(chart, this);
    Curve_Chart->setObjectName(QStringLiteral("Curve_Chart"));
    Curve_Chart->setGeometry(twRect(2775, 120, 7905, 4455));
    Curve_Chart->setRenderHint(QPainter::Antialiasing);
    chart->setTitle(QStringLiteral("Standard Calibration Curve"));
    chart->legend()->hide();
    chart->setMargins(QMargins(tw(60), tw(60), tw(60), tw(60)));

    fra_poly = new QGroupBox(QStringLiteral("Coefficients:"), this);
    fra_poly->setObjectName(QStringLiteral("fra_poly"));
    fra_poly->setGeometry(twRect(120, 4695, 10560, 705));
    lbl_poly = new QLabel(fra_poly);
    lbl_poly->setObjectName(QStringLiteral("lbl_poly"));
    lbl_poly->setGeometry(twRect(180, 300, 10200, 315));

    auto button = [this](const char* name, const char* caption, const char* tip, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (*tip)
            b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(twRect(left, 5580, 1335, 465));
        return b;
    };
    cmdcal = button("cmdcal", "Calibrate", "Calculate Standard Curve", 4905);
    Cmdone = button("Cmdone", "Done", "", 6345);
    Cmdcancel = button("Cmdcancel", "Cancel", "Ignore Changes", 7785);
    Cmdhelp = button("Cmdhelp", "Help", "Show Curve Help", 9225);
    cmdcal->setDefault(true);
    Cmdone->setEnabled(false);
    connect(cmdcal, &QPushButton::clicked, this, &frmCurve::cmdcal_Click);
    connect(Cmdone, &QPushButton::clicked, this, &frmCurve::Cmdone_Click);
    connect(Cmdcancel, &QPushButton::clicked, this, &frmCurve::Cmdcancel_Click);
    connect(Cmdhelp, &QPushButton::clicked, this, &frmCurve::Cmdhelp_Click);

    // A spare box outside the visible area; it takes no part in anything.
    noname = new QLineEdit(this);
    noname->setObjectName(QStringLiteral("noname"));
    noname->setGeometry(twRect(-3000, -3000, 975, 345));
    noname->setFocusPolicy(Qt::NoFocus);

    WindowKit::centre(this);
}

void frmCurve::prepare(Paper paper) {
    paper_ = paper;
    fra_paper->setTitle(paper == Paper::Perio ? QStringLiteral("Crevicore/Gingistrip") : QStringLiteral("Salistrip"));
    const QStringList volumes = CalibrationVolumeLabels(paper);
    for (int i = 1; i <= volumes.size(); ++i)
        lbl_paper[std::size_t(i)]->setText(volumes.at(i - 1));
    const bool sixthRow = paper == Paper::Sialo;
    lbl_paper[6]->setVisible(sixthRow);
    persial_val[6]->setVisible(sixthRow);
}

int frmCurve::pointCount() const {
    return CalibrationPointCount(paper());
}

QStringList frmCurve::entryTexts() const {
    QStringList texts;
    for (int i = 1; i <= pointCount(); ++i)
        texts << persial_val[std::size_t(i)]->text();
    return texts;
}

void frmCurve::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (WindowKit::activatedAnew(this, event, lostToMessage_))
        Form_Activate();
}

void frmCurve::Form_Activate() {
    const AppState& s = State();
    const Paper p = paper();
    const QStringList scores = StoredScoreTexts(s.Calibration, p);
    for (int i = 1; i <= pointCount(); ++i)
        persial_val[std::size_t(i)]->setText(scores.at(i - 1));
    lbl_poly->setText(StoredCoefficientLine(StoredCoefficients(s.Calibration, p)));
    DrawChart();
    Cmdone->setEnabled(false);
}

void frmCurve::persial_val_LostFocus(int i) {
    if (i < 1 || i > 6)
        return;
    QLineEdit* box = persial_val[std::size_t(i)];
    box->setText(TrimSpaces(box->text()));
    if (const auto message = ScoreEntryMessage(box->text())) {
        const auto held = leave_->hold();
        platform::ui().ask(*message);
        box->setFocus(Qt::OtherFocusReason);
    }
}

void frmCurve::cmdcal_Click() {
    const int n = pointCount();
    for (int i = 1; i <= n; ++i) {
        if (persial_val[std::size_t(i)]->text().isEmpty()) {
            const auto held = leave_->hold();
            platform::ui().ask(MissingScoresMessage());
            persial_val[std::size_t(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    std::vector<double> volumes;
    std::vector<double> scores;
    for (int i = 1; i <= n; ++i) {
        volumes.push_back(TextNumber::Val(lbl_paper[std::size_t(i)]->text()));
        scores.push_back(TextNumber::Val(persial_val[std::size_t(i)]->text()));
    }
    const std::array<float, 5> c = FitStandardCurve(volumes, scores);
    CalibrationState& cal = State().Calibration;
    (n == 5 ? cal.PerioCoefficients : cal.SialoCoefficients) = c;
    lbl_poly->setText(FittedCoefficientLine(c));
    DrawChart();
    Cmdone->setEnabled(true);
}

void frmCurve::DrawChart() {
    const CurveChartRows rows = CurveChart(paper(), entryTexts());
    QChart* chart = Curve_Chart->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }

    auto* series = new QLineSeries();
    series->setObjectName(QStringLiteral("Curve_Series"));
    series->setPointsVisible(true);
    for (std::size_t r = 0; r < rows.values.size(); ++r)
        series->append(double(r), rows.values[r]);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis();
    categories->setObjectName(QStringLiteral("Curve_Categories"));
    categories->append(rows.labels);
    categories->setTitleText(QStringLiteral("microliters"));
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);

    auto* values = new QValueAxis();
    values->setObjectName(QStringLiteral("Curve_Values"));
    values->setTitleText(QStringLiteral("Quorvatex Score"));
    values->setLabelFormat(QStringLiteral("%.0f"));
    const double top = *std::max_element(rows.values.begin(), rows.values.end());
    values->setRange(0, top > 0 ? top : 10);
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

void frmCurve::Cmdone_Click() {
    AppState& s = State();
    const Paper p = paper();
    const QStringList texts = entryTexts();
    s.FileTypeTag.set(p == Paper::Sialo ? QStringLiteral("SDF") : QStringLiteral("GDF"));
    QString error;
    if (!WriteCalibrationFile(s, p, texts, &error)) {
        // Nothing was saved: the flag and the dialog stay as they were and
        // the window stays open, so the user can try again or cancel.
        const QString path = QDir::toNativeSeparators(CalibrationFilePath(s, p));
        platform::tell(QStringLiteral("Cannot Save the Calibration File ") + path + QStringLiteral("!\r\n") +
                           error,
                       QStringLiteral("Quorvatex Professional Calibration!"), platform::Icon::Exclamation);
        return;
    }
    CalibrationState& cal = s.Calibration;
    if (p == Paper::Sialo) {
        for (int i = 0; i < 6; ++i)
            cal.SialoCalScores[std::size_t(i)] = float(TextNumber::Val(texts.at(i)));
        cal.SialoCalibrated = true;
    } else {
        for (int i = 0; i < 5; ++i)
            cal.PerioCalScores[std::size_t(i)] = float(TextNumber::Val(texts.at(i)));
        cal.PerioCalibrated = true;
    }
    Q_EMIT calibrationSaved();
    close();
}

void frmCurve::Cmdcancel_Click() {
    close();
}

void frmCurve::Cmdhelp_Click() {
    OpenHelp(QStringLiteral("012.htm"));
}

void frmCurve::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCurve::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    Q_EMIT closing();
}
