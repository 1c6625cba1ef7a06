#include "game/ui/LanguageFont.h"

#include "engine/ui/UiFont.h"
#include "game/data/Strings.h"

namespace Tierfall::LanguageFont {

namespace {
void Apply() {
    const Choice choice = For(Strings::Language());
    engine::UiFont::SetDefaultLanguage(choice.fontLanguage, choice.family);
}
}  // namespace

Choice For(const std::string& language) {
    if (language == Strings::CHINESE) return {"zh-cn", "WenQuanYi Micro Hei"};
    return {"en", "DejaVu Sans"};
}

void Follow() {
    // The strings table lives for the whole process, and so does this listener.
    static const int listener = Strings::LanguageChanged().Add(Apply);
    (void)listener;
    Apply();
}

}  // namespace Tierfall::LanguageFont
