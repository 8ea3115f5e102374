#pragma once

// Plays a movie read by CSwfMovie: its timeline advances on time at the
// movie's frame rate while playing, each shown frame changes the display
// list and runs the frame's simple actions (play, stop, go to a frame or
// label, set and get variables, commands to the host), and the current
// picture is drawn into 32-bit pixels. A movie stops by itself after its
// last frame has been shown for one frame time. Actions never reach outside
// the player: a URL other than a host command is skipped and logged.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/flash/SwfMovie.h"

namespace mw::platform::flash
{

class CSwfPlayer
{
public:
    // Reads the movie; the previous one is dropped either way. The loaded
    // movie is stopped with no frame shown until Play or GotoFrame.
    bool Load(const char* path);
    bool LoadMemory(const uint8_t* data, size_t size);
    bool IsLoaded() const { return m_Loaded; }

    // Playing starts at the current frame (frame 0 when none is shown yet).
    void Play();
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    // Shows the frame (0-based, clamped to the timeline) and runs its actions;
    // playing or not stays as it is.
    void GotoFrame(int frame);
    // -1 before a frame was shown.
    int GetCurrentFrame() const { return m_Frame; }
    int GetTotalFrames() const { return int(m_Movie.frames.size()); }
    // Milliseconds of time passed: frames advance while playing.
    void Advance(uint32_t milliseconds);

    // Variables of the movie's main timeline by name ("_root." and "/:"
    // prefixes name the same); unset ones are empty.
    std::string GetVariable(const std::string& name) const;
    void SetVariable(const std::string& name, const std::string& value);

    // Called for each "FSCommand:" the movie sends: command and argument.
    std::function<void(const std::string& command, const std::string& arguments)> onCommand;

    // Draws the stage stretched over width x height pixels of 32-bit words
    // 0xAARRGGBB (bytes B, G, R, A), rows pitch bytes apart: the background
    // colour, then the display list from the lowest depth.
    void Render(uint8_t* pixels, int width, int height, int pitch) const;

    const CSwfMovie& GetMovie() const { return m_Movie; }

    // Test hook: true draws every pixel through the general forms (colour
    // transform and blend in doubles, bitmap coordinates through floor and
    // a double modulo), which the fast forms must match bit for bit.
    void UseGeneralPixels(bool general) { m_GeneralPixels = general; }

private:
    struct DisplayObject
    {
        uint16_t characterId = 0;
        SwfMatrix matrix;
        SwfColorTransform colorTransform;
    };

    void Reset();
    void ApplyControls(int frame);
    void ShowFrame(int frame);
    // Runs one action block; a frame change it asks for is left in
    // m_PendingFrame.
    void RunActions(const std::vector<uint8_t>& actions);
    void DrawShape(const SwfShape& shape, const DisplayObject& object, const SwfMatrix& stage, uint8_t* pixels,
                   int width, int height, int pitch) const;
    static std::string VariableKey(const std::string& name);

    CSwfMovie m_Movie;
    bool m_Loaded = false;
    bool m_Playing = false;
    int m_Frame = -1;
    // Milliseconds towards the next frame.
    double m_Pending = 0;
    // A frame change asked for by the running actions (-1: none).
    int m_PendingFrame = -1;
    std::map<uint16_t, DisplayObject> m_DisplayList;
    std::map<std::string, std::string> m_Variables;
    // Action codes already reported as skipped.
    std::map<unsigned, bool> m_SkippedActions;
    bool m_GeneralPixels = false;
};

} // namespace mw::platform::flash
