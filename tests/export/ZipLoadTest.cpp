// SPDX-License-Identifier: GPL-3.0-or-later
// libzip is not part of a program until a sigrok session file is read or written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "document/SigrokSession.h"

namespace {

bool LibzipMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libzip.so") != std::string::npos;
}

TEST(ZipLoad, OpenedOnlyWhenASessionIsRead) {
    EXPECT_FALSE(LibzipMapped());
    SigrokSession session;
    std::string error;
    EXPECT_FALSE(session.OpenBytes("no zip at all", error));
    EXPECT_NE(error.find("This sigrok session file can't be read: "), std::string::npos) << error;
    EXPECT_EQ(error.find("could not be loaded"), std::string::npos) << error;
    EXPECT_TRUE(LibzipMapped());
}

}  // namespace
