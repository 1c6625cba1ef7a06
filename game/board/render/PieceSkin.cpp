/*
 * Turns a JSON description of a ball skin into a ready PieceSkin with a mesh, tier scales and one
 * material per look. Load reads and parses the text and passes it to FromJson, which fills the
 * fields in a fixed order: shape, gloss and rim come before the looks, because ReadLook builds
 * each material from them. Bad fields are replaced one at a time by defaults, usually with a
 * warning, while a file that cannot be used as a whole gives way to Builtin. Builtin needs no
 * input, which is why it can be the last resort of both.
 */
#include "game/board/render/PieceSkin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "game/board/render/BallMaterial.h"

namespace Tierfall {

namespace {

using engine::Json;

void Warn(std::string_view source, const std::string& what) {
    engine::Debug::LogWarning("Ball skin " + std::string(source) + ": " + what);
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
bool ParseColor(const Json& value, glm::vec4& out) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 255, so the six-digit form comes out opaque.
        unsigned channels[4] = {0, 0, 0, 255};
        // Steps over the digits in pairs, past the leading #: seven characters give i = 0, 2, 4
        // and nine add i = 6 for alpha. "#FF8000" becomes 255, 128, 0, 255, which is about (1,
        // 0.5, 0, 1) after the division.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const char pair[3] = {s[i + 1], s[i + 2], 0};
            char* end = nullptr;
            const unsigned long v = std::strtoul(pair, &end, 16);
            // In a pair such as "1G" the conversion stops after the first character, so the whole
            // string is refused rather than read as 1.
            if (end != pair + 2) return false;
            channels[i / 2] = static_cast<unsigned>(v);
        }
        out = glm::vec4(channels[0], channels[1], channels[2], channels[3]) / 255.0f;
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Collected in a local, so a bad element halfway leaves the output untouched; with three
        // elements alpha stays 1.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return false;
            c[static_cast<int>(i)] = std::clamp(value[i].get<float>(), 0.0f, 1.0f);
        }
        out = c;
        return true;
    }
    return false;
}

float ReadFloat(const Json& object, const char* key, float fallback, std::string_view source) {
    auto it = object.find(key);
    // A missing key is normal and silent; only a value of the wrong kind is worth a warning. The
    // result is not limited to a range, so callers clamp it themselves.
    if (it == object.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<float>())) {
        Warn(source, std::string("\"") + key + "\" is not a number; using " + std::to_string(fallback));
        return fallback;
    }
    return it->get<float>();
}

// A whole count within [lo, hi]; clamped while still a float, since a number past the int range cannot be
// converted at all.
int ReadCount(const Json& object, const char* key, int fallback, int lo, int hi, std::string_view source) {
    const float value = ReadFloat(object, key, static_cast<float>(fallback), source);
    // The cast drops the fraction after the clamp: with limits 8 to 64, 12.9 gives 12 and 200
    // gives 64.
    return static_cast<int>(std::clamp(value, static_cast<float>(lo), static_cast<float>(hi)));
}

// Scales red, green and blue only; alpha is kept.
glm::vec4 Darker(const glm::vec4& c, float f) { return {glm::vec3(c) * f, c.a}; }

// The mesh of a shape, turned so that its face looks at an unturned camera (object -z) where that matters.
std::shared_ptr<engine::Mesh> MeshFor(PieceShape shape, const Json& params, std::string_view source) {
    switch (shape) {
        case PieceShape::Sphere: {
            const int segments = ReadCount(params, "segments", 20, 8, 64, source);
            const int rings = ReadCount(params, "rings", 8, 4, 32, source);
            return engine::Primitives::Sphere(PieceSkin::MESH_RADIUS, segments, rings);
        }
        case PieceShape::RoundedCube: {
            const float side = std::clamp(ReadFloat(params, "size", 0.8f, source), 0.1f, 1.0f);
            // The side must be known first, since a corner cannot be rounder than half of it: size
            // 0.3 with the default radius 0.2 ends up with radius 0.15.
            const float radius = std::clamp(ReadFloat(params, "radius", 0.2f, source), 0.0f, side * 0.5f);
            const int segments = ReadCount(params, "cornerSegments", 3, 1, 8, source);
            return engine::Primitives::RoundedBox(glm::vec3(side), radius, segments);
        }
        case PieceShape::HexagonalPrism: {
            const float radius = std::clamp(ReadFloat(params, "radius", 0.5f, source), 0.1f, 0.5f);
            const float height = std::clamp(ReadFloat(params, "height", 0.7f, source), 0.05f, 1.0f);
            auto mesh = engine::Primitives::HexagonalPrism(radius, height);
            // The prism's axis goes from y to z, so a hexagonal face is the one the camera sees.
            const glm::quat turn = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
            std::vector<glm::vec3> v = mesh->Vertices(), n = mesh->Normals();
            // Turning by -90 degrees about x takes (0, 1, 0) to (0, 0, -1), so the former top face
            // points at the camera. The normals need the same turn, or the light would fall as on
            // the upright prism.
            for (auto& p : v) p = turn * p;
            for (auto& d : n) d = turn * d;
            mesh->SetVertices(std::move(v));
            mesh->SetNormals(std::move(n));
            // The extents along y and z have changed places, so the old bounds no longer fit the
            // vertices.
            mesh->RecalculateBounds();
            return mesh;
        }
    }
    // Reached only by a value outside the enumerators; it matches the sphere case with no
    // parameters given.
    return engine::Primitives::Sphere(PieceSkin::MESH_RADIUS, 20, 8);
}

// One look from a JSON entry; `fallbackColor` when the entry's colour is missing or unreadable.
PieceRenderData ReadLook(const Json& entry, const PieceSkin& skin, const glm::vec4& fallbackColor,
                         PieceValue value, std::string_view source, const std::string& where) {
    // The values set here are the result for whatever the entry leaves out. Even an entry that is
    // not an object yields a complete look, so the entries after it keep their positions and with
    // them their values.
    glm::vec4 color = fallbackColor;
    glm::vec4 numberColor(1.0f);
    glm::vec4 outline(0.0f);
    glm::vec4 particles(0.0f);
    bool loop = true;
    bool hasOutline = false, hasParticles = false;
    if (!entry.is_object()) {
        Warn(source, where + " is not an object; a stand-in colour is used");
    } else {
        // Returns true only when the key was present and readable; that is how the code below
        // knows whether to derive the outline and particle colours.
        auto color4 = [&](const char* key, glm::vec4& out) {
            auto it = entry.find(key);
            if (it == entry.end()) return false;
            if (ParseColor(*it, out)) return true;
            Warn(source, where + "." + key + " is not a colour (\"#RRGGBB\" or [r, g, b])");
            return false;
        };
        if (!color4("color", color)) color = fallbackColor;
        color4("numberColor", numberColor);
        hasOutline = color4("outlineColor", outline);
        hasParticles = color4("particlesColor", particles);
        if (auto it = entry.find("loop"); it != entry.end()) {
            if (it->is_boolean()) loop = it->get<bool>();
            else Warn(source, where + ".loop is not true or false");
        }
    }
    // Derived only now, when the ball's colour is final: a channel of 1.0 gives an outline channel
    // of 0.55.
    if (!hasOutline) outline = Darker(color, 0.55f);
    if (!hasParticles) particles = color;
    auto material = BallMaterial::Create(color, skin.glossiness, skin.rim);
    material->SetName(skin.name + " " + value.PieceValueString());
    // Set to 1 for round balls and 0 for the other shapes, so the shape must be known before any
    // look is read.
    material->SetFloat("_SphereNormals", skin.shape == PieceShape::Sphere ? 1.0f : 0.0f);
    // Optional and without a default here: if it is absent or not a number, the material keeps
    // what BallMaterial::Create gave it.
    if (auto it = entry.find("numberSize"); entry.is_object() && it != entry.end() && it->is_number())
        material->SetFloat("_NumberSize", it->get<float>());
    return PieceRenderData(value, loop, std::move(material), particles, numberColor, outline);
}

glm::vec4 HueColor(float hue) {
    // A bright, fairly saturated colour of the hue (0..1).
    const glm::vec3 k(0.0f, 2.0f / 3.0f, 1.0f / 3.0f);
    // Each channel is a clamped triangle wave of the hue, shifted by a third of a turn. Hue 0
    // gives (1, 0, 0), and the blend with white and the dimming below make it (0.95, 0.19, 0.19).
    // The fract lets hues above 1 wrap round.
    glm::vec3 c = glm::clamp(glm::abs(glm::fract(glm::vec3(hue) + k) * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    return {glm::mix(glm::vec3(1.0f), c, 0.8f) * 0.95f, 1.0f};
}

}  // namespace

std::shared_ptr<PieceSkin> PieceSkin::FromJson(const Json& json, std::string_view source) {
    if (!json.is_object()) {
        engine::Debug::LogError("Ball skin " + std::string(source) + " is not a JSON object; the built-in skin is used");
        return Builtin();
    }
    auto skin = std::make_shared<PieceSkin>();
    if (auto it = json.find("name"); it != json.end() && it->is_string()) skin->name = it->get<std::string>();
    if (auto it = json.find("shopId"); it != json.end()) {
        // Only an integer is taken; otherwise the member's initial value of 1 remains.
        if (it->is_number_integer()) skin->shopId = it->get<int>();
        else Warn(source, "\"shopId\" is not an integer; 1 is used");
    }
    if (auto it = json.find("shape"); it != json.end()) {
        const std::string shape = it->is_string() ? it->get<std::string>() : std::string();
        if (shape == "sphere") skin->shape = PieceShape::Sphere;
        else if (shape == "roundedCube") skin->shape = PieceShape::RoundedCube;
        else if (shape == "hexagonalPrism") skin->shape = PieceShape::HexagonalPrism;
        else Warn(source, "unknown \"shape\" (sphere, roundedCube, hexagonalPrism); a sphere is used");
    }
    // The skin's own initial value serves as the fallback, so the defaults live in the class
    // alone.
    skin->glossiness = std::clamp(ReadFloat(json, "glossiness", skin->glossiness, source), 0.0f, 1.0f);
    skin->rim = std::clamp(ReadFloat(json, "rim", skin->rim, source), 0.0f, 2.0f);
    // A named empty object lets the choice below bind by reference without copying the JSON; with
    // it, MeshFor uses its default for each parameter.
    const Json noParams = Json::object();
    auto meshIt = json.find("mesh");
    skin->mesh = MeshFor(skin->shape, meshIt != json.end() && meshIt->is_object() ? *meshIt : noParams, source);

    if (auto it = json.find("tiers"); it != json.end() && it->is_array()) {
        for (const Json& t : *it) {
            // A refused scale leaves no gap, so later tiers move down: 0.8, -1, 1.0 gives tier 1
            // at 0.8 and tier 2 at 1.0.
            if (t.is_number() && t.get<float>() > 0.0f && std::isfinite(t.get<float>())) skin->tiers.push_back({t.get<float>()});
            else Warn(source, "a tier scale is not a positive number; it is left out");
        }
    }
    if (skin->tiers.empty()) {
        Warn(source, "no usable \"tiers\"; eleven tiers of growing size are used");
        // Scales run from 0.8 for the first tier to 1.8 for the eleventh.
        for (int i = 0; i < 11; ++i) skin->tiers.push_back({0.8f + 0.1f * static_cast<float>(i)});
    }

    auto readList = [&](const char* key, std::vector<PieceRenderData>& out, bool is2048) {
        auto it = json.find(key);
        // A missing list is left empty without a warning here; for "looks" the check after both
        // reads deals with it.
        if (it == json.end()) return;
        if (!it->is_array()) {
            Warn(source, std::string("\"") + key + "\" is not a list");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            // List positions count from 1 as tiers do, while the index in warnings counts from 0.
            const int position = static_cast<int>(i) + 1;
            // Informative values: the 2048 of scale `position`, or the value numbered `position` without the
            // 2048s when the 2048 list is in use.
            const PieceValue value = is2048 ? PieceValue(2048, position) : PieceValue::CreatePieceValueFromGlobalTier(position);
            // The fallback hue advances by 0.27 per entry, so neighbours differ clearly: 0, 0.27,
            // 0.54, 0.81, then 1.08, which wraps to 0.08.
            out.push_back(ReadLook((*it)[i], *skin, HueColor(static_cast<float>(i) * 0.27f), value, source,
                                   std::string(key) + "[" + std::to_string(i) + "]"));
        }
    };
    readList("looks", skin->renderData._rendersData, false);
    readList("looks2048", skin->renderData._2048RendersData, true);
    // Looks are judged by the first list alone. If it is empty the whole set is replaced,
    // including any 2048 looks just read.
    if (skin->renderData._rendersData.empty()) {
        Warn(source, "no \"looks\"; the built-in colours are used");
        skin->renderData = Builtin()->renderData;
    }
    return skin;
}

// Reading and parsing can fail separately, and each failure logs its own reason before the
// built-in skin is returned. Wrong content in valid JSON is left to FromJson.
std::shared_ptr<PieceSkin> PieceSkin::Load(const std::string& relativePath) {
    std::optional<std::string> text = engine::Assets::ReadText(relativePath);
    if (!text) {
        engine::Debug::LogError("Ball skin " + relativePath + " cannot be read; the built-in skin is used");
        return Builtin();
    }
    std::optional<Json> json = engine::ParseJson(*text, relativePath);
    if (!json) {
        engine::Debug::LogError("Ball skin " + relativePath + " is not valid JSON; the built-in skin is used");
        return Builtin();
    }
    return FromJson(*json, relativePath);
}

std::shared_ptr<PieceSkin> PieceSkin::Builtin() {
    // The classic palette (pieces/classic.json): twelve colours far apart in lightness and hue, so that the
    // values a board shows never share one, and three dark 2048s with golden numbers.
    struct Look {
        // Colours are packed as 0xRRGGBB, without alpha.
        uint32_t color, numberColor, outline;
    };
    static constexpr Look kLooks[] = {
        {0xFFC83D, 0xFFFFFF, 0x6D4D00}, {0x3A86FF, 0xFFFFFF, 0x003890}, {0xF2545B, 0xFFFFFF, 0x7F0017},
        {0x22C08A, 0xFFFFFF, 0x00532E}, {0x9B5DE5, 0xFFFFFF, 0x451782}, {0xFF8C42, 0xFFFFFF, 0x7B2C00},
        {0x00B4D8, 0xFFFFFF, 0x004D68}, {0xE84A9B, 0xFFFFFF, 0x7C0047}, {0x86CF3A, 0xFFFFFF, 0x155800},
        {0xCDB4FF, 0x3D2F63, 0xFFFFFF}, {0x8D5524, 0xFFFFFF, 0x482000}, {0xF4F1EA, 0x45433E, 0xFFFFFF},
    };
    static constexpr Look kLooks2048[] = {
        {0x1E2A5A, 0xFFD166, 0x735700}, {0x0B3D2E, 0xFFD166, 0x735700}, {0x4A0E2B, 0xFFE8A3, 0x6F612E}};
    // Shifts and masks out one byte per channel: 0x336699 gives 51, 102, 153, or (0.2, 0.4, 0.6)
    // with alpha 1.
    auto rgb = [](uint32_t c) {
        return glm::vec4(static_cast<float>((c >> 16) & 0xFF), static_cast<float>((c >> 8) & 0xFF),
                         static_cast<float>(c & 0xFF), 255.0f) / 255.0f;
    };
    auto skin = std::make_shared<PieceSkin>();
    // Same segment and ring counts as a sphere skin that gives no mesh parameters.
    skin->mesh = engine::Primitives::Sphere(MESH_RADIUS, 20, 8);
    for (int i = 0; i < 11; ++i) skin->tiers.push_back({0.8f + 0.1f * static_cast<float>(i)});
    auto add = [&](std::vector<PieceRenderData>& list, const Look& look, PieceValue value, bool is2048) {
        const glm::vec4 color = rgb(look.color);
        // Each look gets a material of its own, since the colour is part of it.
        auto material = BallMaterial::Create(color, skin->glossiness, skin->rim);
        material->SetName(skin->name + " " + value.PieceValueString());
        material->SetFloat("_SphereNormals", 1.0f);
        // A 2048's sparks take its number's colour; every other ball's take its own.
        list.emplace_back(value, true, std::move(material), is2048 ? rgb(look.numberColor) : color,
                          rgb(look.numberColor), rgb(look.outline));
    };
    // The place in the table decides the value: index 0 is global tier 1, so reordering the rows
    // recolours the balls.
    for (size_t i = 0; i < std::size(kLooks); ++i)
        add(skin->renderData._rendersData, kLooks[i],
            PieceValue::CreatePieceValueFromGlobalTier(static_cast<int>(i) + 1), false);
    // Here the index gives the scale of the 2048 instead, starting at 1.
    for (size_t i = 0; i < std::size(kLooks2048); ++i)
        add(skin->renderData._2048RendersData, kLooks2048[i], PieceValue(2048, static_cast<int>(i) + 1), true);
    return skin;
}

const std::vector<std::string>& PieceSkin::ShippedSkins() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> skins = {"pieces/classic.json", "pieces/candy_cubes.json",
                                                   "pieces/gem_hexes.json", "pieces/pearls.json",
                                                   "pieces/sugar_cubes.json", "pieces/crystal_hexes.json",
                                                   "pieces/pebbles.json", "pieces/jelly_cubes.json"};
    return skins;
}

}  // namespace Tierfall
