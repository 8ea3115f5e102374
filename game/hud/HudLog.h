#pragma once

// Lines of the game's log that tell where the HUD's pieces lie and what they
// show, so that the game can be driven from outside by what it logs.

namespace game
{

struct CScreenPlacement;

// A line on the game's channel, written out at once.
void LogHudLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "<what> left top width height" in screen pixels, written out at once.
void LogHudBox(const char* what, const CScreenPlacement& box);

} // namespace game
