#include "patient/RecoveryCopy.h"

#include "kit/AppFolders.h"
#include "kit/AppInfo.h"
#include "kit/FileName.h"
#include "kit/PatientSession.h"
#include "kit/SafeFile.h"
#include "patient/PatientCommands.h"
#include "patient/PatientFile.h"
#include "patient/Readings.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace Recovery {
namespace {

// Set by start() and cleared by the destructor of that same keeper; a keeper that was never
// started does not appear here.
Keeper* g_active = nullptr;

// The record beside the copy is a few lines; anything much larger is not one.
constexpr qint64 kMaxInfoBytes = 64 * 1024;

const QString kFileKey = QStringLiteral("file");
// The file's name as the system's bytes (base64), for a name that is not
// valid UTF-8 and so cannot stand in the JSON text whole.
const QString kFileBytesKey = QStringLiteral("fileBytes");
const QString kTitleKey = QStringLiteral("title");
const QString kTimeKey = QStringLiteral("time");

// What the record beside the copy says; fields it lacks stay empty.
CopyInfo ReadInfo(const QString& path) {
    CopyInfo info;
    // Read as the patient file is: only a regular file of at most
    // kMaxInfoBytes, so that a pipe or a device in its place neither holds
    // up the start nor fills the memory.
    QByteArray bytes;
    QString error;
    if (!ReadRegularFile(QFile::encodeName(path), kMaxInfoBytes, bytes, error))
        return info;
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    info.filePath = o.contains(kFileBytesKey)
                        ? DecodeFileName(QByteArray::fromBase64(o.value(kFileBytesKey).toString().toLatin1()))
                        : o.value(kFileKey).toString();
    info.title = o.value(kTitleKey).toString();
    info.time = QDateTime::fromString(o.value(kTimeKey).toString(), Qt::ISODate);
    return info;
}

// A title as part of a file name: no folder separators, no control
// characters, no leading dot, not overly long.
QString FileNamePart(const QString& title) {
    // The order matters: separators become "_" before leading dots go, so "../x" turns into ".._x"
    // and then "_x". A title of dots alone ends up empty and takes the fallback name.
    QString name = title.trimmed().left(100);
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Unsaved readings") : name;
}

QString DateTimeText(const QDateTime& time) {
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (locale.language() == QLocale::C || timeFormat.isEmpty())
        timeFormat = QStringLiteral("HH:mm");
    return time.toString(ShortDateFormat(locale) + QLatin1Char(' ') + timeFormat);
}

QString TroubleText(const QString& error) {
    return QStringLiteral("Unsaved readings could not be kept for recovery: ") + error;
}

} // namespace

// The name is appended to RecoveryDir as it stands, so RecoveryDir must end with a separator;
// InfoPath and KeptDir rely on the same.
QString CopyPath(const AppState& state) { return state.RecoveryDir + QStringLiteral("Unsaved readings.pdf"); }

QString InfoPath(const AppState& state) { return state.RecoveryDir + QStringLiteral("Unsaved readings.json"); }

QString KeptDir(const AppState& state) { return state.RecoveryDir + QStringLiteral("Kept/"); }

bool Write(const AppState& state, const QDateTime& time, QString& error) {
    if (!MakeOwnerOnlyDir(state.RecoveryDir)) {
        error = QStringLiteral("the folder \"") + state.RecoveryDir + QStringLiteral("\" could not be made");
        return false;
    }
    // The record beside the copy first, without waiting for the disk: the
    // copy's own write waits, and a record lost to a power cut only makes the
    // copy a new patient's (Find). Two waits would make each change cost
    // twice a Save.
    QJsonObject info{{kFileKey, ReadableFileName(state.PatientFilePath)},
                     {kTitleKey, state.PatientFileTitle},
                     {kTimeKey, time.toString(Qt::ISODate)}};
    if (HasUndecodedBytes(state.PatientFilePath))
        info.insert(kFileBytesKey, QString::fromLatin1(EncodeFileName(state.PatientFilePath).toBase64()));
    if (!WriteFileAtomicallyUnsynced(InfoPath(state), QJsonDocument(info).toJson(), &error))
        return false;
    return WritePatientFile(CopyPath(state), state.Patient, error);
}

bool Remove(const AppState& state) {
    bool gone = true;
    // A link whose target is gone does not count as existing, so links are tested for by
    // themselves. The removal stands before "&& gone", so the info is still removed when removing
    // the copy has failed.
    for (const QString& path : {CopyPath(state), InfoPath(state)}) {
        const QFileInfo file(path);
        if (file.exists() || file.isSymLink())
            gone = QFile::remove(path) && gone;
    }
    return gone;
}

Found Find(const AppState& state) {
    Found found;
    const QString copy = CopyPath(state);
    if (!QFileInfo(copy).isFile()) {
        QFile::remove(InfoPath(state));
        return found;
    }
    found.info = ReadInfo(InfoPath(state));
    // The time is needed even without a usable info: RestoreQuestion shows it and Keep builds the
    // file name from it. The copy's own modification time stands in.
    if (!found.info.time.isValid())
        found.info.time = QFileInfo(copy).lastModified();
    PatientRecord record;
    // The info is filled in before this point, so an unreadable copy still has a title and time
    // for Keep to name it by.
    if (!ReadPatientFile(copy, record, found.error, &found.damaged)) {
        found.kind = Found::Kind::Unreadable;
        return found;
    }
    found.kind = Found::Kind::Readable;
    found.record = record;
    // Without its record the copy is taken for a new patient's: Save asks
    // where to write it.
    if (found.info.title.isEmpty())
        found.info.title = record.LastName + QLatin1Char(' ') + record.FirstName;
    return found;
}

QString Keep(const AppState& state, const CopyInfo& info, const QString& suffix, QString& error) {
    const QString dir = KeptDir(state);
    if (!MakeOwnerOnlyDir(dir)) {
        error = QStringLiteral("the folder \"") + dir + QStringLiteral("\" could not be made");
        return {};
    }
    // The time is written without a colon between hours and minutes, a character that file names
    // on Windows cannot hold.
    const QString base = dir + FileNamePart(info.title) + QLatin1Char(' ') +
                         info.time.toString(QStringLiteral("yyyy-MM-dd HHmm")) + suffix;
    QString target = base + QStringLiteral(".pdf");
    // Counts up until a name is free: the second copy of a name gets " (2)", the third " (3)". A
    // dangling link also counts as taken, though exists() is false for it.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QStringLiteral(" (%1).pdf").arg(n);
    QFile copy(CopyPath(state));
    // QFile::rename does not overwrite an existing file, so a target that appears after the loop
    // makes this fail instead of being lost.
    if (!copy.rename(target)) {
        error = copy.errorString();
        return {};
    }
    // Removed only once the copy has moved; after a failed move both files stay, and the next Find
    // sees them as before. An info left behind here is cleared by Find.
    QFile::remove(InfoPath(state));
    return target;
}

void Restore(AppState& state, const Found& found) {
    StartPatient(state, PatientSession::Start::Restored, [&found](AppState& s) {
        s.Patient = found.record;
        s.PatientOpen = true;
        s.PatientSaved = false;
        s.PatientFilePath = found.info.filePath;
        s.PatientFileTitle = found.info.title;
        s.CurrentPerioVisit = 1;
        s.CurrentSialoVisit = 1;
        s.PatientChanged = true;
    });
}

QString PatientName(const Found& found) {
    // The outer trim drops the joining blank when one of the two names is empty, and leaves
    // nothing when both are, which selects the title.
    const QString name =
        (found.record.FirstName.trimmed() + QLatin1Char(' ') + found.record.LastName.trimmed()).trimmed();
    return name.isEmpty() ? found.info.title.trimmed() : name;
}

platform::Message RestoreQuestion(const QString& name, const QDateTime& time) {
    return {QStringLiteral("Quorvatex Professional did not end properly. Unsaved readings of ") + name +
                QStringLiteral(", from ") + DateTimeText(time) + QStringLiteral(", were kept. Restore them?"),
            AppInfo::Title, platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::Yes};
}

// The default is No, the answer that keeps the readings, so confirming the box without reading it
// destroys nothing.
platform::Message DiscardQuestion(const QString& name, const QString& keptDir) {
    return {QStringLiteral("Discard the unsaved readings of ") + name +
                QStringLiteral(" for good?\r\n\r\nNo keeps them as a patient file in the folder \"") +
                QDir::toNativeSeparators(keptDir) +
                QStringLiteral("\", where File, Open can open them."),
            AppInfo::Title, platform::Icon::Exclamation, platform::Buttons::YesNo, platform::Answer::No};
}

Outcome OfferBack(AppState& state) {
    using platform::Answer;
    const Found found = Find(state);
    QString error;
    switch (found.kind) {
    case Found::Kind::None:
        return Outcome::None;
    case Found::Kind::Unreadable: {
        // Kept aside where the user can look at it, and never offered again.
        const QString kept = Keep(state, found.info, QStringLiteral(" damaged"), error);
        // The message names the place where the file now lies: the Kept folder after a successful
        // move, else the original path.
        PatientCommands::Complain(
            PatientCommands::ReadFailureText(kept.isEmpty() ? CopyPath(state) : kept, found.error, found.damaged));
        return Outcome::SetAside;
    }
    case Found::Kind::Readable:
        break;
    }
    const QString name = PatientName(found);
    if (platform::ui().ask(RestoreQuestion(name, found.info.time)) == Answer::Yes) {
        Restore(state, found);
        return Outcome::Restored;
    }
    if (platform::ui().ask(DiscardQuestion(name, KeptDir(state))) == Answer::Yes) {
        Remove(state);
        return Outcome::Discarded;
    }
    if (Keep(state, found.info, QString(), error).isEmpty())
        PatientCommands::Complain(QStringLiteral("The unsaved readings could not be moved to \"") + KeptDir(state) +
                                  QStringLiteral("\":\r\n") + error +
                                  QStringLiteral("\r\nThey stay where they are and are offered again at the next start."));
    return Outcome::Kept;
}

// The keeper's thread: takes one job at a time, the latest handed to it.
class Keeper::Writer {
public:
    struct Job {
        bool remove = false; // remove the copy rather than write it
        AppState state;      // the record and where it goes, as taken
        QDateTime time;
    };
    struct Outcome {
        bool write = false;
        bool ok = true;
        QString error;
    };

    explicit Writer(std::function<void()> ended) : ended_(std::move(ended)) {}
    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    // Hands a job over; one handed before and not yet begun gives way to it.
    void post(Job job) {
        {
            const std::lock_guard lock(mutex_);
            pending_ = std::move(job);
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }
    // Waits until every job handed over has ended.
    void wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
    }
    std::vector<Outcome> takeOutcomes() {
        const std::lock_guard lock(mutex_);
        return std::exchange(outcomes_, {});
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_)
                return;
            Job job = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            Outcome outcome;
            if (job.remove) {
                Remove(job.state);
            } else {
                outcome.write = true;
                outcome.ok = Write(job.state, job.time, outcome.error);
            }
            lock.lock();
            busy_ = false;
            outcomes_.push_back(std::move(outcome));
            idle_.notify_all();
            lock.unlock();
            ended_();
            lock.lock();
        }
    }

    std::function<void()> ended_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<Outcome> outcomes_;
    std::thread thread_;
};

Keeper::Keeper(PatientSession& session) : session_(session), state_(session.state()) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { write(); });
    // Told on the window thread, through the timer (which lives there and
    // goes with the keeper).
    writer_ = std::make_unique<Writer>(
        [this] { QMetaObject::invokeMethod(&timer_, [this] { report(); }, Qt::QueuedConnection); });
}

Keeper::~Keeper() {
    if (g_active == this)
        g_active = nullptr;
    // Nothing taken is left behind: the pending copy is written, and the
    // program ends once the disk holds it.
    if (timer_.isActive()) {
        timer_.stop();
        write();
    }
    writer_->wait();
    writer_.reset();
}

Keeper* Keeper::active() { return g_active; }

void Keeper::start() {
    // Connected through the timer, so the keeper stops listening when it goes.
    QObject::disconnect(&session_, nullptr, &timer_, nullptr);
    // Written once the event that made the change has made all of it.
    QObject::connect(&session_, &PatientSession::changed, &timer_, [this] { timer_.start(); });
    // Saved or closed: nothing unsaved is left to keep.
    QObject::connect(&session_, &PatientSession::saved, &timer_, [this] { discard(); });
    QObject::connect(&session_, &PatientSession::closed, &timer_, [this] { discard(); });
    // Another patient: a copy of the one before goes; one that comes with
    // unsaved readings (restored) is kept up to date from the start.
    QObject::connect(&session_, &PatientSession::opened, &timer_, [this] {
        if (state_.PatientChanged)
            timer_.start();
        else
            discard();
    });
    g_active = this;
}

void Keeper::flush() {
    if (timer_.isActive()) {
        timer_.stop();
        write();
    }
    writer_->wait();
    report();
}

void Keeper::discard() {
    timer_.stop();
    Writer::Job job;
    job.remove = true;
    job.state.RecoveryDir = state_.RecoveryDir;
    writer_->post(std::move(job));
    writer_->wait();
    report();
}

void Keeper::stop() {
    timer_.stop();
    QObject::disconnect(&session_, nullptr, &timer_, nullptr);
    if (g_active == this)
        g_active = nullptr;
}

void Keeper::write() {
    // A new patient before Done is no patient yet.
    if (!state_.PatientOpen)
        return;
    // Typed input dropped, the record as it was saved: nothing to keep.
    if (!state_.PatientChanged) {
        Writer::Job job;
        job.remove = true;
        job.state.RecoveryDir = state_.RecoveryDir;
        writer_->post(std::move(job));
        return;
    }
    // The record as it is now; the thread writes from this copy.
    Writer::Job job;
    job.state.RecoveryDir = state_.RecoveryDir;
    job.state.PatientFilePath = state_.PatientFilePath;
    job.state.PatientFileTitle = state_.PatientFileTitle;
    job.state.Patient = state_.Patient;
    job.time = platform::clock().now();
    writer_->post(std::move(job));
}

void Keeper::report() {
    for (const Writer::Outcome& outcome : writer_->takeOutcomes()) {
        if (!outcome.write)
            continue;
        if (outcome.ok) {
            if (failing_) {
                failing_ = false;
                if (onTrouble)
                    onTrouble(QString());
            }
            continue;
        }
        if (failing_)
            continue;
        failing_ = true;
        if (onTrouble)
            onTrouble(TroubleText(outcome.error));
    }
}

} // namespace Recovery
