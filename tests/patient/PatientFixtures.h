#pragma once

#include <QByteArray>

// Patient files put together by hand from the file format, independent of
// the writer: one item at a time, in file order.
namespace fixtures {

inline QByteArray Quoted(const QByteArray& text) {
    return '"' + text + "\",";
}

inline QByteArray Blanks(int n) {
    return QByteArray(n, ' ');
}

// A patient as the program holds it right after start-up: every text empty,
// both flags False, both visit counts 1, the zero date, all slots blank.
inline QByteArray NewPatientBytes() {
    QByteArray b = Quoted("") + "#FALSE#,#FALSE#,";
    for (int i = 4; i <= 13; ++i)
        b += Quoted("");
    b += "1,#1899-12-30#,1,";
    for (int v = 1; v <= 25; ++v) {
        b += Quoted(Blanks(8));
        for (int t = 1; t <= 32; ++t)
            b += Quoted(Blanks(31));
    }
    for (int v = 1; v <= 25; ++v) {
        b += Quoted(Blanks(8));
        for (int s = 1; s <= 18; ++s)
            b += Quoted(Blanks(4));
    }
    return b + "\"\"\r\n";
}

// A perio record: flags, colour code and six 4-character site values.
inline QByteArray ToothBytes(int tooth, int visit) {
    QByteArray r = "110001";
    r += char('0' + (tooth + visit) % 6);
    r += QByteArray::number(tooth + visit).leftJustified(4, ' ');
    r += "120 ";
    r += "    ";
    r += "    ";
    r += "    ";
    r += QByteArray::number(visit * 7).leftJustified(4, ' ');
    return r;
}

// A filled-in patient with 3 perio and 2 sialo visits, a reserved date with a
// time of day and the given notes text.
inline QByteArray FullPatientBytes(const QByteArray& notes) {
    QByteArray b = Quoted("P-1024") + "#TRUE#,#FALSE#," + Quoted("John") + Quoted("Doe") +
                   Quoted("12 Main St, Apt 4") + Quoted("") + Quoted("Springfield") + Quoted("IL") +
                   Quoted("62704-1234") + Quoted("(217) 555-0147") + Quoted("555-0199") +
                   Quoted("Dr. O'Wells") + "3,#2003-04-05 06:07:08#,2,";
    for (int v = 1; v <= 25; ++v) {
        b += Quoted(v <= 3 ? "12/0" + QByteArray::number(v) + "/26" : Blanks(8));
        for (int t = 1; t <= 32; ++t)
            b += Quoted(v <= 3 ? ToothBytes(t, v) : Blanks(31));
    }
    for (int v = 1; v <= 25; ++v) {
        b += Quoted(v <= 2 ? "01/1" + QByteArray::number(v) + "/27" : Blanks(8));
        for (int s = 1; s <= 18; ++s)
            b += Quoted(v <= 2 ? QByteArray::number(s * 11).rightJustified(3, ' ') + char('1' + s % 4)
                               : Blanks(4));
    }
    return b + '"' + notes + "\"\r\n";
}

// Notes of two lines holding every byte from 0x80 to 0xFF, a NUL and commas.
inline QByteArray HighByteNotes() {
    QByteArray notes = "First line, with a comma\r\nSecond line:";
    for (int c = 0x80; c <= 0xFF; ++c)
        notes += char(c);
    notes += '\0';
    notes += " end";
    return notes;
}

} // namespace fixtures
