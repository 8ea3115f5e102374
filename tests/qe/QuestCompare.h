/*
 * Walks two quests in step, scene by scene and object by object, and reports differences as
 * GoogleTest failures instead of returning a result. Scenes, objects and children are paired by
 * index, so the same content in another order counts as different. Groups recurse, and a path of
 * ids grows on the way down to tell where a mismatch lies. Counts and kinds are fatal checks
 * because the indexing and casts after them rely on them; plain values are non-fatal, so one run
 * can show several differences.
 */
#pragma once

// Compares two built worlds record by record: every scene field and every
// object's fields, children included.

#include <string>

#include <gtest/gtest.h>

#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/VideoObject.h"

namespace mw::test
{

// Copies the characters up to the first zero into a string of its own, so the result does not
// depend on the id's lifetime.
inline std::string IdText(const core::CFixedString& id)
{
    return static_cast<const char*>(id.RawChars());
}

// A fatal failure returns from this call only: the caller goes on with the next sibling, so one
// bad object does not hide the others.
inline void ExpectSameObject(const qe::CSceneObject& a, const qe::CSceneObject& b, const std::string& where)
{
    // Child "c" of group "g" in scene "s" is reported as "s/g/c". The ids come from the first
    // object, even where the second one's differs.
    const std::string at = where + "/" + IdText(a.GetId());
    // Must stay fatal and ahead of the switch, which casts both objects by the kind of the first.
    ASSERT_EQ(a.GetKind(), b.GetKind()) << at;
    EXPECT_TRUE(a.GetId().Equals(1, b.GetId())) << at;
    EXPECT_TRUE(a.GetCtype().Equals(1, b.GetCtype())) << at;
    EXPECT_EQ(a.GetGuid(), b.GetGuid()) << at;
    EXPECT_STREQ(a.GetHint(), b.GetHint()) << at;
    EXPECT_EQ(a.GetStateFlags(), b.GetStateFlags()) << at;
    EXPECT_EQ(a.GetDepth(), b.GetDepth()) << at;
    EXPECT_EQ(a.GetPosition(), b.GetPosition()) << at;
    EXPECT_EQ(a.GetSize(), b.GetSize()) << at;
    EXPECT_EQ(a.GetAngle(), b.GetAngle()) << at;
    switch (a.GetKind())
    {
    case qe::KindArea:
    {
        const auto& x = static_cast<const qe::CAreaObject&>(a);
        const auto& y = static_cast<const qe::CAreaObject&>(b);
        // With 4 points against 3, going on would ask the second area for point 3, which it lacks.
        ASSERT_EQ(x.GetPointCount(), y.GetPointCount()) << at;
        for (uint32_t i = 0; i < x.GetPointCount(); ++i)
            EXPECT_EQ(x.GetPoint(i), y.GetPoint(i)) << at << " point " << i;
        break;
    }
    case qe::KindImage:
    {
        const auto& x = static_cast<const qe::CImageObject&>(a);
        const auto& y = static_cast<const qe::CImageObject&>(b);
        EXPECT_EQ(x.GetColor(), y.GetColor()) << at;
        EXPECT_EQ(x.GetFlipFlags(), y.GetFlipFlags()) << at;
        // Two images that both lack a surface compare equal, so this does not prove that the
        // surface was found.
        EXPECT_EQ(x.GetSurface(), y.GetSurface()) << at;
        break;
    }
    case qe::KindClip:
    {
        auto& x = const_cast<qe::CClipObject&>(static_cast<const qe::CClipObject&>(a));
        auto& y = const_cast<qe::CClipObject&>(static_cast<const qe::CClipObject&>(b));
        EXPECT_EQ(x.IsPlaying(), y.IsPlaying()) << at;
        EXPECT_EQ(x.UsesAlpha(), y.UsesAlpha()) << at;
        EXPECT_EQ(x.GetColor(), y.GetColor()) << at;
        EXPECT_EQ(x.GetClip().GetFlipFlags(), y.GetClip().GetFlipFlags()) << at;
        EXPECT_TRUE(x.GetClip().GetTemplateName().Equals(y.GetClip().GetTemplateName())) << at;
        break;
    }
    case qe::KindVideo:
    {
        const auto& x = static_cast<const qe::CVideoObject&>(a);
        const auto& y = static_cast<const qe::CVideoObject&>(b);
        EXPECT_EQ(x.GetVideoFlags(), y.GetVideoFlags()) << at;
        EXPECT_EQ(x.IsLooping(), y.IsLooping()) << at;
        EXPECT_EQ(x.GetColor(), y.GetColor()) << at;
        break;
    }
    case qe::KindGroup:
    {
        const auto& x = static_cast<const qe::CGroupObject&>(a).GetChildren();
        const auto& y = static_cast<const qe::CGroupObject&>(b).GetChildren();
        ASSERT_EQ(x.size(), y.size()) << at;
        for (size_t i = 0; i < x.size(); ++i)
            ExpectSameObject(*x[i], *y[i], at);
        break;
    }
    // Other kinds are compared by the common fields above alone; a new kind with data of its own
    // needs a case here.
    default: break;
    }
}

inline void ExpectSameQuest(const qe::CQuest& a, const qe::CQuest& b)
{
    EXPECT_TRUE(a.GetId().Equals(b.GetId()));
    EXPECT_EQ(a.GetStateSize(), b.GetStateSize());
    ASSERT_EQ(a.GetSceneCount(), b.GetSceneCount());
    for (size_t s = 0; s < a.GetSceneCount(); ++s)
    {
        const qe::CScene& x = *a.GetScene(s);
        const qe::CScene& y = *b.GetScene(s);
        const std::string at = IdText(x.GetId());
        EXPECT_TRUE(x.GetId().Equals(y.GetId())) << at;
        EXPECT_EQ(x.GetGuid(), y.GetGuid()) << at;
        EXPECT_EQ(x.GetFlags(), y.GetFlags()) << at;
        EXPECT_EQ(x.GetWidth(), y.GetWidth()) << at;
        EXPECT_EQ(x.GetHeight(), y.GetHeight()) << at;
        EXPECT_EQ(x.GetWorkArea().x, y.GetWorkArea().x) << at;
        EXPECT_EQ(x.GetWorkArea().y, y.GetWorkArea().y) << at;
        EXPECT_EQ(x.GetWorkArea().width, y.GetWorkArea().width) << at;
        EXPECT_EQ(x.GetWorkArea().height, y.GetWorkArea().height) << at;
        ASSERT_EQ(x.GetObjectCount(), y.GetObjectCount()) << at;
        for (size_t i = 0; i < x.GetObjectCount(); ++i)
            ExpectSameObject(*x.GetObjects()[i], *y.GetObjects()[i], at);
    }
}

} // namespace mw::test
