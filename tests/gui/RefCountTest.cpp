/*
 * Checks how intrusive counting decides when an object dies. The count lives in the object and
 * CCountedRef raises and lowers it, so each test watches two things: GetRefCount on the object and
 * a local counter that the tracked destructor increments. Objects start at zero holders, and the
 * tests run from ordinary sharing to the limits of the count at 255 and 0.
 */
#include <vector>

#include <gtest/gtest.h>

#include "gui/CountedRef.h"
#include "gui/RefCountedObj.h"

namespace mw::test
{
namespace
{

using misc::CCountedRef;
using misc::CRefCountedObj;

// Counts its own destructions.
class CTracked : public CRefCountedObj
{
public:
    explicit CTracked(int& deaths) : m_Deaths(deaths) {}
    ~CTracked() override { ++m_Deaths; }

private:
    // Refers to the test's local counter, which must outlive the object.
    int& m_Deaths;
};

class CDerivedTracked : public CTracked
{
public:
    using CTracked::CTracked;
};

std::vector<CCountedRef<CTracked>> Holders(CTracked* object, int count)
{
    std::vector<CCountedRef<CTracked>> holders;
    // Reserving up front avoids regrowth, where copied holders would briefly raise the count and
    // could pin the object early.
    holders.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        holders.emplace_back(object);
    return holders;
}

TEST(RefCount, NewObjectHasNoHolderAndDiesWithItsLastOne)
{
    int deaths = 0;
    auto* object = new CTracked(deaths);
    EXPECT_EQ(object->GetRefCount(), 0);
    {
        CCountedRef<CTracked> first(object);
        EXPECT_EQ(object->GetRefCount(), 1);
        CCountedRef<CTracked> copy = first;
        CCountedRef<CRefCountedObj> base = copy;
        EXPECT_EQ(object->GetRefCount(), 3);
        // The move hands over the holder's share, so the count stays 3 and the source becomes
        // empty.
        CCountedRef<CTracked> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(object->GetRefCount(), 3);
        first.Reset();
        base = nullptr;
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefCount, AssigningTheHeldObjectAgainKeepsIt)
{
    int deaths = 0;
    CCountedRef<CTracked> ref(new CTracked(deaths));
    CCountedRef<CTracked>& alias = ref;
    // The count is 1 here, so releasing before counting the new holder would destroy the object
    // being assigned.
    ref = alias;
    ref.Reset(ref.Get());
    ref = std::move(alias);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->GetRefCount(), 1);
    EXPECT_EQ(deaths, 0);
}

TEST(RefCount, ReassignmentReleasesTheOldObjectAfterCountingTheNew)
{
    int deaths = 0;
    CCountedRef<CTracked> a(new CTracked(deaths));
    CCountedRef<CTracked> b(new CTracked(deaths));
    a = b;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    EXPECT_TRUE(a == b);
    // The object is a plain CTracked, so the cast to the derived type yields null.
    EXPECT_TRUE(b.DynamicCast<CDerivedTracked>() == nullptr);
}

TEST(RefCount, TheFullCountOf255HoldersStillFreesTheObject)
{
    int deaths = 0;
    auto* object = new CTracked(deaths);
    std::vector<CCountedRef<CTracked>> holders = Holders(object, 255);
    EXPECT_EQ(object->GetRefCount(), 255);
    EXPECT_FALSE(object->IsPinned());
    holders.clear();
    EXPECT_EQ(deaths, 1);
}

// The 256th holder would wrap the 8-bit count to 0 and free the object while
// 255 others still point at it; instead the object is pinned.
TEST(RefCount, The256thHolderPinsTheObjectInsteadOfWrapping)
{
    int deaths = 0;
    auto* object = new CTracked(deaths);
    {
        std::vector<CCountedRef<CTracked>> holders = Holders(object, 256);
        EXPECT_TRUE(object->IsPinned());
        EXPECT_EQ(object->GetRefCount(), 255);
        holders.pop_back();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(object->IsPinned());
    // Dropping the holders never frees a pinned object, so the test deletes it itself.
    delete object;
}

TEST(RefCount, AReleaseWithoutHolderIsIgnored)
{
    int deaths = 0;
    auto* object = new CTracked(deaths);
    object->Release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object->GetRefCount(), 0);
    // The ignored release left the count at 0, so one holder takes it to 1 and back, freeing the
    // object once.
    CCountedRef<CTracked> ref(object);
    ref.Reset();
    EXPECT_EQ(deaths, 1);
}

} // namespace
} // namespace mw::test
