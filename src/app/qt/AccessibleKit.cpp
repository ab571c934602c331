#include "app/qt/AccessibleKit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTextDocument>

namespace AccessibleKit {
namespace {

// Line breaks inside a text (captions laid out on two lines) become spaces.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

// A window of the program: a dialog named by its caption.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = widget()->windowTitle();
        return OneLine(s);
    }
};

// A label: its name is its text on one line (or the name given to it); a
// box the user can click and focus (a tooth, a site) is a button.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QLabel* label)
        : QAccessibleWidget(label, label->focusPolicy() & Qt::TabFocus ? QAccessible::Button
                                                                       : QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Name) {
            if (!label->accessibleName().isEmpty())
                return OneLine(label->accessibleName());
            QString shown = label->text();
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
                QTextDocument doc;
                doc.setHtml(shown);
                shown = doc.toPlainText();
            }
            return OneLine(shown);
        }
        return OneLine(QAccessibleWidget::text(t));
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    // The program's windows are named after their class ("frmTooth").
    const bool programWindow = w->objectName().startsWith(QLatin1String("frm"));
    if (w->isWindow() && programWindow && !qobject_cast<QMainWindow*>(w) && !qobject_cast<QDialog*>(w))
        return new WindowInterface(w);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
        return new LabelInterface(label);
    return nullptr;
}

} // namespace

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

} // namespace AccessibleKit
