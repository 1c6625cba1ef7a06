// Keyboard keys by the names the game prints ("W", "Alpha1", "Period", "LeftArrow").
#pragma once

#include <string_view>

namespace engine {

// One list feeds both the enum and the name table, so a key added here gets its code and its name
// together. Order matters: SdlInput::KeyFromSdl reaches letters, digits and F1 to F12 by their
// offset from A, Alpha0 and F1, so those runs must stay unbroken. None must stay first, because
// InputModule skips slot 0.
#define TIERFALL_KEY_CODES(KEY) \
    KEY(None) KEY(Backspace) KEY(Tab) KEY(Return) KEY(Escape) KEY(Space) KEY(Quote) KEY(Comma) KEY(Minus) \
    KEY(Period) KEY(Slash) KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) \
    KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(Semicolon) KEY(Equals) KEY(LeftBracket) KEY(Backslash) \
    KEY(RightBracket) KEY(BackQuote) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) \
    KEY(K) KEY(L) KEY(M) KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) \
    KEY(Z) KEY(Delete) KEY(UpArrow) KEY(DownArrow) KEY(RightArrow) KEY(LeftArrow) KEY(Insert) KEY(Home) \
    KEY(End) KEY(PageUp) KEY(PageDown) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) \
    KEY(F10) KEY(F11) KEY(F12) KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) \
    KEY(RightAlt) KEY(KeypadEnter)

// Values run from 0 without gaps, which makes Count the number of keys.
enum class KeyCode : int {
#define TIERFALL_KEY_ENUM(name) name,
    TIERFALL_KEY_CODES(TIERFALL_KEY_ENUM)
#undef TIERFALL_KEY_ENUM
    Count
};

std::string_view KeyCodeName(KeyCode key);
// KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
