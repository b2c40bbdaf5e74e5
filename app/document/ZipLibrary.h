// SPDX-License-Identifier: GPL-3.0-or-later
// libzip, opened on first use: only sigrok session files need it, and linked in it would
// bring OpenSSL's crypto library (1.4 MB resident) into every start of the programs.
#pragma once

#include <zip.h>

#include <string>

#define KORVIX_ZIP_FUNCTIONS(X) \
    X(zip_close)                \
    X(zip_discard)              \
    X(zip_error_fini)           \
    X(zip_error_init)           \
    X(zip_error_init_with_code) \
    X(zip_error_strerror)       \
    X(zip_fclose)               \
    X(zip_fdopen)               \
    X(zip_file_add)             \
    X(zip_fopen)                \
    X(zip_fread)                \
    X(zip_open_from_source)     \
    X(zip_source_buffer)        \
    X(zip_source_buffer_create) \
    X(zip_source_close)         \
    X(zip_source_error)         \
    X(zip_source_free)          \
    X(zip_source_keep)          \
    X(zip_source_open)          \
    X(zip_source_read)          \
    X(zip_stat)                 \
    X(zip_stat_init)            \
    X(zip_strerror)

// The functions of libzip the session files use, under their own names.
struct ZipApi {
#define KORVIX_ZIP_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    KORVIX_ZIP_FUNCTIONS(KORVIX_ZIP_MEMBER)
#undef KORVIX_ZIP_MEMBER
};

// Loads the library on the first call (from any thread); false with `error` saying why
// when it cannot be loaded.
bool LoadZip(std::string& error);
// The functions, after a LoadZip that returned true.
const ZipApi& Zip();
