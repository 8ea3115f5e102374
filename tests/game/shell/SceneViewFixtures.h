/*
 * Gives the scene views a host whose HUD, sound, music, tutorial and other members are small
 * subclasses nested in it. Each of those holds a reference back to the host, so calls that arrive
 * through different members end up in one vector in the order they were made, and a test can
 * compare whole sequences. Pure queries such as the busy state, an open notepad or a momentary
 * arrow are answered from the shared answers without leaving an entry. The shared event is handed
 * out by reference as well, so a test reads from it what the views filled in.
 */
#pragma once

// A game window stand-in for the scene views: every member call the views
// make is written to one log as "Member.Call(argument)", and the answers the
// views ask for (busy, arrows, notepad, hover) are plain fields a test sets.

#include <map>
#include <string>
#include <vector>

#include "game/brewing/ProgressSystem.h"
#include "game/hud/ActiveAreaHighlight.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/GameEvent.h"
#include "game/shell/SceneViewHost.h"
#include "game/story/DialogueManager.h"
#include "game/story/SceneEffectManager.h"
#include "game/story/SceneMusicManager.h"
#include "game/story/Tutorial.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace mw::test
{

// Turns a null scene into the text "null", so an empty view can be compared like any other instead
// of being dereferenced.
inline std::string SceneName(const qe::CScene* scene)
{
    return scene ? scene->GetId().c_str() : "null";
}

// The nested members keep a reference to the host they were built with, so the host has to stay in
// place: the members of a copy would go on writing to the first host's log.
class CRecordingHost : public game::CSceneViewHost
{
public:
    // What the stand-in members answer.
    struct Answers
    {
        bool Busy = false;
        bool NotepadOpen = false;
        bool DialogueShown = false;
        // Scene id -> what the arrow that leads there returns from PlayZoomInto.
        std::map<std::string, int> Zoom;
        // Scene ids whose arrows are momentary.
        std::vector<std::string> Momentary;
    };

    // Reads the field at every call, so a change a test makes takes effect with the next question.
    // Nothing is recorded, which keeps exact log comparisons independent of how often the views
    // ask.
    bool IsBusy() const override { return answers.Busy; }
    void OnSceneChanged() override { Record("Window.OnSceneChanged"); }
    void OnSceneClosed(qe::CScene& scene) override { Record("Window.OnSceneClosed", &scene); }
    game::CGameEvent& GetSharedEvent() override { return event; }
    game::CActiveAreaHighlight& GetActiveAreaHighlight() override { return m_Highlight; }
    game::CBackgroundSounds& GetBackgroundSounds() override { return m_Sounds; }
    game::CProgressSystem& GetProgressSystem() override { return m_Brewing; }
    // The minigames manager is a plain object rather than a recording subclass, so calls on it
    // leave no trace in the log.
    game::CMinigamesManager& GetMinigamesManager() override { return m_Minigames; }
    game::CSceneMusicManager& GetSceneMusicManager() override { return m_Music; }
    game::CDialogueManager& GetDialogueManager() override { return m_Dialogues; }
    game::CTutorial& GetTutorial() override { return m_Tutorial; }
    game::CSceneEffectManager& GetSceneEffectManager() override { return m_Effects; }
    game::CHud& GetHud() override { return m_Hud; }

    void Record(const std::string& call, const qe::CScene* scene = nullptr)
    {
        // Without a scene the call is logged bare, with no parentheses. A null scene therefore
        // never shows up as "(null)" here: beginning effects with one gives just "Effects.Begin
        // 1".
        log.push_back(scene ? call + "(" + SceneName(scene) + ")" : call);
    }
    // The log's entries that start with the prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix = "") const
    {
        std::vector<std::string> out;
        // An empty prefix matches every entry, so the default argument returns a copy of the whole
        // log. An entry shorter than the prefix compares unequal and is left out.
        for (const std::string& entry : log)
            if (entry.compare(0, prefix.size(), prefix) == 0)
                out.push_back(entry);
        return out;
    }

    Answers answers;
    game::CGameEvent event;
    // Grows until a test clears it; tests clear it after their setup so that a comparison covers
    // just the calls that follow.
    std::vector<std::string> log;

private:
    struct Highlight : game::CActiveAreaHighlight
    {
        CRecordingHost& host;
        explicit Highlight(CRecordingHost& h) : host(h) {}
        void OnMinisceneOpened(qe::CScene& s) override { host.Record("Highlight.OnMinisceneOpened", &s); }
        void OnMainSceneChanged(qe::CScene& s) override { host.Record("Highlight.OnMainSceneChanged", &s); }
        void OnSceneClosed() override { host.Record("Highlight.OnSceneClosed"); }
        void Resize(int w, int h, float) override
        {
            host.Record("Highlight.Resize " + std::to_string(w) + "x" + std::to_string(h));
        }
    };
    struct Sounds : game::CBackgroundSounds
    {
        CRecordingHost& host;
        explicit Sounds(CRecordingHost& h) : host(h) {}
        void SetScene(qe::CScene& s) override { host.Record("Sounds.SetScene", &s); }
        void SetMiniscene(qe::CScene& s) override { host.Record("Sounds.SetMiniscene", &s); }
    };
    struct Brewing : game::CProgressSystem
    {
        CRecordingHost& host;
        explicit Brewing(CRecordingHost& h) : host(h) {}
        void OnSceneClosed(qe::CScene& s) override { host.Record("Brewing.OnSceneClosed", &s); }
        void OnSceneOpened(qe::CScene& s) override { host.Record("Brewing.OnSceneOpened", &s); }
    };
    struct Music : game::CSceneMusicManager
    {
        CRecordingHost& host;
        explicit Music(CRecordingHost& h) : host(h) {}
        // The flag is dropped from the entry, so a test can't tell from the log which value was
        // passed.
        void OnSceneChanged(qe::CScene& s, bool) override { host.Record("Music.OnSceneChanged", &s); }
    };
    struct Dialogues : game::CDialogueManager
    {
        CRecordingHost& host;
        explicit Dialogues(CRecordingHost& h) : host(h) {}
        bool IsDialogueShown() const override { return host.answers.DialogueShown; }
    };
    struct Tutorial : game::CTutorial
    {
        CRecordingHost& host;
        explicit Tutorial(CRecordingHost& h) : host(h) {}
        bool OnGameEvent(const game::CGameEvent& e) override
        {
            // The id is turned into text during the call. The event object is shared and refilled
            // later, so an entry keeps the id the tutorial was shown at that moment.
            host.Record("Tutorial.OnGameEvent " + std::to_string(e.GetId()));
            return false;
        }
        void RecordGameEvent(const game::CGameEvent& e) override
        {
            host.Record("Tutorial.RecordGameEvent " + std::to_string(e.GetId()));
        }
    };
    struct Effects : game::CSceneEffectManager
    {
        CRecordingHost& host;
        explicit Effects(CRecordingHost& h) : host(h) {}
        bool BeginRender(graphics::CRenderer&, qe::CScene* s, bool clipToScene) override
        {
            // The clip flag goes before the scene as 1 or 0, for example "Effects.Begin 1(yard)".
            // That digit is what tells the two passes over one scene apart in the render test.
            host.Record("Effects.Begin " + std::to_string(int(clipToScene)), s);
            return false;
        }
        bool EndRender(graphics::CRenderer&, qe::CScene*) override
        {
            host.Record("Effects.End");
            return false;
        }
    };
    struct Arrows : game::CNavigationArrows
    {
        CRecordingHost& host;
        explicit Arrows(CRecordingHost& h) : host(h) {}
        int PlayZoomInto(qe::CScene& s) override
        {
            host.Record("Arrows.PlayZoomInto", &s);
            auto it = host.answers.Zoom.find(SceneName(&s));
            return it == host.answers.Zoom.end() ? -1 : it->second;
        }
        bool IsMomental(qe::CScene& s) const override
        {
            for (const std::string& id : host.answers.Momentary)
                if (id == SceneName(&s))
                    return true;
            return false;
        }
        // Takes the scene from the view at the time of the call, so the entry also shows that the
        // view already held its new scene when the arrows were told.
        void SetScene(qe::CSceneView& view) override { host.Record("Arrows.SetScene", view.GetScene()); }
    };
    struct Map : game::CMap
    {
        CRecordingHost& host;
        explicit Map(CRecordingHost& h) : host(h) {}
        void MarkSceneVisited(qe::CScene& s) override { host.Record("Map.MarkSceneVisited", &s); }
    };
    struct Notepad : game::CNotepad
    {
        CRecordingHost& host;
        explicit Notepad(CRecordingHost& h) : host(h) {}
        bool IsOpen() const override { return host.answers.NotepadOpen; }
        void ResetMotivationTimer() override { host.Record("Notepad.ResetMotivationTimer"); }
    };
    struct ItemInHand : game::CItemInHand
    {
        CRecordingHost& host;
        // The hover test expects this name as the event's extra name for kinds 2 and 3. It is a
        // member of the base class, so it is set in the body and not in the initializer list.
        explicit ItemInHand(CRecordingHost& h) : host(h) { m_ItemName.Assign("key"); }
        // Records the call and leaves the item name as it is, so later cases in the same test
        // still find "key" in the hand.
        void Drop() override { host.Record("Item.Drop"); }
    };
    struct HintButton : game::CHintButton
    {
        CRecordingHost& host;
        explicit HintButton(CRecordingHost& h) : host(h) {}
        void EndHintDisplay(bool) override { host.Record("Hint.EndHintDisplay"); }
    };
    struct Markers : game::CActiveAreaMarkers
    {
        CRecordingHost& host;
        explicit Markers(CRecordingHost& h) : host(h) {}
        void Rebuild() override { host.Record("Markers.Rebuild"); }
    };
    struct Frames : game::CFrameSet
    {
        CRecordingHost& host;
        explicit Frames(CRecordingHost& h) : host(h) {}
        void Layout(qe::CScene& s, int x, int y, int w, int h) override
        {
            // Builds entries such as "Frames.Layout 460,165 1000x700(niche)": position, then size,
            // then the scene.
            host.Record("Frames.Layout " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
                            "x" + std::to_string(h),
                        &s);
        }
    };
    struct Hud : game::CHud
    {
        Arrows arrows;
        Map map;
        Notepad notepad;
        ItemInHand item;
        HintButton hint;
        Markers markers;
        Frames frames;
        CRecordingHost& host;
        // Members are initialized in the order they are declared, and the host reference comes
        // last. The sub-members are therefore given the parameter, because the reference isn't
        // bound yet while they are built.
        explicit Hud(CRecordingHost& h)
            : arrows(h), map(h), notepad(h), item(h), hint(h), markers(h), frames(h), host(h)
        {
        }
        void RenderSceneOverlay(graphics::CRenderer&, qe::CSceneView& view) override
        {
            host.Record("Hud.RenderSceneOverlay", view.GetScene());
        }
        game::CMap& GetMap() override { return map; }
        game::CNotepad& GetNotepad() override { return notepad; }
        game::CNavigationArrows& GetNavigationArrows() override { return arrows; }
        game::CItemInHand& GetItemInHand() override { return item; }
        game::CHintButton& GetHintButton() override { return hint; }
        game::CActiveAreaMarkers& GetActiveAreaMarkers() override { return markers; }
        game::CFrameSet& GetFrameSet() override { return frames; }
    };

    // The recording members come after the answers, the event and the log, so those exist before a
    // member is built and outlive it on destruction.
    Highlight m_Highlight{*this};
    Sounds m_Sounds{*this};
    Brewing m_Brewing{*this};
    game::CMinigamesManager m_Minigames;
    Music m_Music{*this};
    Dialogues m_Dialogues{*this};
    Tutorial m_Tutorial{*this};
    Effects m_Effects{*this};
    Hud m_Hud{*this};
};

} // namespace mw::test
