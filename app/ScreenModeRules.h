#pragma once

#include <vector>

#include "graphics/RenderContext.h"

namespace mw::core
{

// A full-screen size and colour flag, as asked for and as chosen.
struct CScreenMode
{
    int width = 0;
    int height = 0;
    bool is32BitColor = true;
};

// The display mode a full-screen request gets: the first mode of the size
// (either orientation counts) with the asked colour flag, else the first of
// the size with the other flag, else the last mode of the list. An empty
// list keeps the request as it is.
CScreenMode ChooseFullScreenMode(const std::vector<graphics::DisplayMode>& modes, const CScreenMode& wanted);

// What fitting a windowed client size to the work area needs to know.
struct CWindowFit
{
    // The client size asked for and the outer size of a window around it.
    int clientWidth = 0;
    int clientHeight = 0;
    int outerWidth = 0;
    int outerHeight = 0;
    // Logical pixels per inch of the screen / 96.
    double scaleX = 1.0;
    double scaleY = 1.0;
    int workWidth = 0;
    int workHeight = 0;
    // The virtual screen, whose proportions a shrunk window keeps.
    int sourceWidth = 0;
    int sourceHeight = 0;
};

// The client size for SetMode: both sizes scaled to the screen's logical
// resolution; when the outer window would not fit the work area the client
// area shrinks by what does not fit plus a margin of
// CApplication::kWorkAreaMargin logical pixels and then takes the virtual
// screen's proportions. Never smaller than 1 x 1.
void FitClientSize(const CWindowFit& fit, int& width, int& height);

} // namespace mw::core
