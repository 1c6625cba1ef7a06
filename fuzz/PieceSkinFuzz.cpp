// A ball skin, assets/pieces/*.json: whatever the file says, a usable skin comes back.
#include <cmath>

#include "engine/render/Mesh.h"
#include "fuzz/FuzzSupport.h"
#include "game/board/render/PieceSkin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The name is fixed, so each input overwrites the one before it.
    const std::string relative = "pieces/fuzzed.json";
    fuzz::Scratch::Get().WriteAsset(relative, fuzz::AsText(data, size));
    std::shared_ptr<Tierfall::PieceSkin> skin = Tierfall::PieceSkin::Load(relative);
    // This has to come first: Fail never returns, so the lines below can dereference skin.
    FUZZ_CHECK(skin != nullptr, "no skin came back");
    FUZZ_CHECK(skin->mesh && !skin->mesh->Vertices().empty(), "the skin has no mesh");
    FUZZ_CHECK(!skin->tiers.empty(), "the skin has no tiers");
    // A NaN scale fails the comparison with zero, while infinity passes it and is caught by
    // isfinite.
    for (const Tierfall::PieceSkinTier& tier : skin->tiers)
        FUZZ_CHECK(tier.scale > 0.0f && std::isfinite(tier.scale), "a tier's scale is not a positive number");
    FUZZ_CHECK(!skin->renderData._rendersData.empty(), "the skin has no looks");
    // Both ends are allowed, so 0 and 1 pass, and NaN fails.
    FUZZ_CHECK(skin->glossiness >= 0.0f && skin->glossiness <= 1.0f, "glossiness is out of range");
    FUZZ_CHECK(skin->rim >= 0.0f && skin->rim <= 2.0f, "rim is out of range");
    return 0;
}
