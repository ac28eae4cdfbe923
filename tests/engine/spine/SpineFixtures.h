/** @file SpineFixtures.h Paths and small loaders shared by the skeleton tests. */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string spineFixture(const std::string& name) {
    return std::string(MOONFABLE_TEST_FIXTURES) + "/spine/" + name;
}

inline std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
