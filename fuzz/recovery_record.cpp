// Feeds arbitrary bytes as the record beside a recovery copy ("Unsaved
// readings.json") and looks for the copy as the program's start does. Any
// record must leave the copy found and readable, with a time.
#include "kit/AppState.h"
#include "patient/PatientFile.h"
#include "patient/RecoveryCopy.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static AppState state = [] {
        AppState s;
        s.RecoveryDir = dir.path() + QLatin1Char('/');
        ClearPatientRecord(s);
        s.Patient.LastName = QStringLiteral("Doe");
        QString error;
        if (!WritePatientFile(Recovery::CopyPath(s), s.Patient, error))
            std::abort();
        return s;
    }();
    {
        QFile info(Recovery::InfoPath(state));
        if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        info.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const Recovery::Found found = Recovery::Find(state);
    if (found.kind != Recovery::Found::Kind::Readable || !found.info.time.isValid() ||
        found.info.title.isEmpty())
        std::abort(); // the record decides nothing but what the copy is said to belong to
    if (!QFile::exists(Recovery::CopyPath(state)))
        std::abort();
    return 0;
}
