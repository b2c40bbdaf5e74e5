// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file for reading that can never block: a FIFO without a writer, a terminal or a
// device named where a file is expected is refused instead of holding the program.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace shell {

// The description of a file that is no regular file, as the messages say it.
inline constexpr char kNotARegularFile[] = "Not a regular file";

// Opens `path` read-only without waiting (O_NONBLOCK), keeps it only when it is a regular
// file, and then reads it normally. -1 with `error` (the system's description, or
// kNotARegularFile; a folder says "Is a directory") otherwise.
int OpenRegularFile(const std::string& path, std::string& error);

// The same as a stdio stream ("rb"); null with `error`.
std::FILE* OpenRegularStream(const std::string& path, std::string& error);

// Whether `path` names something other than a regular file (a FIFO, a device, a folder),
// which a library that opens the file by name itself might wait on; false for a regular
// file and for a name that leads nowhere (nothing there yet, a link loop), which an open
// creates or refuses at once.
bool NamesNonRegularFile(const std::string& path);

// The whole file, or at most `limit` + 1 bytes of it so that a caller can tell it is too
// long; false with `error`.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error);

}  // namespace shell
