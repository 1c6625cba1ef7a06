// Puts the interface language (and with it the interface font and the duration units) back as it was when the
// test ends, and sets or clears locale variables for one test.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "game/data/Strings.h"

namespace testsupport {

class ScopedLanguage {
public:
    ScopedLanguage() : _old(Tierfall::Strings::Language()) {}
    explicit ScopedLanguage(const std::string& language) : ScopedLanguage() { Tierfall::Strings::SetLanguage(language); }
    ~ScopedLanguage() { Tierfall::Strings::SetLanguage(_old); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::string _old;
};

// One environment variable for the test's length; nullptr unsets it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

}  // namespace testsupport
