// The program's own icons and cursor as pixel maps, one character a pixel, 32 by 32, top row
// first. The letters are the sixteen colours of the classic icon palette:
//
//   k black   r maroon  G green   o olive   n navy   p purple   t teal   s silver
//   g grey    R red     l lime    y yellow  b blue   m magenta  c cyan   w white
//
// and "." is transparent (the mask). Edit the maps in place: every row must hold 32 characters.

#include "resources/icon_art.h"

namespace mirune {

namespace {

// 111: the program's icon: the little white creature in front of the red button.
constexpr PixelMap icon_111 = {{
    "................................", "............kkkkkkkk............",
    ".........kkkRRRRRRRRkkk.........", "........kRRRRRRRRRRRRRRk........",
    "......kkRRRRRRRRRRRRRRRRkk......", ".....kRRRRRRRRRRRRRRRRRRRRk.....",
    "....kRRRRRRRRRRRRRRRRRRRRRRk....", "....kRRRRRRRRRRRRRRRRRRRRRRk....",
    "...kRRRRRRRRRRRRRRRRRRRRRRRRk...", "..kRRRRRRRRRRRRRRRRRRRRRRRRRRk..",
    "..kRRRRRRRRRRkkkkkkRRRRRRRRRRk..", "..kRRRRRRRRkkwwwwwwkkRRRRRRRRk..",
    ".kRRRRRRRRkwwwwwwwwwwkRRRRRRRRk.", ".kRRRRRRRkwwwwwwwwwwwwkRRRRRRRk.",
    ".kRRRRRRRkwwwwwwwwwwwwkRRRRRRRk.", ".kRRRRRRkwwwkwwwwwwkwwwkRRRRRRk.",
    ".kRRRRRRkwwwkwwwwwwkwwwkRRRRRRk.", ".kRRRRRRkwwwwwwwwwwwwwwkRRRRRRk.",
    ".kRRRRRRkwywwwwwwwwwwywkRRRRRRk.", ".kRRRRRRkwwwwwwkkwwwwwwkRRRRRRk.",
    "..kRRRRRRkwwwwwwwwwwwwkRRRRRRk..", "..kRRRRRRkwwwwwwwwwwwwkRRRRRRk..",
    "..kRRRRRRRkwwwwwwwwwwkRRRRRRRk..", "...kRRRRRRRkkwwwwwwkkRRRRRRRk...",
    "....kRRRRRRRRkkkkkkRRRRRRRRk....", "....kRRRRRRRRRRRRRRRRRRRRRRk....",
    ".....kRRRRRRRRRRRRRRRRRRRRk.....", "......kkRRRRRRRRRRRRRRRRkk......",
    "........kRRRRRRRRRRRRRRk........", ".........kkkRRRRRRRRkkk.........",
    "............kkkkkkkk............", "................................",
}};

// 112: click wait: the arrow above the button.
constexpr PixelMap icon_112 = {{
    "............kkkkkkkk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRk..........",
    "...........kRRRRRRRRk...........", "............kRRRRRRk............",
    ".............kRRRRk.............", "..............kRRk..............",
    "...............kk...............", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 113: click wait: the arrow touching the button.
constexpr PixelMap icon_113 = {{
    "................................", "................................",
    "................................", "................................",
    "................................", "............kkkkkkkk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "........kkkkkkkkkkkkkkkk........",
    "........kRRRRRRRRRRRRRRk........", ".........kRRRRRRRRRRRRk.........",
    "..........kRRRRRRRRRRk..........", "...........kRRRRRRRRk...........",
    "............kRRRRRRk............", ".............kRRRRk.............",
    "..............kRRk..............", "...............kk...............",
    "................................", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 114: click wait: the arrow pressing the button down.
constexpr PixelMap icon_114 = {{
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "............kkkkkkkk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "........kkkkkkkkkkkkkkkk........",
    "........kRRRRRRRRRRRRRRk........", ".........kRRRRRRRRRRRRk.........",
    "..........kRRRRRRRRRRk..........", "...........kRRRRRRRRk...........",
    "............kRRRRRRk............", ".............kRRRRk.............",
    "..............kRRk..............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 115: gag: the arrow lifted, the creature peeping out of the button.
constexpr PixelMap icon_115 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "........kkkkkkkkkkkkkkkk........",
    "........kRRRRRRRRRRRRRRk........", ".........kRRRRRRRRRRRRk.........",
    "..........kRRRRRRRRRRk..........", "...........kRRRRRRRRk...........",
    "............kRRRRRRk............", ".............kRRRRk.............",
    "..............kRRk..............", "...............kk...............",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................k...............", "..............kkwkk.............",
    ".............kwwwwwk............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 116: gag: the creature rising with its arms up.
constexpr PixelMap icon_116 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRk..........",
    "...........kRRRRRRRRk...........", "............kRRRRRRk............",
    ".............kRRRRk.............", "..............kRRk..............",
    "...............kk...............", "................................",
    "................................", "................................",
    "................................", "................................",
    "........kk.............kk.......", "........kwk...kkkkk...kwk.......",
    ".........kwk.kwwwwwk.kwk........", ".........kwkkwwwwwwwkkwk........",
    "..........kwkwkwwwkwkwk.........", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 117: gag: the creature rising higher.
constexpr PixelMap icon_117 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRk..........",
    "...........kRRRRRRRRk...........", "............kRRRRRRk............",
    ".............kRRRRk.............", "..............kRRk..............",
    "...............kk...............", "................................",
    "................................", "................................",
    "........kk.............kk.......", "........kwk...kkkkk...kwk.......",
    ".........kwk.kwwwwwk.kwk........", ".........kwkkwwwwwwwkkwk........",
    "..........kwkwkwwwkwkwk.........", "..........kwkwwwwwwwkwk.........",
    "............kwwwwwwwk...........", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 118: gag: the creature out, arms up.
constexpr PixelMap icon_118 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRk..........",
    "...........kRRRRRRRRk...........", "............kRRRRRRk............",
    ".............kRRRRk.............", "..............kRRk..............",
    "...............kk...............", "................................",
    "........kk.............kk.......", "........kwk...kkkkk...kwk.......",
    ".........kwk.kwwwwwk.kwk........", ".........kwkkwwwwwwwkkwk........",
    "..........kwkwkwwwkwkwk.........", "..........kwkwwwwwwwkwk.........",
    "............kwwwwwwwk...........", ".............kwwwwwk............",
    ".............kkwwwkk............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 119: gag: the creature ducking.
constexpr PixelMap icon_119 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "........kkkkkkkkkkkkkkkk........",
    "........kRRRRRRRRRRRRRRk........", ".........kRRRRRRRRRRRRk.........",
    "..........kRRRRRRRRRRk..........", "...........kRRRRRRRRk...........",
    "............kRRRRRRk............", ".............kRRRRk.............",
    "..............kRRk..............", "...............kk...............",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................k...............",
    "..............kkwkk.............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 120: gag: the creature swelling.
constexpr PixelMap icon_120 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRk..........",
    "...........kRRRRRRRRk...........", "............kRRRRRRk............",
    ".............kRRRRk.............", "..............kRRk..............",
    ".............kkkkkkk............", "............kwwwwwwwk...........",
    "............kwwwwwwwk...........", "...........kwwkwwwkwwk..........",
    "...........kwwkwwwkwwk..........", "...........kwwwwwwwwwk..........",
    "...........kwwwwwwwwwk..........", "...........kwwwwkwwwwk..........",
    "............kwwwwwwwk...........", ".............kkwwwkk............",
    "...............kkk..............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 121: gag: the creature swelling more.
constexpr PixelMap icon_121 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRk..........",
    "...........kRRRRRRRRk...........", "............kRRRRRRk............",
    "............kkRRRRkwk...........", "...........kwwkRRkwwwk..........",
    "..........kwwwwkkwwwwwk.........", "..........kwwwwwwwwwwwk.........",
    ".........kwwwkwwwwwkwwwk........", ".........kwwwkwwwwwkwwwk........",
    ".........kwwwwwwwwwwwwwk........", "..........kwwwwwwwwwwwk.........",
    "..........kwwwwwkwwwwwk.........", "..........kwwwwwwwwwwwk.........",
    "...........kwwwwwwwwwk..........", "............kkwwwwwkk...........",
    "..............kkkkk.............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 122: gag: the creature at its biggest.
constexpr PixelMap icon_122 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", "..........kRRRRRRRRRRkk.........",
    ".........kwkRRRRRRRRkwwk........", "........kwwwkRRRRRRkwwwwk.......",
    "........kwwwwkRRRRkwwwwwk.......", "........kwwwkwkRRkwwkwwwk.......",
    ".......kwwwwkwwkkwwwkwwwwk......", ".......kwwwwwwwwwwwwwwwwwk......",
    ".......kwwwwwwwwwwwwwwwwwk......", ".......kwwwwwwwwwwwwwwwwwk......",
    "........kwwwwwwwwwwwwwwwk.......", "........kwwwwwwwkwwwwwwwk.......",
    ".........kwwwwwwwwwwwwwk........", ".........kwwwwwwwwwwwwwk........",
    "..........kkwwwwwwwwwkk.........", "............kkwwwwwkk...........",
    "..............kkkkk.............", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 123: gag: the creature bursting into specks.
constexpr PixelMap icon_123 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "........kkkkkkkkkkkkkkkk........", "........kRRRRRRRRRRRRRRk........",
    ".........kRRRRRRRRRRRRk.........", ".......y..kRRRRRRRRRRk.w........",
    ".........w.kRRRRRRRRk...........", "............kRRRRRRk............",
    "............wkRRRRk.............", "..............kRRk..............",
    ".......w..w....kk.w..w..........", ".......yw....y..................",
    "................................", "................................",
    "................................", "................................",
    "...........w........w...........", "........................w.......",
    "...................w....w...w...", "....w........w........y.........",
    "................................", ".......kkkkkkkwkkkkkkwkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRyRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 124: gag: the bare button.
constexpr PixelMap icon_124 = {{
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 125: gag: the arrow back above the button.
constexpr PixelMap icon_125 = {{
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "............kRwRRRRk............",
    "............kRwRRRRk............", "........kkkkkkkkkkkkkkkk........",
    "........kRRRRRRRRRRRRRRk........", ".........kRRRRRRRRRRRRk.........",
    "..........kRRRRRRRRRRk..........", "...........kRRRRRRRRk...........",
    "............kRRRRRRk............", ".............kRRRRk.............",
    "..............kRRk..............", "...............kk...............",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", ".......kkkkkkkkkkkkkkkkkk.......",
    "......kkRRwwwwwRRRRRRRRRkk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRRRRRRRRRRRRRRRRRRk......", "......kRRRRRRRRRRRRRRRRRRk......",
    "......kRrrrrrrrrrrrrrrrrRk......", "...kswwwwwwwwwwwwwwwwwwwwwwsk...",
    "...kssssssssssssssssssssssssk...", "...kggggggggggggggggggggggggk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
}};

// 102: the arrow cursor; its hot spot is the tip at (0, 0).
constexpr PixelMap cursor_102 = {{
    "k...............................", "kk..............................",
    "kwk.............................", "kwwk............................",
    "kwwwk...........................", "kwwwwk..........................",
    "kwwwwwk.........................", "kwwwwwwk........................",
    "kwwwwwwwk.......................", "kwwwwwwwwk......................",
    "kwwwwwwwwwk.....................", "kwwwwwwkkkkk....................",
    "kwwwkwwk........................", "kwwkkwwk........................",
    "kwk..kwwk.......................", "kk...kwwk.......................",
    "k.....kwwk......................", "......kwwk......................",
    ".......kk.......................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
}};

// The maps are constexpr, so these checks run while compiling: a map that well_formed rejects
// stops the build, and nothing is left to check at run time. A new map needs its own line here.
// Counting rows and columns from 0, the disc of 111 covers rows 1 to 30 and the creature rows 10
// to 24. The picture is mirrored left to right, so paired columns add up to 31, as the eyes at 12
// and 19 do.
static_assert(well_formed(icon_111));
// The measure for the arrow and button in the maps that follow. The arrow fills rows 0 to 14: a
// flat end, five rows of shaft, then a head that from row 7 on loses one column on each side per
// row, down to two black pixels at columns 15 and 16. The button is a red cap in rows 21 to 26 on
// a wider base in rows 27 to 30.
static_assert(well_formed(icon_112));
// The arrow of 112 moved down five rows with its shape unchanged: the flat end goes from row 0 to
// row 5 and the tip from row 14 to row 19. The button stays where it was, with its upper edge at
// row 21.
static_assert(well_formed(icon_113));
// Both parts move here. The arrow sits nine rows lower than in 112, so its tip falls on row 23 and
// merges with the black upper edge of the cap. The cap begins at row 23 instead of 21 and gives up
// two of its three plain red rows, which keeps the maroon row at 26 and the base below it in
// place.
static_assert(well_formed(icon_114));
// The arrow is three rows higher than in 112, so its flat end and two rows of shaft fall off the
// top of the map; the head begins at row 3 and the tip is at row 11. The creature has rows 18 to
// 20, and the cap's edge at row 21 cuts it off.
static_assert(well_formed(icon_115));
// The arrow is one row higher again, with its tip at row 10, and 117, 118 and 120 to 123 keep it
// at that height. The creature takes rows 16 to 20, its hands beginning one row above its head.
static_assert(well_formed(icon_116));
// Rows 14 to 18 repeat rows 16 to 20 of 116, so the creature is the same one two rows higher. The
// two rows this frees above the cap, 19 and 20, continue the arms and the body.
static_assert(well_formed(icon_117));
// Two rows higher once more: rows 12 to 18 repeat rows 14 to 20 of 117, and rows 19 and 20 close
// the body. Row 11 is the one clear row left between the arrow's tip and the hands.
static_assert(well_formed(icon_118));
// The arrow is that of 115, row for row. The creature is the one of 115 moved down by one row, so
// two of its three rows remain, 19 and 20.
static_assert(well_formed(icon_119));
// A new, armless body in rows 10 to 20, eleven columns wide. Its upper outline runs over the
// arrow's tip at row 10. The odd width gives it a middle column, 16, while the arrow, with an even
// width, is centred between columns 15 and 16; the two therefore cannot line up exactly.
static_assert(well_formed(icon_120));
// The body is now fifteen columns wide and begins at row 8. The arrow has not moved and lies over
// it, so the head is dented down to row 10, where the two black pixels of the tip are.
static_assert(well_formed(icon_121));
// The body reaches nineteen columns, 7 to 25, and begins at row 5. From 120 to 122 the width goes
// 11, 15, 19, two more columns on each side every time, while the foot stays at row 20; the growth
// is upwards and sideways, around the arrow.
static_assert(well_formed(icon_122));
// The body is gone and single white and yellow pixels are scattered instead. Three of them lie on
// the button, two white ones in its black edge at row 21 and a yellow one in the cap at row 23, so
// these button rows must not be replaced by a plain copy from another map.
static_assert(well_formed(icon_123));
// Rows 0 to 20 are transparent throughout, and the button is the one of 112, pixel for pixel.
static_assert(well_formed(icon_124));
// The arrow is one row higher than in 112: the flat end is lost above the map, all five rows of
// shaft remain, and the tip is at row 13.
static_assert(well_formed(icon_125));
// The outline begins at row 0, column 0, and its left side runs straight down column 0 to row 16.
// The hot spot is that corner, so moving the shape inside the map would part the visible tip from
// the point that is clicked. Rows 19 to 31 are transparent.
static_assert(well_formed(cursor_102));

}  // namespace

// Looks an icon up by its number and returns a pointer to the constant itself, not to a copy. The
// maps have static storage, so the pointer stays good for the whole run, must not be freed, and is
// the same for the same id on every call. A caller must be ready for null. The maps are local to
// this source, so a new one cannot be reached until it has a case here.
const PixelMap* icon_pixel_map(int id) {
    // The numbers run from 111 to 125 without a gap, but each map is an object of its own:
    // stepping a returned pointer forward does not lead to the next icon, asking for id + 1 does.
    switch (id) {
        // The creature's inside is filled with w and not left as dots, since a dot would let the
        // background show through it.
        case 111:
            return &icon_111;
        // Rows 15 to 20 are clear, and the arrow comes down through this gap in 113 and 114.
        case 112:
            return &icon_112;
        // Differs from 112 in rows 0 to 19 alone.
        case 113:
            return &icon_113;
        // The one button with four cap rows instead of six, so a change to the button's look has
        // to be fitted in here by hand.
        case 114:
            return &icon_114;
        // Shares its arrow with 119; a change to one belongs in the other too.
        case 115:
            return &icon_115;
        // The eyes are at columns 14 and 18, in row 20, directly above the cap's edge. They rise
        // with the creature, to row 18 in 117 and row 16 in 118.
        case 116:
            return &icon_116;
        // The hands, arms and face are the same five rows in 116, 117 and 118, beginning at row
        // 16, 14 and 12, so redrawing them means editing all three.
        case 117:
            return &icon_117;
        // The body narrows from nine columns at row 18 to seven in the two rows below it.
        case 118:
            return &icon_118;
        // Like 115, this shows too little of the creature for its eyes to appear.
        case 119:
            return &icon_119;
        // From here to 122 the eyes are two pixels tall, not one as in 116 to 118, and a mouth is
        // added: a single black pixel at column 16, here in row 17.
        case 120:
            return &icon_120;
        // The eyes move apart as the body grows: columns 14 and 18 in 120, 13 and 19 here, 12 and
        // 20 in 122.
        case 121:
            return &icon_121;
        // The eyes are in rows 9 and 10, level with the last two rows of the arrow, whose tip ends
        // between them.
        case 122:
            return &icon_122;
        // The specks keep clear of the arrow, so its rows match those of 116.
        case 123:
            return &icon_123;
        // Useful as the start for a new scene, since 112, 113, 115 to 122 and 125 all have these
        // same rows 21 to 30.
        case 124:
            return &icon_124;
        case 125:
            return &icon_125;
        // This takes in 102 as well: the cursor is not among the icons, so asking for it here
        // gives null.
        default:
            return nullptr;
    }
}

// Works like icon_pixel_map, including the lasting pointer that is not to be freed, but over a
// separate set of numbers: 102 gives the arrow cursor, while 111 gives null here although an icon
// has that number. A further cursor needs a map, a static_assert and a place in this choice.
const PixelMap* cursor_pixel_map(int id) {
    return id == 102 ? &cursor_102 : nullptr;
}

}  // namespace mirune
