#include "core/InternName.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/ArenaAlloc.h"

namespace
{

using mw::core::ArenaAlloc;
using mw::core::ArenaBlock;
using mw::core::ArenaFreeAll;
using mw::core::CFixedString;
using mw::core::CFixedString88;
using mw::core::CFixedStringN;
using mw::core::InternName;

TEST(InternName, EqualNamesBuiltSeparatelyShareOneCopy)
{
    CFixedString88 a("intern_shared");
    CFixedStringN<16> b;
    b.Assign("intern_");
    b.AppendText("shared");
    const CFixedString* pa = InternName(a);
    const CFixedString* pb = InternName(b);
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa, pb);
    EXPECT_NE(static_cast<const void*>(pa), static_cast<const void*>(&a));
    EXPECT_EQ(pa->Capacity(), a.Length() + 1);
    EXPECT_EQ(std::memcmp(pa->RawChars(), "intern_shared", 14), 0);

    CFixedString88 other("intern_other");
    EXPECT_NE(InternName(other), pa);
    // The pool copy is the pointer's target; the source may change freely.
    a.Assign("changed");
    EXPECT_EQ(pa->CompareText(1, "intern_shared"), 0);
}

TEST(InternName, EmptyNameGetsCapacityTwo)
{
    CFixedString88 empty;
    const CFixedString* p = InternName(empty);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Length(), 0);
    EXPECT_EQ(p->Capacity(), 2);
    EXPECT_EQ(p, InternName(CFixedStringN<4>()));
}

TEST(InternName, CopyCarriesTheTrueHashNotTheSourcesCachedOne)
{
    // A raw copy from a file with a hash that belongs to another text.
    CFixedString88 source("intern_stale_hash");
    CFixedString88 donor("something else");
    const uint16_t wrong = donor.UpdateHash();
    std::memcpy(reinterpret_cast<uint8_t*>(&source) + 4, &wrong, 2);
    ASSERT_EQ(source.CachedHash(), wrong);

    const CFixedString* p = InternName(source);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CachedHash(), CFixedString::CalcHash("intern_stale_hash", 17));
    EXPECT_TRUE(p->Equals(1, CFixedString88("intern_stale_hash")));
}

TEST(InternName, ManyNamesStayValidAcrossArenaBlocks)
{
    // Enough names to fill several 64 KiB blocks; odd lengths keep copies aligned.
    const size_t before = mw::core::InternedNameCount();
    std::vector<const CFixedString*> names;
    for (int i = 0; i < 5000; ++i)
    {
        std::string text = "intern_many_" + std::to_string(i) + std::string(size_t(i % 7), 'x');
        names.push_back(InternName(CFixedString88(text.c_str())));
        ASSERT_NE(names.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(names.back()) % 2, 0u);
    }
    EXPECT_EQ(mw::core::InternedNameCount(), before + 5000);
    for (int i = 0; i < 5000; i += 499)
    {
        std::string text = "intern_many_" + std::to_string(i) + std::string(size_t(i % 7), 'x');
        EXPECT_EQ(InternName(CFixedString88(text.c_str())), names[size_t(i)]);
        EXPECT_EQ(names[size_t(i)]->CompareText(1, text.c_str()), 0);
    }
}

TEST(ArenaAlloc, HandsOutConsecutiveBytesFirstFitAndRefusesOversize)
{
    ArenaBlock* head = nullptr;
    const uint32_t blockSize = 64; // room 56
    EXPECT_EQ(ArenaAlloc(head, blockSize, 57), nullptr);
    EXPECT_EQ(head, nullptr); // a refused request allocates nothing

    uint8_t* a = static_cast<uint8_t*>(ArenaAlloc(head, blockSize, 40));
    uint8_t* b = static_cast<uint8_t*>(ArenaAlloc(head, blockSize, 16));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 40);
    EXPECT_EQ(head->freeBytes, 0u);
    EXPECT_EQ(head->next, nullptr);

    // A whole block's room takes a new block.
    uint8_t* c = static_cast<uint8_t*>(ArenaAlloc(head, blockSize, 56));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->freeBytes, 0u);
    // A request that fits no block appends a third; a later small one still
    // goes to the first block with room.
    uint8_t* d = static_cast<uint8_t*>(ArenaAlloc(head, blockSize, 30));
    ASSERT_NE(head->next->next, nullptr);
    uint8_t* e = static_cast<uint8_t*>(ArenaAlloc(head, blockSize, 20));
    EXPECT_EQ(e, d + 30);
    std::memset(a, 1, 56);
    std::memset(c, 2, 56);
    std::memset(d, 3, 50);

    ArenaFreeAll(head);
    EXPECT_EQ(head, nullptr);
    ArenaFreeAll(head); // an empty arena is fine
}

} // namespace
