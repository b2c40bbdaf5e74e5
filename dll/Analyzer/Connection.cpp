// SPDX-License-Identifier: GPL-3.0-or-later
// Opening by location with the library's timeouts, and the guarded transfers.
#include "Connection.h"

#include "Backend.h"
#include "LibraryState.h"
#include "ProtocolConstants.h"

namespace probelink {

// The backend and location are stored before the open, so Reopen can try again after a failed one.
// A bad index leaves backend_ null, and Reopen then fails too.
Connection::Connection(std::int32_t index) {
    const LibraryState& state = State();
    if (index < 0 || index >= state.count) return;
    backend_ = ActiveBackend();
    if (!backend_) return;
    location_ = state.locations[index];
    Open();
}

Connection::~Connection() {
    Close();
}

bool Connection::Open() {
    UsbHandle handle = 0;
    if (backend_->OpenByLocation(location_, &handle) != UsbStatus::Ok) return false;
    handle_ = handle;
    open_ = true;
    backend_->SetTimeouts(handle_, kReadTimeoutMs, kWriteTimeoutMs);  // result not needed
    return true;
}

// Does nothing when already closed, so the destructor can follow a failed Reopen without closing
// the handle twice.
void Connection::Close() {
    if (!open_) return;
    backend_->Close(handle_);
    open_ = false;
    handle_ = 0;
}

bool Connection::Reopen() {
    if (!backend_) return false;
    Close();
    return Open();
}

std::uint32_t Connection::Send(const std::uint8_t* data, std::uint32_t count) {
    if (!open_) return 0;
    std::uint32_t written = 0;
    if (backend_->Write(handle_, data, count, &written) != UsbStatus::Ok) return 0;
    return written <= count ? written : count;
}

// An error discards a partial count. The result is capped at count because callers calculate with
// it: ReadMemory clears kBlockSize - got bytes, which would wrap around if got were larger.
std::uint32_t Connection::Receive(std::uint8_t* buffer, std::uint32_t count) {
    if (!open_) return 0;
    std::uint32_t received = 0;
    if (backend_->Read(handle_, buffer, count, &received) != UsbStatus::Ok) return 0;
    return received <= count ? received : count;
}

// Testing open_ first keeps a null backend_ from being used; on a closed connection the output is
// left untouched.
bool Connection::ReadEE(std::uint32_t word, std::uint16_t* value) {
    return open_ && backend_->ReadEE(handle_, word, value) == UsbStatus::Ok;
}

bool Connection::WriteEE(std::uint32_t word, std::uint16_t value) {
    return open_ && backend_->WriteEE(handle_, word, value) == UsbStatus::Ok;
}

bool Connection::EraseEE() {
    return open_ && backend_->EraseEE(handle_) == UsbStatus::Ok;
}

}  // namespace probelink
