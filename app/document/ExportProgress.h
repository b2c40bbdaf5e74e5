// SPDX-License-Identifier: GPL-3.0-or-later
// What a long export tells as it goes, and how it is cancelled.
#pragma once

#include <cstdint>

class ExportProgress {
  public:
    virtual ~ExportProgress() = default;
    // Called after every block written; false stops the export, which then leaves no file.
    bool Report(std::uint64_t written, std::uint64_t total) {
        if (!cancelled && !Update(written, total)) cancelled = true;
        return !cancelled;
    }
    bool Cancelled() const { return cancelled; }

  protected:
    // True to go on.
    virtual bool Update(std::uint64_t written, std::uint64_t total) = 0;

  private:
    bool cancelled = false;
};
