#include "kit/PatientSession.h"

#include <QHash>

namespace {
// The sessions that follow a state, by the state they follow.
QHash<const AppState*, PatientSession*>& Sessions() {
    static QHash<const AppState*, PatientSession*> sessions;
    return sessions;
}
} // namespace

PatientSession::PatientSession(AppState& state) : state_(state) {
    Sessions().insert(&state_, this);
}

PatientSession::~PatientSession() {
    if (Sessions().value(&state_) == this)
        Sessions().remove(&state_);
}

PatientSession* PatientSession::of(const AppState& state) {
    // The process's own state always has its session.
    if (&state == &State())
        return &Session();
    return Sessions().value(&state);
}

void PatientSession::markChanged() {
    state_.PatientChanged = true;
    emit changed();
}

void PatientSession::markSaved(bool newPath) {
    state_.PatientSaved = true;
    state_.PatientChanged = false;
    baseline_ = Baseline{state_.Patient, state_.PatientFilePath};
    emit saved(newPath);
}

void PatientSession::recheckChanged() {
    if (!state_.PatientChanged || !state_.PatientOpen || !baseline_ ||
        baseline_->path != state_.PatientFilePath || !(state_.Patient == baseline_->record))
        return;
    state_.PatientChanged = false;
    emit changed();
}

void PatientSession::start(Start how, const std::function<void(AppState&)>& take) {
    // Whatever is open goes first, a new patient still being typed too; a
    // patient made by New and Done keeps the windows opened for it.
    if (how != Start::Created)
        emit ending();
    if (take)
        take(state_);
    // Only a record read from its file is as it was saved.
    if (how == Start::Opened && !state_.PatientChanged)
        baseline_ = Baseline{state_.Patient, state_.PatientFilePath};
    else
        baseline_.reset();
    emit opened(how);
}

void PatientSession::close() {
    emit ending();
    ClosePatient(state_);
    baseline_.reset();
    emit closed();
}

void PatientSession::dropNew(const std::function<void(AppState&)>& restore) {
    emit ending();
    if (restore)
        restore(state_);
    baseline_.reset();
    emit closed();
}

void PatientSession::guardInput(QObject* owner, std::function<bool()> settle, std::function<bool()> keep) {
    guards_.append(Guard{owner, std::move(settle), std::move(keep)});
}

bool PatientSession::keepAllInput() {
    guards_.removeIf([](const Guard& g) { return g.owner.isNull(); });
    const QList<Guard> guards = guards_;
    bool kept = false;
    for (auto it = guards.crbegin(); it != guards.crend(); ++it)
        if (it->owner && it->keep && it->keep())
            kept = true;
    return kept;
}

bool PatientSession::settleInput() {
    return settle(nullptr);
}

bool PatientSession::settleInputOf(const QObject* owner) {
    return !owner || settle(owner);
}

bool PatientSession::settle(const QObject* only) {
    guards_.removeIf([](const Guard& g) { return g.owner.isNull(); });
    // A guard may close its window, and so remove guards, while it answers:
    // it works on a copy.
    const QList<Guard> guards = guards_;
    for (auto it = guards.crbegin(); it != guards.crend(); ++it)
        if (it->owner && (!only || it->owner == only) && !it->settle())
            return false;
    return true;
}

PatientSession& Session() {
    static PatientSession session(State());
    return session;
}

void MarkPatientChanged(AppState& state) {
    if (PatientSession* session = PatientSession::of(state))
        session->markChanged();
    else
        state.PatientChanged = true;
}

void MarkPatientSaved(AppState& state, bool newPath) {
    if (PatientSession* session = PatientSession::of(state)) {
        session->markSaved(newPath);
        return;
    }
    state.PatientSaved = true;
    state.PatientChanged = false;
}

void StartPatient(AppState& state, PatientSession::Start how, const std::function<void(AppState&)>& take) {
    if (PatientSession* session = PatientSession::of(state))
        session->start(how, take);
    else if (take)
        take(state);
}
