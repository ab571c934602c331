#include "app/qt/AccessibleKit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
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

// A caption's text without its mnemonic marks: "File &name:" is read as
// "File name:", "&&" as one "&".
QString WithoutMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// True when the widget is one of the program's own that is clicked as a
// whole, by a clicked() signal (a tooth, a site, a picture); the toolkit's
// widgets (buttons, group boxes) have interfaces of their own.
bool ClickedAsAWhole(const QWidget* w) {
    return !qobject_cast<const QAbstractButton*>(w) &&
           !QByteArray(w->metaObject()->className()).startsWith('Q') &&
           w->metaObject()->indexOfSignal("clicked()") >= 0;
}

// A widget clicked as a whole that is not a label (the calendar picture): a
// button named by its accessible name, whose press action does what a click
// does. The click comes from the event loop, so that the screen reader has
// its answer before any window the click opens.
class ClickableInterface : public QAccessibleWidget {
public:
    explicit ClickableInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    QString text(QAccessible::Text t) const override { return OneLine(QAccessibleWidget::text(t)); }
};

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

// A label: its name is its text on one line without mnemonic marks (or the
// name given to it); a box the user can click and focus (a tooth, a site) is
// a button whose press action does what a click does.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(QLabel* label)
        : QAccessibleWidget(label, label->focusPolicy() & Qt::TabFocus ? QAccessible::Button
                                                                       : QAccessible::StaticText) {}
    QStringList actionNames() const override {
        if (!pressable())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (pressable() && widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(name);
    }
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
            } else if (label->buddy()) {
                shown = WithoutMnemonic(shown);
            }
            return OneLine(shown);
        }
        return OneLine(QAccessibleWidget::text(t));
    }

private:
    bool pressable() const { return role() == QAccessible::Button && ClickedAsAWhole(widget()); }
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
    if (ClickedAsAWhole(w))
        return new ClickableInterface(w);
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
