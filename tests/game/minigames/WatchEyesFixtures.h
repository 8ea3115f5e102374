#pragma once

// A scene clip for the watching eyes without the demo's data: the clip
// "test_eyes" of three pupils "p1".."p3" and a text "t1" in units of the
// scene, and the scene objects that place it over the scene's first 1000 x
// 1000 units as "owl", beside an image "plain" that is no clip.

namespace game::test
{

// The document "properties/clips.xml" to load the clip library from.
inline constexpr const char* kWatchEyesClips = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip id="test_eyes" x="0" y="0" w="1000" h="1000">
  <image id="p1" i_id="none" vis="true" p="100 100" py="-5 -5 5 -5 5 5 -5 5"/>
  <image id="p2" i_id="none" vis="true" p="300 100" py="-5 -5 5 -5 5 5 -5 5"/>
  <text id="t1" ft="none" tx="x" vis="true" p="700 100" py="-5 -5 5 -5 5 5 -5 5"/>
  <image id="p3" i_id="none" vis="true" p="500 100" py="-5 -5 5 -5 5 5 -5 5"/>
</Clip>)";

// Scene objects of the quest XML.
inline constexpr const char* kWatchEyesObjects =
    R"(<clip id="owl" guid="Cowl" clip_id="test_eyes" color="#255 255 255 255" offset="500 500" size="1000 1000"/>)"
    R"(<image id="plain" guid="Iplain" color="#255 255 255 255" offset="50 50" size="10 10"/>)";

} // namespace game::test
