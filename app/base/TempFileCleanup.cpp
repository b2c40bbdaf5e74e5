// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files of saves in progress, removed when the program is ended by a signal.
#include "base/TempFileCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace {

// Keeps the paths of temporary files in a fixed table that a signal handler can walk without locks
// or allocation. A slot goes from free to claimed while its path is filled in, then to armed, and
// back to free; RemoveArmed unlinks armed slots only. Callers use Claim, Arm and Release in that
// order.
constexpr int kSlots = 32;
enum SlotState : int { kFree, kClaimed, kArmed };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

Slot slots[kSlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnSignal(int sig) {
    TempFileCleanup::RemoveArmed();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

int TempFileCleanup::Claim(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        // The exchange lets one thread win the slot, and a signal during the copy below skips it
        // because it is not armed yet.
        if (slots[i].state.compare_exchange_strong(expected, kClaimed)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            return i;
        }
    }
    return -1;
}

void TempFileCleanup::Arm(int slot) {
    // The range test lets callers pass on the -1 of a failed Claim.
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kArmed);
}

void TempFileCleanup::Release(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree);
}

void TempFileCleanup::RemoveArmed() {
    for (Slot& s : slots)
        if (s.state.load() == kArmed) ::unlink(s.path);
}

void TempFileCleanup::InstallSignalHandlers() {
    // A write past the file size limit then fails with EFBIG, which the save reports and
    // cleans up after, instead of the signal ending the program with the temporary file left.
    ::signal(SIGXFSZ, SIG_IGN);
    for (int sig : kCleanedSignals) {
        struct sigaction old {};
        // An ignored signal stays ignored, and a handler of the program's own stays.
        if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(sig, &action, nullptr);
    }
}
