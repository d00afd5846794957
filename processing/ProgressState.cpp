#include "ProgressState.h"

void ProgressState::SetProgress(double percent) {
    progressPercent.store(Limited(percent));
}

float ProgressState::Limited(double percent) {
    // NaN ends at 0 as well: the comparisons below are false for it.
    double limited = 0;
    if (percent > 100) {
        limited = 100;
    } else if (percent > 0) {
        limited = percent;
    }
    return float(limited);
}

void ProgressState::SetProgressText(const std::string& text) {
    std::lock_guard lock(textMutex);
    progressText = text;
}

std::string ProgressState::ProgressText() const {
    std::lock_guard lock(textMutex);
    return progressText;
}
