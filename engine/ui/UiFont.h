// A font file for interface text. Texts that name no font use the default, which the game points at a language
// (a fontconfig language such as "zh-cn" or "en"); until it does, a CJK-capable font, so Chinese and Latin text
// both show.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiFont {
public:
    // A .ttf, .otf or .ttc file (faceIndex picks the face of a collection); null with a log line when unreadable.
    static std::shared_ptr<UiFont> Load(const std::string& path, int faceIndex = 0);
    // The first font for a fontconfig language: `family` when it has a face that covers the language, then the
    // fonts shipped in assets/fonts, then any face fontconfig finds for "sans-serif:lang=<lang>". Null (logged)
    // when none is found. Looked up once per language and family, then kept.
    static std::shared_ptr<UiFont> ForLanguage(const std::string& lang, const std::string& family = "");
    // Points the default at a language's font; it is looked up when a text next asks for the default.
    static void SetDefaultLanguage(const std::string& lang, const std::string& family = "");
    // The font of the language last set (at first WenQuanYi Micro Hei or another zh-cn face). When that
    // language has none, the first CJK-capable font; without any, a built-in font with Latin letters only.
    // Says in the log which it took.
    static const std::shared_ptr<UiFont>& Default();

    const std::string& Path() const { return _path; }
    int FaceIndex() const { return _faceIndex; }
    // Empty for the built-in font.
    const std::vector<unsigned char>& Data() const { return _data; }
    bool IsBuiltin() const { return _data.empty(); }

private:
    UiFont() = default;
    std::string _path = "<builtin>";
    int _faceIndex = 0;
    std::vector<unsigned char> _data;
};

}  // namespace engine
