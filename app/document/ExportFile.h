// An output file written through a temporary file in the target's folder, renamed over the
// target only when every byte is written.
#pragma once

#include <cstddef>
#include <string>

// Receives the bytes of an export in order.
class ExportSink {
  public:
    virtual ~ExportSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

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
    // Closes the temporary file and renames it over the target. On failure the target is
    // left as it was and `error` holds the system's description.
    bool Commit(std::string& error);

  private:
    void Discard();

    std::string target;
    std::string temp;
    int fd = -1;
    int writeErrno = 0;
    bool committed = false;
};
