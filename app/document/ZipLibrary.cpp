// SPDX-License-Identifier: GPL-3.0-or-later
// libzip through dlopen, once per process; it stays loaded until the process ends.
#include "document/ZipLibrary.h"

#include <dlfcn.h>

namespace {

// Opens libzip at run time and fills a table of function pointers from it. The first call of
// either public function does the loading, and the outcome, table or reason, is kept for later
// calls. Callers go through LoadZip first, since after a failure the table can hold null pointers.
constexpr const char* kZipLibraryName = "libzip.so.4";

struct Loaded {
    ZipApi api;
    bool ok = false;
    std::string reason;
};

Loaded Open() {
    Loaded l;
    void* handle = dlopen(kZipLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.reason = std::string(kZipLibraryName) + " could not be loaded (" + (why ? why : "not found") +
                   "); install the package libzip4";
        return l;
    }
#define KORVIX_ZIP_LOAD(name)                                               \
    l.api.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (!l.api.name) {                                                      \
        l.reason = std::string(kZipLibraryName) + " has no " #name;         \
        return l;                                                           \
    }
    KORVIX_ZIP_FUNCTIONS(KORVIX_ZIP_LOAD)
#undef KORVIX_ZIP_LOAD
    l.ok = true;
    return l;
}

const Loaded& Library() {
    // A local static is initialised once even when threads arrive together; a failure is kept too,
    // so a library installed later is found only after a restart.
    static const Loaded loaded = Open();
    return loaded;
}

}  // namespace

bool LoadZip(std::string& error) {
    const Loaded& l = Library();
    if (!l.ok) error = l.reason;
    return l.ok;
}

const ZipApi& Zip() {
    return Library().api;
}
