// A font file for interface text. The default is a CJK-capable system font, so Chinese and Latin text both show.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiFont {
public:
    // A .ttf, .otf or .ttc file (faceIndex picks the face of a collection); null with a log line when unreadable.
    static std::shared_ptr<UiFont> Load(const std::string& path, int faceIndex = 0);
    // The first CJK-capable font found (WenQuanYi Micro Hei, then assets/fonts, then any font that fontconfig
    // says covers zh-cn); without one, a built-in font with Latin letters only. Says in the log which it took.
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
