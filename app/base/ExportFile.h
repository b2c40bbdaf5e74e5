// SPDX-License-Identifier: GPL-3.0-or-later
// An output file written through a temporary file in the target's folder, renamed over the
// target only when every byte is written and on the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Receives the bytes of an export in order.
class ExportSink {
  public:
    virtual ~ExportSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
    // True once a write has failed: what follows would be thrown away.
    virtual bool Failed() const { return false; }
};

// Whether a user may fill the blocks an ext2/3/4 file system keeps back, from the file
// system's options (/proc/fs/ext4/DEVICE/options, one per line): only the superuser, and
// only when they are root's (no resuid and resgid other than 0) or it holds CAP_SYS_RESOURCE
// (which resv_strict does not let count). Other file systems (no options) show no such reserve: only
// the blocks available to every user count there.
bool ReserveUsable(bool superuser, bool holdsSysResource, const std::string& ext4Options);

// A byte count for a message: "8900000000 bytes (8.9 GB)".
std::string ByteCountText(std::uint64_t bytes);

// A save replaces the file: the new bytes go to a new file that takes the old one's name,
// its permission bits and, for a symbolic link, the place of the file the link names (the
// link stays). Hard links to the old file keep the old bytes.
class ExportFile : public ExportSink {
  public:
    explicit ExportFile(std::string targetPath);
    // Removes the temporary file unless Commit succeeded.
    ~ExportFile() override;
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Creates the temporary file; on failure `error` holds the system's description.
    bool Open(std::string& error);
    // Failures are remembered and reported by Commit.
    void Write(const char* data, std::size_t size) override;
    bool Failed() const override { return writeErrno != 0; }
    // Writes the file to the disk, renames it over the target and writes the folder. On
    // failure the target is left as it was, the temporary file is gone and `error` holds
    // the system's description.
    bool Commit(std::string& error);
    // After Open: false, with the size and the room in `error`, when `bytes` would not fit on
    // the temporary file's file system or under the process's file size limit.
    bool CheckRoom(std::uint64_t bytes, std::string& error);
    // Drops what was written; the target stays as it was.
    void Discard();

    // The file that a save to the target replaces: the target, or what its symbolic links
    // name in the end.
    const std::string& ResolvedTarget() const { return resolved; }

    // Open, Write and Commit of one buffer.
    static bool WriteWhole(const std::string& path, const void* data, std::size_t size, std::string& error);

  private:
    std::string target;
    std::string resolved;
    std::string temp;
    int fd = -1;
    int writeErrno = 0;
    std::uint64_t writtenBytes = 0;
    std::optional<std::uint64_t> expectedBytes;  // the size CheckRoom was asked about

    // The description of a failed write; a full disk says how far the save got.
    std::string WriteFailure(int err) const;
    int cleanupSlot = -1;
    bool committed = false;
};
