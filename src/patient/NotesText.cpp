/*
 * Converts notes between the editor's line breaks and the record's, and changes the case of
 * selected text. CapsToggled stores no position in its cycle: it finds the present case by
 * comparing the selection with WithCase's results.
 */
#include "patient/NotesText.h"

#include "kit/StoredText.h"
#include "patient/FieldRules.h"

namespace NotesText {

QString FromEditor(const QString& plain) {
    QString text = plain;
    // Expects bare "\n" breaks; a CR LF already present would become CR CR LF.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return StorableText(text);
}

QString ForEditor(const QString& notes) {
    QString text = notes;
    // Pairs go first; otherwise the next step would turn each CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString WithCase(const QString& selected, Case kind) {
    QString s = selected;
    // One unit replaces one unit, so positions in the result match the selection, provided the
    // case functions keep the length.
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    s.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QString out = kind == Case::Upper   ? FieldRules::UpperText(s)
                  : kind == Case::Lower ? FieldRules::LowerText(s)
                                        : FieldRules::ProperCase(s);
    // Put the editor's separators back where they were.
    for (qsizetype i = 0; i < selected.size(); ++i)
        if (selected[i] == QChar::ParagraphSeparator || selected[i] == QChar::LineSeparator)
            out[i] = selected[i];
    return out;
}

QString CapsToggled(const QString& selected) {
    if (selected == WithCase(selected, Case::Upper))
        return WithCase(selected, Case::Lower);
    if (selected == WithCase(selected, Case::Lower))
        return WithCase(selected, Case::Proper);
    if (selected == WithCase(selected, Case::Proper))
        return WithCase(selected, Case::Upper);
    return selected;
}

} // namespace NotesText
