#include "game/frame/ObjectPool.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// Items are the factory's call count: item n is the n-th container made.
class CountingPool : public Ostrel::ObjectPool<int> {
public:
    // The pool warms before this class's members exist, so the counter lives in the factory.
    explicit CountingPool(int size) : ObjectPool([made = std::make_shared<int>(0)] { return (*made)++; }, size) {}
    std::vector<int> released;

protected:
    void ItemReleased(const int& item) override { released.push_back(item); }
};

TEST(ObjectPoolTest, RoundRobinStartsAfterTheFirstContainerAndGrowsWhenAllAreOut) {
    CountingPool pool(3);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.GetItem(), 1);
    EXPECT_EQ(pool.GetItem(), 2);
    EXPECT_EQ(pool.GetItem(), 0);
    EXPECT_EQ(pool.GetItem(), 3);  // all out: a new container at the end
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.CountUsedItems(), 4);

    for (int item : {0, 1, 2, 3}) pool.ReleaseItem(item);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool.CountUsedItems(), 0);
    EXPECT_EQ(pool.released, (std::vector<int>{0, 1, 2, 3}));
    // Growing did not move the cursor: it still stands on container 0.
    EXPECT_EQ(pool.GetItem(), 1);
}

TEST(ObjectPoolTest, CursorSkipsItemsInUse) {
    CountingPool pool(4);
    EXPECT_EQ(pool.GetItem(), 1);
    EXPECT_EQ(pool.GetItem(), 2);
    pool.ReleaseItem(1);
    EXPECT_EQ(pool.GetItem(), 3);
    EXPECT_EQ(pool.GetItem(), 0);
    EXPECT_EQ(pool.GetItem(), 1);  // the one given back
    EXPECT_EQ(pool.GetItem(), 4);
}

TEST(ObjectPoolTest, TinyPoolsHandOutWhatTheyHave) {
    CountingPool one(1);
    EXPECT_EQ(one.GetItem(), 0);
    CountingPool none(0);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.GetItem(), 0);
    EXPECT_EQ(none.Count(), 1);
}

TEST(ObjectPoolTest, ReleasingAnItemNotHandedOutWarnsAndChangesNothing) {
    engine::LogCapture log;
    CountingPool pool(2);
    int item = pool.GetItem();
    pool.ReleaseItem(item);
    pool.ReleaseItem(item);  // twice
    pool.ReleaseItem(42);    // never made
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "This object pool does not contain the item provided: 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "This object pool does not contain the item provided: 42"));
    EXPECT_EQ(pool.released, (std::vector<int>{1}));
    EXPECT_EQ(pool.CountUsedItems(), 0);
}

}  // namespace
