// SPDX-License-Identifier: GPL-3.0-or-later
// The German locale (de_DE.UTF-8: a comma as the decimal separator) set for the whole process
// for the life of the object, as Qt sets the user's locale at start-up. Where the system has
// no such locale it is built once per test program with localedef into a private folder
// named by LOCPATH; Active() is false (and Why() says why) when that cannot be done.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class GermanLocale {
  public:
    GermanLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved = current ? current : "C";
        active = std::setlocale(LC_ALL, kName) != nullptr || (Build() && std::setlocale(LC_ALL, kName));
        if (active) {
            ::setenv("LANG", kName, 1);
            ::setenv("LC_ALL", kName, 1);
        }
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, saved.c_str());
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool Active() const { return active; }
    std::string Why() const {
        return "no de_DE.UTF-8 locale here, and localedef could not build one: " + why;
    }

  private:
    static constexpr const char* kName = "de_DE.UTF-8";

    // localedef -i de_DE -f UTF-8 FOLDER/de_DE.UTF-8, once per process; LOCPATH names FOLDER.
    bool Build() {
        static std::string folder;
        static bool built = false;
        if (!built) {
            std::string pattern = (std::filesystem::temp_directory_path() / "korvix-locale-XXXXXX").string();
            if (!mkdtemp(pattern.data())) return Fail("no private folder");
            folder = pattern;
            const std::string target = folder + "/" + kName;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::execlp("localedef", "localedef", "-c", "-i", "de_DE", "-f", "UTF-8", target.c_str(),
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return Fail("localedef did not run");
            built = std::filesystem::exists(target + "/LC_NUMERIC");
            if (!built) return Fail("localedef exited with " + std::to_string(WEXITSTATUS(status)));
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
        }
        ::setenv("LOCPATH", folder.c_str(), 1);
        return true;
    }
    bool Fail(const std::string& reason) {
        why = reason;
        return false;
    }

    std::string saved;
    std::string why;
    bool active = false;
};

// Skips the test with the reason when the German locale cannot be had.
#define REQUIRE_GERMAN_LOCALE(locale) \
    if (!(locale).Active()) GTEST_SKIP() << (locale).Why()
