// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files of saves in progress, removed when the program is ended by a signal.
#pragma once

#include <string>

class TempFileCleanup {
  public:
    // Claims a slot for a path about to be created; -1 when every slot is taken (the file
    // is then not removed on a signal, the save itself works as before).
    static int Claim(const std::string& path);
    // The file of the slot exists now: a signal removes it.
    static void Arm(int slot);
    // The file is renamed or removed: a signal leaves its name alone.
    static void Release(int slot);
    // Removes every armed file; async-signal-safe.
    static void RemoveArmed();
    // SIGINT, SIGTERM, SIGHUP and SIGQUIT, unless ignored or handled already, remove the
    // armed files and then end the program as the signal would have (SIGQUIT's core dump
    // included). SIGXFSZ is ignored, so a write past the file size limit fails with EFBIG.
    static void InstallSignalHandlers();
};
