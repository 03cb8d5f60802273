// The files of the comic's interactive page, as the data generator writes
// them (data/img/comics/comics.xml, data/world/box.xml and the three corner
// files). Kept in one header so the generator and the tests use the same
// bytes. Header-only, no dependencies.
#pragma once

namespace velmora::comics_scene {

// The box body every creature of the scene is made of (the game's "box").
inline constexpr const char* kBoxXml = R"xml(<group name="box" collisions="true" selfcollision="false">
  <particle name="particle" x="352" y="152" friction="0.5" radius="16"/>
  <particle name="particle(2)" x="416" y="152" friction="0.5" radius="16"/>
  <particle name="particle(3)" x="352" y="216" friction="0.5" radius="16"/>
  <particle name="align" x="416" y="216" mass="0.8" friction="0.5" radius="16"/>
  <particle name="center" x="384" y="184" friction="0.5" radius="48"/>
  <constraint particle1="particle" particle2="particle(2)"/>
  <constraint particle1="particle" particle2="particle(3)"/>
  <constraint particle1="particle" particle2="align"/>
  <constraint particle1="particle" particle2="center"/>
  <constraint particle1="particle(2)" particle2="particle(3)"/>
  <constraint particle1="particle(2)" particle2="align"/>
  <constraint particle1="particle(2)" particle2="center"/>
  <constraint particle1="particle(3)" particle2="align"/>
  <constraint particle1="particle(3)" particle2="center"/>
  <constraint particle1="align" particle2="center"/>
</group>
)xml";

// The world: the floor the guides stand on (its top at y 488, under bodies
// centred at y 430), walls that keep everything on screen, and the rock shelf
// the brownie sits on (its top at y 266, from x 400 to the right wall). Each
// shove slides the brownie about 55 px; after two it rests at x 412 and the
// third, stronger one tips it over the shelf's end onto the guides.
inline constexpr const char* kWorldXml = R"xml(<world gravity="100" iterations="2" timestep="0.05">
  <static x1="-40" y1="500" x2="840" y2="500" radius="12" friction="0.8"/>
  <static x1="-12" y1="-400" x2="-12" y2="500" radius="12" friction="0.5"/>
  <static x1="812" y1="-400" x2="812" y2="500" radius="12" friction="0.5"/>
  <static x1="400" y1="278" x2="700" y2="278" radius="12" friction="0.9"/>
  <static x1="700" y1="278" x2="812" y2="240" radius="12" friction="0.9"/>
</world>
)xml";

// Corner files in the block format, absolute canvas coordinates.
inline constexpr const char* kElloXml = R"xml(  <block>
    <UpRight x="318.4" y="391.6" static="0"/>
    <UpLeft x="241.6" y="391.6" static="0"/>
    <DownRight x="318.4" y="468.4" static="0"/>
    <DownLeft x="241.6" y="468.4" static="0"/>
    <Center x="280" y="430" static="0"/>
  </block>
)xml";
inline constexpr const char* kRedriceXml = R"xml(  <block>
    <UpRight x="438.4" y="391.6" static="0"/>
    <UpLeft x="361.6" y="391.6" static="0"/>
    <DownRight x="438.4" y="468.4" static="0"/>
    <DownLeft x="361.6" y="468.4" static="0"/>
    <Center x="400" y="430" static="0"/>
  </block>
)xml";
inline constexpr const char* kBrownieXml = R"xml(  <block>
    <UpRight x="566.4" y="169.6" static="0"/>
    <UpLeft x="489.6" y="169.6" static="0"/>
    <DownRight x="566.4" y="246.4" static="0"/>
    <DownLeft x="489.6" y="246.4" static="0"/>
    <Center x="528" y="208" static="0"/>
  </block>
)xml";

}  // namespace velmora::comics_scene
