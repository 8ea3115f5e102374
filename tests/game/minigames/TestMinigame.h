#pragma once

// A minigame of the tests' own: one square "button" of 100x100 virtual-screen
// units at (100, 100). A click on it counts a move, plays the sound
// "mg_click" and wins after the number of moves in the block key "moves"
// (3 when absent); its state is the move count. Every call the manager makes
// is logged in order, and the live objects are listed.

#include <algorithm>
#include <string>
#include <vector>

#include "core/DecimalText.h"
#include "game/minigames/Minigame.h"
#include "qe/StateBuffer.h"

namespace game::test
{

class CTestMinigame : public CMinigame
{
public:
    CTestMinigame() { Live().push_back(this); }
    ~CTestMinigame() override { std::erase(Live(), this); }

    static std::vector<CTestMinigame*>& Live()
    {
        static std::vector<CTestMinigame*> live;
        return live;
    }

    void Skip() override
    {
        Log("skip");
        Complete();
    }
    void Attach(qe::CSceneView& view) override
    {
        Log("attach");
        m_View = &view;
    }
    void Detach() override
    {
        Log("detach");
        m_View = nullptr;
    }
    void Update(int32_t) override
    {
        StartMusic(m_View != nullptr);
        ++Updates;
        // A win found in the update, as the puzzles that animate their last move.
        if (WinInUpdate && Moves >= m_ToWin)
            Complete();
    }
    void Render(mw::graphics::CRenderer&) override { Log("render"); }
    bool OnMouseClick(mw::core::CPointF point) override
    {
        Log("click");
        if (!m_View || !TakesClicks || !Inside(point))
            return false;
        ++Moves;
        LastSound = PlaySound(mw::core::CFixedString88("mg_click"));
        if (!WinInUpdate && Moves >= m_ToWin)
            Complete();
        return true;
    }
    bool OnMouseMove(mw::core::CPointF point) override
    {
        Log("move");
        return m_View && Inside(point);
    }
    void Resize(int32_t width, int32_t height, float scale) override
    {
        Log("resize");
        Width = width;
        Height = height;
        Scale = scale;
    }
    void SaveState(qe::CStateWriter& writer) override
    {
        for (int i = 0; i < StateInts; ++i)
            writer.WriteInt(Moves);
    }
    bool LoadState(qe::CStateReader& reader) override
    {
        Moves = reader.ReadInt();
        return Moves >= 0 && Moves <= m_ToWin;
    }

    // The calls logged by every test minigame, "name:call" in order.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }

    using CMinigame::GetBlockValue;
    using CMinigame::GetHintObjectIfAvailable;

    int Moves = 0;
    int Updates = 0;
    int Width = 0;
    int Height = 0;
    float Scale = 0.0f;
    bool TakesClicks = true;
    bool WinInUpdate = false;
    bool Loaded = false;
    int LastSound = 0;
    // How many times SaveState writes the move count.
    int StateInts = 1;

protected:
    void LoadSettings() override
    {
        Log("settings");
        Loaded = true;
        const char* moves = GetBlockValue("moves");
        m_ToWin = *moves ? mw::core::ReadLeadingInt32(moves) : 3;
    }

private:
    static bool Inside(mw::core::CPointF p) { return p.x >= 100 && p.x < 200 && p.y >= 100 && p.y < 200; }
    void Log(const char* call)
    {
        const std::string name = GetName().Length() ? GetName().c_str() : "?";
        Calls().push_back(name + ":" + call);
    }

    qe::CSceneView* m_View = nullptr;
    int m_ToWin = 3;
};

} // namespace game::test
