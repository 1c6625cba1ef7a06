// The skins file: the queries the shop makes right after loading must answer from the loaded lists.
#include "fuzz/PersistedFileFuzz.h"
#include "game/data/ShopSkinsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::ShopSkinsData>(data, size, [](Tierfall::ShopSkinsData& skins) {
        const size_t owned = skins.PiecesSkinData().size() + skins.BackgroundsSkinData().size();
        FUZZ_CHECK(skins.AllSkins().size() == owned, "the list of all skins lost entries");
        FUZZ_CHECK(skins.CurrentBallSkin().has_value() == !skins.PiecesSkinData().empty(),
                   "the current ball skin does not match the owned ones");
        (void)skins.UsedSkins();
    });
    return 0;
}
