#include "patient/PatientFile.h"

#include "base/TextNumber.h"
#include "kit/AnsiCodec.h"
#include "kit/FileName.h"
#include "kit/SafeFile.h"

#include <QDate>
#include <QFile>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

QString Num(double value) {
    return TextNumber::DoubleText(value);
}

const QDate& ZeroDate() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

// What an item of the file holds, for error messages.
QString ItemName(int item) {
    static const char* const head[] = {"",
                                       "patient number",
                                       "reserved flag 1",
                                       "reserved flag 2",
                                       "first name",
                                       "last name",
                                       "address",
                                       "second address line",
                                       "town",
                                       "state",
                                       "zip code",
                                       "home phone",
                                       "business phone",
                                       "doctor's name",
                                       "perio visit count",
                                       "reserved date",
                                       "sialo visit count"};
    if (item >= 1 && item <= 16)
        return QString::fromLatin1(head[item]);
    if (item >= 17 && item <= 841) {
        const int k = item - 17, visit = k / 33 + 1, tooth = k % 33;
        return tooth == 0 ? QStringLiteral("perio date of visit ") + Num(visit)
                          : QStringLiteral("perio record of tooth ") + Num(tooth) +
                                QStringLiteral(", visit ") + Num(visit);
    }
    if (item >= 842 && item <= 1316) {
        const int k = item - 842, visit = k / 19 + 1, site = k % 19;
        return site == 0 ? QStringLiteral("sialo date of visit ") + Num(visit)
                         : QStringLiteral("sialo record of site ") + Num(site) + QStringLiteral(", visit ") +
                               Num(visit);
    }
    return QStringLiteral("notes");
}

// A short, printable excerpt of a bad value for messages: plain ASCII
// characters as they are, line ends and tabs as \r, \n and \t, every other
// byte (control characters, and bytes of a file that is not text) as \xNN,
// so that nothing shows as garbled symbols.
QString Shown(QByteArrayView value) {
    QString s;
    for (const char ch : value.first(std::min<qsizetype>(value.size(), 24))) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\r')
            s += QStringLiteral("\\r");
        else if (b == '\n')
            s += QStringLiteral("\\n");
        else if (b == '\t')
            s += QStringLiteral("\\t");
        else if (b == '\\')
            s += QStringLiteral("\\\\");
        else if (b >= 0x20 && b < 0x7f)
            s += QLatin1Char(char(b));
        else
            s += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
    }
    if (value.size() > 24)
        s += QStringLiteral("...");
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool AllDigits(QByteArrayView v) {
    if (v.isEmpty())
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Splits text at sep into exactly the parts given (between min and max parts),
// each a run of 1..maxDigits digits, and returns their values.
bool DigitFields(QStringView text, QChar sep, int minParts, int maxParts, int maxDigits, int* values) {
    const auto parts = text.split(sep);
    if (parts.size() < minParts || parts.size() > maxParts)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView p = parts[i];
        if (p.isEmpty() || p.size() > maxDigits)
            return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        values[i] = int(TextNumber::Val(p.toString()));
    }
    for (qsizetype i = parts.size(); i < maxParts; ++i)
        values[i] = 0;
    return true;
}

// Reads the items of a patient file one after the other.
class ItemReader {
public:
    explicit ItemReader(const QByteArray& bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}

    bool text(QString& out) {
        QByteArrayView v;
        if (!next(v))
            return false;
        out = decode(v);
        return true;
    }

    // A fixed-width text, decoded straight into the field's own storage.
    template <int N> bool fixed(FixedText<N>& out) {
        QByteArrayView v;
        if (!next(v))
            return false;
        out.assign(v.size(), [&v](QChar* d, int n) { AnsiCodec::decodeInto(v.data(), n, d); });
        return true;
    }

    bool boolean(bool& out) {
        QByteArrayView v;
        if (!next(v))
            return false;
        if (!quoted_ && v == "#TRUE#")
            out = true;
        else if (!quoted_ && v == "#FALSE#")
            out = false;
        else
            return fail(Shown(v) + QStringLiteral(" is not #TRUE# or #FALSE#"));
        return true;
    }

    bool visitCount(std::uint8_t& out) {
        QByteArrayView v;
        if (!next(v))
            return false;
        if (quoted_ || !AllDigits(v))
            return fail(Shown(v) + QStringLiteral(" is not a number"));
        bool overflow = false;
        const double n = TextNumber::Val(decode(v), &overflow);
        if (overflow || n > 255)
            return fail(QStringLiteral("the number ") + Shown(v) + QStringLiteral(" is above 255"));
        if (n < 1 || n > MaxVisits)
            return fail(QStringLiteral("the visit count ") + Num(n) + QStringLiteral(" is outside 1..") +
                        Num(MaxVisits));
        out = std::uint8_t(n);
        return true;
    }

    bool date(OleDate& out) {
        QByteArrayView v;
        if (!next(v))
            return false;
        if (quoted_ || v.size() < 2 || !v.startsWith('#') || !v.endsWith('#') ||
            !ParseOleDate(decode(v.sliced(1, v.size() - 2)), out))
            return fail(Shown(v) + QStringLiteral(" is not a date or time between # signs"));
        return true;
    }

    // Nothing but blanks and line breaks may follow the last item; a comma
    // after it or anything further is one item too many.
    bool finished() {
        if (!afterComma_) {
            while (p_ != end_ && (*p_ == ' ' || isLineBreak(*p_)))
                ++p_;
            if (p_ == end_)
                return true;
        }
        error_ = QStringLiteral("The file holds more items than a patient file has (") + Num(PatientFileItems) +
                 QStringLiteral(").");
        return false;
    }

    const QString& error() const { return error_; }

private:
    static bool isLineBreak(char c) { return c == '\r' || c == '\n'; }
    static QString decode(QByteArrayView v) {
        return AnsiCodec::decode(QByteArray::fromRawData(v.data(), v.size()));
    }

    bool fail(const QString& why) {
        error_ = QStringLiteral("Item ") + Num(item_) + QStringLiteral(" (") + ItemName(item_) +
                 QStringLiteral("): ") + why;
        return false;
    }

    // The raw value of the next item. A quoted item runs to the next double
    // quote; whatever follows it up to the next comma or line end is skipped.
    // An unquoted item runs to the next comma or line end, trailing spaces
    // dropped.
    bool next(QByteArrayView& value) {
        ++item_;
        while (p_ != end_ && (*p_ == ' ' || isLineBreak(*p_)))
            ++p_;
        if (p_ == end_)
            return fail(QStringLiteral("the file ends before this item"));
        quoted_ = *p_ == '"';
        if (quoted_) {
            const char* start = ++p_;
            p_ = static_cast<const char*>(std::memchr(start, '"', size_t(end_ - start)));
            if (!p_) {
                p_ = end_;
                return fail(QStringLiteral("the closing double quote is missing"));
            }
            value = QByteArrayView(start, p_ - start);
            ++p_;
            while (p_ != end_ && *p_ != ',' && !isLineBreak(*p_))
                ++p_;
        } else {
            const char* start = p_;
            while (p_ != end_ && *p_ != ',' && !isLineBreak(*p_))
                ++p_;
            const char* stop = p_;
            while (stop != start && stop[-1] == ' ')
                --stop;
            value = QByteArrayView(start, stop - start);
        }
        afterComma_ = p_ != end_ && *p_ == ',';
        if (afterComma_)
            ++p_;
        return true;
    }

    const char* p_;
    const char* end_;
    int item_ = 0;
    bool quoted_ = false;
    bool afterComma_ = false;
    QString error_;
};

// Builds the file contents item by item.
class ItemWriter {
public:
    ItemWriter() { out_.reserve(32 * 1024); }

    void text(const QString& value) {
        out_ += '"';
        out_ += AnsiCodec::encode(StorableText(value));
        out_ += "\",";
    }
    void boolean(bool value) { out_ += value ? "#TRUE#," : "#FALSE#,"; }
    void number(std::uint8_t value) {
        out_ += Num(value).toLatin1();
        out_ += ',';
    }
    void date(OleDate value) {
        out_ += OleDateText(value).toLatin1();
        out_ += ',';
    }
    // The last item ends the line instead of taking a comma.
    QByteArray finish() {
        out_.chop(1);
        out_ += "\r\n";
        return std::move(out_);
    }

private:
    QByteArray out_;
};

} // namespace

QString OleDateText(OleDate value) {
    double serial = value.serial;
    // Dates outside the years 100..9999 cannot come from a file; write them as
    // the zero date rather than converting nonsense.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        serial = 0;
    double days = std::trunc(serial);
    double seconds = std::round(std::fabs(serial - days) * 86400.0);
    if (seconds >= 86400.0) {
        seconds = 0;
        days += serial < 0 ? -1 : 1;
    }
    const QDate date = ZeroDate().addDays(qint64(days));
    const int secs = int(seconds);
    const QString dateText = TextNumber::Format(date.year(), QStringLiteral("0000")) + QLatin1Char('-') +
                             TextNumber::Format(date.month(), QStringLiteral("00")) + QLatin1Char('-') +
                             TextNumber::Format(date.day(), QStringLiteral("00"));
    const QString timeText = TextNumber::Format(secs / 3600, QStringLiteral("00")) + QLatin1Char(':') +
                             TextNumber::Format(secs / 60 % 60, QStringLiteral("00")) + QLatin1Char(':') +
                             TextNumber::Format(secs % 60, QStringLiteral("00"));
    QString inner;
    if (secs == 0)
        inner = dateText;
    else if (days == 0)
        inner = timeText;
    else
        inner = dateText + QLatin1Char(' ') + timeText;
    return QLatin1Char('#') + inner + QLatin1Char('#');
}

bool ParseOleDate(const QString& inner, OleDate& out) {
    const QStringView text(inner);
    if (text.isEmpty())
        return false;
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    QStringView datePart, timePart;
    if (space >= 0) {
        datePart = text.left(space);
        timePart = text.sliced(space + 1);
    } else if (text.contains(QLatin1Char(':'))) {
        timePart = text;
    } else {
        datePart = text;
    }

    qint64 days = 0;
    if (space >= 0 || !datePart.isEmpty()) {
        int ymd[3];
        if (!DigitFields(datePart, QLatin1Char('-'), 3, 3, 4, ymd))
            return false;
        const QDate date(ymd[0], ymd[1], ymd[2]);
        if (!date.isValid() || ymd[0] < 100)
            return false;
        days = ZeroDate().daysTo(date);
    }
    int seconds = 0;
    if (space >= 0 || !timePart.isEmpty()) {
        int hms[3];
        if (!DigitFields(timePart, QLatin1Char(':'), 2, 3, 2, hms) || hms[0] > 23 || hms[1] > 59 ||
            hms[2] > 59)
            return false;
        seconds = hms[0] * 3600 + hms[1] * 60 + hms[2];
    }
    // Before the zero date the fraction still counts forward within the day.
    const double fraction = seconds / 86400.0;
    out.serial = days >= 0 ? double(days) + fraction : double(days) - fraction;
    return true;
}

QByteArray WritePatientBytes(const PatientRecord& r) {
    ItemWriter w;
    w.text(r.PatientNumber);
    w.boolean(r.ReservedFlag1);
    w.boolean(r.ReservedFlag2);
    w.text(r.FirstName);
    w.text(r.LastName);
    w.text(r.Address1);
    w.text(r.Address2);
    w.text(r.Town);
    w.text(r.State);
    w.text(r.Zip);
    w.text(r.HomePhone);
    w.text(r.BusPhone);
    w.text(r.DoctorName);
    w.number(r.PerioVisitCount);
    w.date(r.ReservedDate);
    w.number(r.SialoVisitCount);
    for (int v = 1; v <= MaxVisits; ++v) {
        w.text(r.PerioDates[v]);
        for (int t = 1; t <= ToothCount; ++t)
            w.text(r.PerioData[t][v]);
    }
    for (int v = 1; v <= MaxVisits; ++v) {
        w.text(r.SialoDates[v]);
        for (int s = 1; s <= SialoSiteCount; ++s)
            w.text(r.SialoData[s][v]);
    }
    w.text(r.PatientNotes);
    return w.finish();
}

bool LooksLikePatientFile(const QByteArray& head) {
    ItemReader in(head);
    QString number;
    bool flag = false;
    return in.text(number) && in.boolean(flag) && in.boolean(flag);
}

bool IsPatientFile(const QString& path) {
    QFile file(path);
    // The patient number comes first; a few kilobytes hold it and the flags.
    return file.open(QIODevice::ReadOnly) && LooksLikePatientFile(file.read(64 * 1024));
}

namespace {

// The two halves of ParsePatientBytes, kept inline in it: the batch export
// runs it for every file.
// Reads every item of a file into w, in the file's order.
[[gnu::always_inline]] inline bool ReadItems(ItemReader& in, PatientRecord& w) {
    bool ok = in.text(w.PatientNumber) && in.boolean(w.ReservedFlag1) && in.boolean(w.ReservedFlag2) &&
              in.text(w.FirstName) && in.text(w.LastName) && in.text(w.Address1) && in.text(w.Address2) &&
              in.text(w.Town) && in.text(w.State) && in.text(w.Zip) && in.text(w.HomePhone) &&
              in.text(w.BusPhone) && in.text(w.DoctorName) && in.visitCount(w.PerioVisitCount) &&
              in.date(w.ReservedDate) && in.visitCount(w.SialoVisitCount);
    for (int v = 1; ok && v <= MaxVisits; ++v) {
        ok = in.fixed(w.PerioDates[v]);
        for (int t = 1; ok && t <= ToothCount; ++t)
            ok = in.fixed(w.PerioData[t][v]);
    }
    for (int v = 1; ok && v <= MaxVisits; ++v) {
        ok = in.fixed(w.SialoDates[v]);
        for (int site = 1; ok && site <= SialoSiteCount; ++site)
            ok = in.fixed(w.SialoData[site][v]);
    }
    return ok && in.text(w.PatientNotes) && in.finished();
}

// Takes the items of a file from w into r; date slots 26..32 stay.
[[gnu::always_inline]] inline void TakeItems(PatientRecord& r, PatientRecord& w) {
    for (QString PatientRecord::*text :
         {&PatientRecord::PatientNumber, &PatientRecord::FirstName, &PatientRecord::LastName,
          &PatientRecord::Address1, &PatientRecord::Address2, &PatientRecord::Town, &PatientRecord::State,
          &PatientRecord::Zip, &PatientRecord::HomePhone, &PatientRecord::BusPhone, &PatientRecord::DoctorName,
          &PatientRecord::PatientNotes})
        (r.*text).swap(w.*text);
    r.ReservedFlag1 = w.ReservedFlag1;
    r.ReservedFlag2 = w.ReservedFlag2;
    r.PerioVisitCount = w.PerioVisitCount;
    r.ReservedDate = w.ReservedDate;
    r.SialoVisitCount = w.SialoVisitCount;
    for (int v = 1; v <= MaxVisits; ++v) {
        r.PerioDates[v].swap(w.PerioDates[v]);
        for (int t = 1; t <= ToothCount; ++t)
            r.PerioData[t][v].swap(w.PerioData[t][v]);
        r.SialoDates[v].swap(w.SialoDates[v]);
        for (int site = 1; site <= SialoSiteCount; ++site)
            r.SialoData[site][v].swap(w.SialoData[site][v]);
    }
}

} // namespace

bool ParsePatientBytes(const QByteArray& bytes, PatientRecord& r, QString& error, PatientRecord* working) {
    if (bytes.isEmpty()) {
        error = QStringLiteral("The file is empty.");
        return false;
    }
    // Everything is read into a working record first and taken into r only
    // when all 1317 items were read and converted. A working record kept
    // from one file to the next has its fixed-width texts written in place,
    // and taking them over swaps them with r's, so reading a file through
    // it allocates next to nothing.
    std::unique_ptr<PatientRecord> own;
    if (!working) {
        own = std::make_unique<PatientRecord>();
        working = own.get();
    }
    ItemReader in(bytes);
    if (!ReadItems(in, *working)) {
        error = in.error();
        return false;
    }
    TakeItems(r, *working);
    return true;
}

bool ReadPatientFile(const QString& path, PatientRecord& record, QString& error, bool* damaged,
                     PatientRecord* working) {
    return ReadPatientFile(EncodeFileName(path), record, error, damaged, working);
}

bool ReadPatientFile(const QByteArray& nativePath, PatientRecord& record, QString& error, bool* damaged,
                     PatientRecord* working) {
    if (damaged)
        *damaged = false;
    QByteArray bytes;
    ReadRefusal refusal = ReadRefusal::None;
    if (!ReadRegularFile(nativePath, MaxPatientFileBytes, bytes, error, &refusal)) {
        // A file too large for the program to have written is not one of its
        // files, or a damaged one.
        if (damaged)
            *damaged = refusal == ReadRefusal::TooLarge;
        if (refusal != ReadRefusal::Unreadable)
            error = QStringLiteral("The file ") + error + QLatin1Char('.');
        return false;
    }
    if (ParsePatientBytes(bytes, record, error, working))
        return true;
    if (damaged)
        *damaged = true;
    return false;
}

bool FitsInPatientFile(const PatientRecord& record) {
    return WritePatientBytes(record).size() <= MaxPatientFileBytes;
}

bool WritePatientFile(const QString& path, const PatientRecord& record, QString& error) {
    const QByteArray bytes = WritePatientBytes(record);
    if (bytes.size() > MaxPatientFileBytes) {
        error = QStringLiteral("The record would make a file larger than %1 MiB, more than a patient file may hold.")
                    .arg(MaxPatientFileBytes >> 20);
        return false;
    }
    return WriteFileAtomically(path, bytes, &error);
}
