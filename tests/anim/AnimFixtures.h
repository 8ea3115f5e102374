#pragma once

// Clip-object fixtures: frame time driven by hand for every clip object,
// object templates written in memory in the clip library's record layout,
// and clip XML descriptions compiled by the process-wide clip library.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "anim/ClipLibrary.h"
#include "anim/ClipObject.h"
#include "anim/ClipTemplate.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "tests/support/TempDir.h"

namespace mw::test
{

// A time manager whose wall time moves only when told, installed as the
// clip objects' time manager for the fixture's lifetime.
class CManualClipTime
{
public:
    CManualClipTime()
    {
        misc::anim::SetClipTimeManager(&m_Manager);
        // The first update only takes the manager's start-up offset in.
        m_Manager.Update();
    }
    ~CManualClipTime() { misc::anim::SetClipTimeManager(nullptr); }
    CManualClipTime(const CManualClipTime&) = delete;
    CManualClipTime& operator=(const CManualClipTime&) = delete;

    // One frame of ms milliseconds.
    void Advance(double ms)
    {
        m_Now += ms;
        m_Manager.Update();
    }
    core::CTimeManager& Manager() { return m_Manager; }

private:
    double m_Now = 1000.0;
    core::CTimeManager m_Manager{[this] { return m_Now; }};
};

// Fills a stored fixed string of capacity 88 (true hash included).
inline void SetName(misc::anim::TemplateName& name, const char* text)
{
    core::CFixedString* s = core::CFixedString::CreateAt(name.Bytes, 1, 88);
    s->Assign(1, text);
    s->UpdateHash(1);
}

// A keypoint at time ms at (x, y) with a 10 x 10 quad around the position, white.
inline misc::anim::Keypoint Key(int32_t ms, float x, float y = 0.0f, bool interpolate = true)
{
    misc::anim::Keypoint k{};
    k.Time = ms;
    k.X = x;
    k.Y = y;
    k.Quad[0] = {-5, -5};
    k.Quad[1] = {5, -5};
    k.Quad[2] = {5, 5};
    k.Quad[3] = {-5, 5};
    k.Color = graphics::kColorWhite;
    k.Interpolate = interpolate ? 1 : 0;
    return k;
}

// One object template in the library's layout, in 4-byte aligned storage:
// header, the kind data of its type, then keypoints, sound points and names.
class CObjectTemplateWriter
{
public:
    struct Event
    {
        int32_t Time;
        std::string Name;
    };

    explicit CObjectTemplateWriter(uint32_t type = misc::anim::ObjectImage, const char* name = "object")
        : m_Type(type), m_Name(name)
    {
    }

    CObjectTemplateWriter& Keypoints(std::vector<misc::anim::Keypoint> keypoints)
    {
        m_Keypoints = std::move(keypoints);
        return *this;
    }
    CObjectTemplateWriter& Sounds(std::vector<Event> sounds)
    {
        m_Sounds = std::move(sounds);
        return *this;
    }
    CObjectTemplateWriter& Names(std::vector<Event> names)
    {
        m_Names = std::move(names);
        return *this;
    }
    CObjectTemplateWriter& Repeat(uint32_t repeat, uint32_t direction = misc::anim::DirectionForward)
    {
        m_Repeat = repeat;
        m_Direction = direction;
        return *this;
    }
    CObjectTemplateWriter& Path(const char* pathName, bool follows)
    {
        m_PathName = pathName;
        m_Follows = follows;
        return *this;
    }
    // Text kind data: text flags, bounds (x, y, width, height) and the text.
    CObjectTemplateWriter& Text(uint32_t flags, const float (&bounds)[4], const char* text)
    {
        m_TextFlags = flags;
        for (int i = 0; i < 4; ++i)
            m_TextBounds[i] = bounds[i];
        m_Text = text;
        return *this;
    }
    // The template's position and quad (a 10 x 10 square around it by default).
    CObjectTemplateWriter& Placement(core::CPointF position, const core::CPointF (&quad)[4])
    {
        m_Position = position;
        for (int i = 0; i < 4; ++i)
            m_Quad[i] = quad[i];
        return *this;
    }
    CObjectTemplateWriter& PathPoints(std::vector<misc::anim::PathPoint> points, bool closed)
    {
        m_Points = std::move(points);
        m_Closed = closed;
        return *this;
    }

    // Builds the record; the reference stays valid until the next Build.
    const misc::anim::ObjectTemplate& Build()
    {
        using namespace misc::anim;
        const size_t kind = ObjectTemplate::KindDataBytes(m_Type) + m_Points.size() * sizeof(PathPoint);
        const size_t size = sizeof(ObjectTemplate) + kind + m_Keypoints.size() * sizeof(Keypoint) +
                            (m_Sounds.size() + m_Names.size()) * sizeof(SoundPoint);
        m_Storage.assign((size + 3) / 4 + 1, 0);
        auto* t = reinterpret_cast<ObjectTemplate*>(m_Storage.data());
        t->Size = uint32_t(size);
        t->Type = m_Type;
        SetName(t->Name, m_Name.c_str());
        SetName(t->PathName, m_PathName.c_str());
        t->X = m_Position.x;
        t->Y = m_Position.y;
        for (int i = 0; i < 4; ++i)
            t->Quad[i] = m_Quad[i];
        t->Color = graphics::kColorWhite;
        t->Repeat = m_Repeat;
        t->Direction = m_Direction;
        t->FollowsPath = m_Follows ? 1 : 0;
        t->Visible = 1;
        t->KeypointCount = uint8_t(m_Keypoints.size());
        t->SoundPointCount = uint8_t(m_Sounds.size());
        t->KeypointNameCount = uint8_t(m_Names.size());
        uint8_t* kindData = t->KindData();
        if (m_Type == ObjectPath)
        {
            auto* path = reinterpret_cast<PathKindData*>(kindData);
            path->Closed = m_Closed ? 1 : 0;
            path->PointCount = uint8_t(m_Points.size());
            if (!m_Points.empty())
                std::memcpy(kindData + sizeof(PathKindData), m_Points.data(), m_Points.size() * sizeof(PathPoint));
        }
        else if (m_Type == ObjectImage || m_Type == ObjectClip)
            SetName(*reinterpret_cast<TemplateName*>(kindData), "");
        else if (m_Type == ObjectText)
        {
            auto* text = reinterpret_cast<TextKindData*>(kindData);
            SetName(text->Font, "");
            SetName(text->Background, "");
            text->TextFlags = m_TextFlags;
            for (int i = 0; i < 4; ++i)
                text->Bounds[i] = m_TextBounds[i];
            text->BackgroundColor = graphics::kColorWhite;
            core::CFixedString* chars = core::CFixedString::CreateAt(text->TextBytes, 1, kTemplateTextCapacity);
            chars->Assign(1, m_Text.c_str());
            chars->UpdateHash(1);
        }
        if (!m_Keypoints.empty())
            std::memcpy(const_cast<Keypoint*>(t->Keypoints()), m_Keypoints.data(),
                        m_Keypoints.size() * sizeof(Keypoint));
        auto* sounds = const_cast<SoundPoint*>(t->SoundPoints());
        for (size_t i = 0; i < m_Sounds.size(); ++i)
        {
            sounds[i].Time = m_Sounds[i].Time;
            SetName(sounds[i].Name, m_Sounds[i].Name.c_str());
        }
        auto* names = const_cast<KeypointName*>(t->KeypointNames());
        for (size_t i = 0; i < m_Names.size(); ++i)
        {
            names[i].Time = m_Names[i].Time;
            SetName(names[i].Name, m_Names[i].Name.c_str());
        }
        return *t;
    }

private:
    uint32_t m_Type;
    std::string m_Name;
    std::string m_PathName;
    bool m_Follows = false;
    uint32_t m_Repeat = misc::anim::RepeatOnce;
    uint32_t m_Direction = misc::anim::DirectionForward;
    std::vector<misc::anim::Keypoint> m_Keypoints;
    std::vector<Event> m_Sounds;
    std::vector<Event> m_Names;
    uint32_t m_TextFlags = 0;
    float m_TextBounds[4] = {};
    std::string m_Text;
    core::CPointF m_Position;
    core::CPointF m_Quad[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    std::vector<misc::anim::PathPoint> m_Points;
    bool m_Closed = false;
    std::vector<uint32_t> m_Storage;
};

// A temporary folder made the current one, with its own log, from which the
// process-wide clip library compiles "properties/clips.xml".
class CClipLibraryFolder
{
public:
    CClipLibraryFolder()
    {
        EXPECT_NE(getcwd(m_Previous, sizeof(m_Previous)), nullptr);
        EXPECT_EQ(chdir(m_Dir.Path().c_str()), 0);
        core::CLog::GetInstance().Open(m_Dir.Path().u16string() + u"/log.mwlog");
    }
    ~CClipLibraryFolder()
    {
        misc::anim::CClipLibrary::GetInstance().Clear();
        EXPECT_EQ(chdir(m_Previous), 0);
    }
    CClipLibraryFolder(const CClipLibraryFolder&) = delete;
    CClipLibraryFolder& operator=(const CClipLibraryFolder&) = delete;

    // Compiles the clips of the XML text into the library.
    bool LoadClips(const std::string& xml)
    {
        m_Dir.Write("properties/clips.xml", "<?xml version=\"1.0\"?>\n<clips>\n" + xml + "</clips>\n");
        return misc::anim::CClipLibrary::GetInstance().Load();
    }

    std::string Log()
    {
        core::CLog::GetInstance().Flush();
        return ReadFileBytes(m_Dir.Path() / "log.mwlog");
    }

    CTempDir& Dir() { return m_Dir; }

private:
    CTempDir m_Dir;
    char m_Previous[4096] = {};
};

} // namespace mw::test
