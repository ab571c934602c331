#include "kit/qt/Pictures.h"

#include "kit/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

#include <utility>
#include <vector>

namespace {

// Draws one of the program's own pictures into a square of side s.
void draw(QPainter& p, const QString& name, double s) {
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("qvx-tooth")) {
        const QPainterPath tooth = Pictures::ToothOutline(s, s);
        p.setPen(QPen(QColor(70, 70, 90), qMax(1.0, s / 16)));
        p.setBrush(QColor(250, 250, 240));
        p.drawPath(tooth);
        // The gum line, where the perio strip is held.
        p.setPen(QPen(QColor(200, 60, 80), qMax(1.0, s / 12)));
        p.drawLine(QPointF(s * 0.22, s * 0.5), QPointF(s * 0.78, s * 0.5));
    } else if (name == QLatin1String("qvx-drop")) {
        QPainterPath drop;
        drop.moveTo(s * 0.5, s * 0.06);
        drop.cubicTo(s * 0.62, s * 0.3, s * 0.84, s * 0.5, s * 0.84, s * 0.66);
        drop.cubicTo(s * 0.84, s * 0.86, s * 0.68, s * 0.96, s * 0.5, s * 0.96);
        drop.cubicTo(s * 0.32, s * 0.96, s * 0.16, s * 0.86, s * 0.16, s * 0.66);
        drop.cubicTo(s * 0.16, s * 0.5, s * 0.38, s * 0.3, s * 0.5, s * 0.06);
        p.setPen(QPen(QColor(30, 80, 160), qMax(1.0, s / 16)));
        p.setBrush(QColor(120, 180, 240));
        p.drawPath(drop);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 245, 255));
        p.drawEllipse(QPointF(s * 0.38, s * 0.66), s * 0.07, s * 0.12);
    } else if (name == QLatin1String("qvx-caps")) {
        // "Aa": the capital and the small letter the key toggles between, on
        // a light key cap of its own, readable on any bar.
        p.setPen(QPen(QColor(110, 110, 110), qMax(1.0, s / 16)));
        p.setBrush(QColor(250, 250, 245));
        const double inset = qMax(0.5, s / 16);
        p.drawRoundedRect(QRectF(inset, inset, s - 2 * inset, s - 2 * inset), s / 6, s / 6);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(qMax(6, int(s * 0.56)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("Aa"));
    }
}

// Greyed and faded: how every picture of a disabled key looks, so that a
// key's state shows whatever colours its picture has (a grey printer looks
// much the same in grey).
QPixmap disabledLook(const QPixmap& normal) {
    QImage img = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(img);
}

// An icon engine for the program's pictures, drawn here or taken from the
// icon theme: any size, greyed and faded when disabled.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(QString name) : name_(std::move(name)) {
        if (!name_.startsWith(QLatin1String("qvx-")))
            themed_ = QIcon::fromTheme(name_);
    }
    QIconEngine* clone() const override { return new PictureEngine(name_); }
    QString key() const override { return QStringLiteral("QvxPicture"); }
    QString iconName() override { return name_; }
    bool isNull() override { return !name_.startsWith(QLatin1String("qvx-")) && themed_.isNull(); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48)};
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        if (themed_.isNull()) {
            QPainter p(&pm);
            const double side = qMin(size.width(), size.height());
            p.translate((size.width() - side) / 2, (size.height() - side) / 2);
            draw(p, name_, side);
        } else {
            QPainter p(&pm);
            themed_.paint(&p, QRect(QPoint(0, 0), size), Qt::AlignCenter, QIcon::Normal, state);
        }
        return mode == QIcon::Disabled ? disabledLook(pm) : pm;
    }

private:
    QString name_;
    QIcon themed_;
};

} // namespace

namespace Pictures {

QStringList IconSearchPaths(const QStringList& qtPaths, const QStringList& dataIconDirs, const QString& appDir) {
    QStringList paths = qtPaths;
    QStringList more = dataIconDirs;
    if (QFileInfo::exists(appDir + QLatin1Char('/') + QLatin1String(InstalledMarkerName)))
        more << QDir::cleanPath(appDir + QStringLiteral("/../../share/icons"));
    for (const QString& dir : more)
        if (!paths.contains(dir) && QFileInfo(dir).isDir())
            paths << dir;
    return paths;
}

void useTheme() {
    static const bool done = [] {
        QIcon::setThemeName(Theme);
        QIcon::setFallbackThemeName(Theme);
        QIcon::setThemeSearchPaths(
            IconSearchPaths(QIcon::themeSearchPaths(),
                            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                      QStandardPaths::LocateDirectory),
                            QCoreApplication::applicationDirPath()));
        return true;
    }();
    (void)done;
}

QIcon icon(const QString& name) {
    useTheme();
    return QIcon(new PictureEngine(name));
}

namespace {

// The files of the program's icon, by size. An installation puts the icon in
// the hicolor theme's folders of fixed sizes; it is looked for there by name.
// (Asked of the icon theme, an icon that the program's theme lacks has the
// whole index of hicolor read first, thousands of lines, which was a sixth
// of the start.) Without one there, the built-in files.
std::vector<std::pair<int, QString>> ProgramIconFiles() {
    static constexpr int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    std::vector<std::pair<int, QString>> files;
    for (const int size : sizes)
        for (const QString& path : QIcon::themeSearchPaths()) {
            const QString file = QStringLiteral("%1/hicolor/%2x%2/apps/quorvatex.png").arg(path).arg(size);
            if (QFileInfo::exists(file)) {
                files.emplace_back(size, file);
                break;
            }
        }
    if (!files.empty())
        return files;
    for (const int size : sizes)
        files.emplace_back(size, QStringLiteral(":/program-icon/%1x%1/quorvatex.png").arg(size));
    return files;
}

} // namespace

QIcon ProgramIcon() {
    useTheme();
    QIcon icon;
    for (const auto& [size, file] : ProgramIconFiles())
        icon.addFile(file, QSize(size, size));
    return icon;
}

QIcon TitleBarIcon() {
    useTheme();
    // Only the files of the sizes wanted are read: an icon made of all of
    // them would decode the large ones too.
    const std::vector<std::pair<int, QString>> files = ProgramIconFiles();
    QIcon small;
    for (const int size : {16, 22, 24, 32, 48}) {
        // That size, or else the smallest larger one, or else the largest.
        const std::pair<int, QString>* best = &files.back();
        for (const auto& file : files)
            if (file.first >= size) {
                best = &file;
                break;
            }
        const QSize wanted(size, size);
        QPixmap pm(best->second);
        if (pm.size() != wanted)
            pm = pm.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        small.addPixmap(pm);
    }
    return small;
}

void UseProgramIcon() {
    if (!QGuiApplication::windowIcon().isNull())
        return;
    QGuiApplication::setWindowIcon(TitleBarIcon());
    if (QGuiApplication::desktopFileName().isEmpty())
        QGuiApplication::setDesktopFileName(QStringLiteral("quorvatex"));
}

QPainterPath ToothOutline(double w, double h) {
    QPainterPath tooth;
    tooth.moveTo(w * 0.18, h * 0.32);
    tooth.cubicTo(w * 0.18, h * 0.06, w * 0.42, h * 0.14, w * 0.5, h * 0.16);
    tooth.cubicTo(w * 0.58, h * 0.14, w * 0.82, h * 0.06, w * 0.82, h * 0.32);
    tooth.cubicTo(w * 0.82, h * 0.52, w * 0.74, h * 0.6, w * 0.7, h * 0.92);
    tooth.cubicTo(w * 0.62, h * 0.95, w * 0.58, h * 0.6, w * 0.5, h * 0.6);
    tooth.cubicTo(w * 0.42, h * 0.6, w * 0.38, h * 0.95, w * 0.3, h * 0.92);
    tooth.cubicTo(w * 0.26, h * 0.6, w * 0.18, h * 0.52, w * 0.18, h * 0.32);
    return tooth;
}

namespace {

// What tells one look of the printer apart from the other, on the picture's
// grid of 32 units: the outline's width, the body's colour, the sheet coming
// out with the lines printed on it (from x1 to x2 at y) and the pen they are
// drawn with, and the lamp.
struct PrinterParts {
    double outline;
    QColor body;
    QRectF sheet;
    struct Rule {
        double x1, y, x2;
    };
    std::vector<Rule> rules;
    QColor ruleColour;
    double ruleWidth;
    QColor lamp;
    QPointF lampAt;
    double lampRadius;
};

const PrinterParts& partsOf(PrinterLook look) {
    static const PrinterParts bold{1.5,
                                   QColor(170, 170, 180),
                                   QRectF(8, 20, 16, 9),
                                   {{11, 23.5, 21}, {11, 26, 19}},
                                   Qt::black,
                                   1.5,
                                   QColor(0, 170, 0),
                                   QPointF(25, 16),
                                   1.5};
    static const PrinterParts fine{1,
                                   QColor(0x90, 0x90, 0x98),
                                   QRectF(8, 19, 16, 10),
                                   {{10, 22, 22}, {10, 24.5, 22}, {10, 27, 22}},
                                   Qt::darkGray,
                                   0.8,
                                   QColor(0x30, 0xC0, 0x30),
                                   QPointF(25, 15.5),
                                   1.2};
    return look == PrinterLook::Bold ? bold : fine;
}

} // namespace

QPixmap PrinterPicture(int size, PrinterLook look) {
    const PrinterParts& parts = partsOf(look);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = size / 32.0;
    const auto scaled = [u](const QRectF& r) {
        return QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u);
    };
    p.setPen(QPen(Qt::black, parts.outline * u));
    p.setBrush(Qt::white);
    p.drawRect(scaled(QRectF(9, 3, 14, 10))); // paper going in
    p.setBrush(parts.body);
    p.drawRoundedRect(scaled(QRectF(3, 12, 26, 11)), 2 * u, 2 * u);
    p.setBrush(Qt::white);
    p.drawRect(scaled(parts.sheet)); // the printed sheet coming out
    p.setPen(QPen(parts.ruleColour, parts.ruleWidth * u));
    for (const PrinterParts::Rule& rule : parts.rules)
        p.drawLine(QPointF(rule.x1 * u, rule.y * u), QPointF(rule.x2 * u, rule.y * u));
    p.setPen(Qt::NoPen);
    p.setBrush(parts.lamp);
    p.drawEllipse(QPointF(parts.lampAt.x() * u, parts.lampAt.y() * u), parts.lampRadius * u,
                  parts.lampRadius * u);
    return pm;
}

QPixmap LogoPicture(int size) {
    // A collection strip over a drop of fluid.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 90, 170));
    p.drawRoundedRect(QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9), size * 0.15, size * 0.15);
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(size * 0.38, size * 0.12, size * 0.24, size * 0.5));
    p.setBrush(QColor(120, 200, 255));
    QPainterPath drop;
    drop.moveTo(size * 0.5, size * 0.52);
    drop.cubicTo(size * 0.62, size * 0.68, size * 0.66, size * 0.74, size * 0.5, size * 0.86);
    drop.cubicTo(size * 0.34, size * 0.74, size * 0.38, size * 0.68, size * 0.5, size * 0.52);
    p.drawPath(drop);
    return pm;
}

} // namespace Pictures
