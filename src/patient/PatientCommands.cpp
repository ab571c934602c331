#include "patient/PatientCommands.h"

namespace PatientCommands {

platform::FileDialog& Dialog() {
    static platform::FileDialog dialog;
    return dialog;
}

bool Open(AppState&) { return false; }

SaveResult Save(AppState& state) { return SaveAs(state); }

SaveResult SaveAs(AppState& state) {
    state.SaveCancelled = true;
    return SaveResult::Cancelled;
}

QString PatientCaption(const AppState& state) {
    return QStringLiteral("Quorvatex Professional - ") + state.PatientFileTitle;
}

} // namespace PatientCommands
