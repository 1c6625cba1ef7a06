// Autoplay's visits to the shop (--autoplay-shop N): after every N-th finished board it opens the shop from free
// play, buys with coins in each category while they last (a few purchases a visit), claims every skin won (the
// cell puts it in use) and closes the shop.
#pragma once

namespace Tierfall {

class IncrementalGameplay;

class AutoplayShop {
public:
    static constexpr int MAX_PURCHASES_PER_VISIT = 3;

    void SetEveryBoards(int boards) { _everyBoards = boards; }
    void OnBoardFinished();
    // One frame: opens the shop when a visit is due, or works the open shop.
    void Update(IncrementalGameplay& gameplay);

    int Visits() const { return _visits; }
    int Purchases() const { return _purchases; }

private:
    int _everyBoards = 0;
    int _boards = 0;
    bool _due = false;
    bool _inShop = false;
    int _category = 0;
    int _purchasesThisVisit = 0;
    int _visits = 0;
    int _purchases = 0;
};

}  // namespace Tierfall
