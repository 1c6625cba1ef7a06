// The interface font follows the interface language: a Latin face for English, the CJK face the interface was
// laid out with for Chinese. The engine knows fonts by fontconfig language only; which one a language of the
// game wants is said here.
#pragma once

#include <string>

namespace Tierfall::LanguageFont {

struct Choice {
    std::string fontLanguage;  // a fontconfig language the face must cover: "en", "zh-cn"
    std::string family;        // the family tried first
};

// The font a language of the game wants (Strings::Languages()); English's for any other.
Choice For(const std::string& language);
// Points the default interface font at the language in use, now and after every language switch. Called once at
// boot; later calls only apply it again.
void Follow();

}  // namespace Tierfall::LanguageFont
