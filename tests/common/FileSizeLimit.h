// SPDX-License-Identifier: GPL-3.0-or-later
// A file size limit (RLIMIT_FSIZE) for the life of the object, with SIGXFSZ ignored, so that
// a write past it fails with EFBIG as on a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        previousHandler = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the system refused the limit; the test is then skipped.
    bool Active() const { return active; }

  private:
    rlimit saved{};
    bool active = false;
    void (*previousHandler)(int) = SIG_DFL;
};
