// Feeds arbitrary bytes to the patient file reader. Whatever it accepts must
// write back to a file that reads again to the same record and writes back
// to the same bytes.
#include "patient/PatientFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PatientRecord record;
    QString error;
    if (!ParsePatientBytes(bytes, record, error)) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const QByteArray written = WritePatientBytes(record);
    PatientRecord again;
    if (!ParsePatientBytes(written, again, error))
        std::abort(); // the writer produced a file the reader refuses
    if (WritePatientBytes(again) != written)
        std::abort(); // reading and writing again changed the file
    return 0;
}
