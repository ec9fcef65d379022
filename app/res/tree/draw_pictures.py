#!/usr/bin/env python3
"""Draws the map tree's buttons and icons (25 x 25 PNG files tree_<id>.png,
one per bitmap id) with ImageMagick. Run once when a picture changes, from
this folder; the PNG files are kept in the repository and compiled in.

Each picture is drawn at four times its size in ImageMagick's drawing
language and scaled down, so its edges are smooth."""
import math
import os
import subprocess
import sys

S = 4  # drawing scale
SIZE = 25 * S
FONT = "DejaVu-Sans-Bold"

OUTLINE = "#303840"
PAPER = "#ffffff"
LINE = "#9aa4ae"
FRAME = "#1f5fbf"
GREEN = "#1c8c2c"
RED = "#d02020"


def sheet(fill=PAPER, lines=True, heading=None):
    """A sheet of paper with a folded corner, optional text lines."""
    d = [f"fill {fill} stroke {OUTLINE} stroke-width 4",
         "polygon 20,6 62,6 82,26 82,94 20,94",
         f"fill #d8dde2 stroke {OUTLINE} stroke-width 3",
         "polygon 62,6 62,26 82,26"]
    if heading:
        d += [f"fill {heading} stroke none", "rectangle 28,32 74,42"]
    if lines:
        d += [f"stroke {LINE} stroke-width 5 fill none"]
        for y in (52, 63, 74, 85) if heading else (40, 52, 64, 76):
            d += [f"line 30,{y} 72,{y}"]
    return d


def framed(parts):
    """A picture first reached through a frame: a blue frame of two panes
    in the lower right corner."""
    return parts + [f"fill #cfe0ff stroke {FRAME} stroke-width 6",
                    "rectangle 48,54 96,96",
                    f"stroke {FRAME} stroke-width 5 line 66,54 66,96",
                    f"stroke {FRAME} stroke-width 5 line 48,66 96,66"]


def text(x, y, size, colour, value):
    return [f"fill {colour} stroke none font {FONT} font-size {size}",
            f"text {x},{y} '{value}'"]


def arrow(direction, colour=GREEN):
    """A thick arrow pointing up, down, right or left."""
    shapes = {
        "up": "polygon 50,10 86,50 64,50 64,90 36,90 36,50 14,50",
        "down": "polygon 50,90 86,50 64,50 64,10 36,10 36,50 14,50",
        "right": "polygon 90,50 50,14 50,36 10,36 10,64 50,64 50,86",
    }
    return [f"fill {colour} stroke #0c4a14 stroke-width 3", shapes[direction]]


def globe(fill="#4f8fd8"):
    return [f"fill {fill} stroke {OUTLINE} stroke-width 4", "circle 44,56 44,20",
            "fill none stroke #d8ecff stroke-width 3",
            "ellipse 44,56 16,36 0,360", "line 8,56 80,56",
            "line 14,38 74,38", "line 14,74 74,74"]


def gear(cx, cy, outer, inner, teeth, fill):
    points = []
    for i in range(teeth * 2):
        angle = math.pi * i / teeth
        for side in (-1, 1):
            r = outer if i % 2 == 0 else inner
            a = angle + side * math.pi / (teeth * 2) * 0.8
            points.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return [f"fill {fill} stroke {OUTLINE} stroke-width 3", "polygon " + " ".join(points),
            f"fill {PAPER} stroke {OUTLINE} stroke-width 3",
            f"circle {cx},{cy} {cx + inner * 0.4},{cy}"]


def chain(colour="#707a84"):
    return [f"fill none stroke {colour} stroke-width 9",
            "roundrectangle 8,34 58,66 16,16",
            "roundrectangle 42,34 92,66 16,16"]


def button_box(fill=PAPER):
    return [f"fill {fill} stroke #6c7680 stroke-width 4", "rectangle 30,30 70,70"]


def coffee_cup():
    return ["fill #f4e8d8 stroke #5a3a1a stroke-width 4",
            "polygon 16,40 70,40 64,88 22,88",
            "fill none stroke #5a3a1a stroke-width 6",
            "ellipse 74,58 12,14 -90,90",
            "fill #6f4420 stroke none", "polygon 20,48 66,48 63,60 23,60",
            "fill none stroke #8a6a4a stroke-width 4",
            "bezier 30,32 24,24 36,18 30,8", "bezier 46,32 40,24 52,18 46,8"]


PICTURES = {
    # Buttons.
    115: button_box("#fff6c8") + text(39, 63, 34, "#7a5a00", "?"),
    116: button_box() + ["stroke #202020 stroke-width 6 line 38,50 62,50"],
    117: button_box() + ["stroke #202020 stroke-width 6 line 38,50 62,50",
                         "stroke #202020 stroke-width 6 line 50,38 50,62"],
    118: button_box("#e6f4ff") + [f"fill {FRAME} stroke none",
                                  "polygon 34,50 50,36 50,45 66,45 66,55 50,55 50,64"],
    126: ["fill #9aa4ae stroke none", "circle 50,50 50,43"],
    # Pages.
    123: sheet(heading="#3c78c8"),
    169: framed(sheet(heading="#3c78c8")),
    119: sheet(lines=False) + [f"fill {PAPER} stroke {OUTLINE} stroke-width 3",
                               "rectangle 28,30 74,42", "rectangle 28,50 74,62",
                               "fill #b8c0c8 stroke #606870 stroke-width 3",
                               "roundrectangle 44,72 74,86 4,4"],
    165: framed(sheet(lines=False) + [f"fill {PAPER} stroke {OUTLINE} stroke-width 3",
                                      "rectangle 28,30 74,42", "rectangle 28,50 74,62",
                                      "fill #b8c0c8 stroke #606870 stroke-width 3",
                                      "roundrectangle 44,72 74,86 4,4"]),
    201: sheet(heading="#3c78c8") + [f"fill none stroke {RED} stroke-width 9",
                                     "circle 54,58 54,30", "line 34,38 74,78"],
    # Images and programs.
    120: [f"fill #8cc8f0 stroke {OUTLINE} stroke-width 4", "rectangle 8,18 92,84",
          "fill #ffd23c stroke none", "circle 30,36 30,27",
          "fill #3c9c3c stroke none", "polygon 10,82 38,48 56,68 68,56 90,82"],
    167: framed([f"fill #8cc8f0 stroke {OUTLINE} stroke-width 4", "rectangle 4,8 86,72",
                 "fill #ffd23c stroke none", "circle 26,26 26,17",
                 "fill #3c9c3c stroke none", "polygon 6,70 34,38 50,56 62,46 84,70"]),
    137: gear(50, 50, 42, 30, 8, "#7c8a98"),
    166: framed(gear(40, 40, 36, 26, 8, "#7c8a98")),
    # Internet services.
    122: [f"fill {PAPER} stroke {OUTLINE} stroke-width 4", "rectangle 8,24 92,78",
          f"fill none stroke {OUTLINE} stroke-width 4", "polyline 8,24 50,56 92,24",
          "line 8,78 38,48", "line 92,78 62,48"],
    139: ["fill #e8c060 stroke #7a5a10 stroke-width 4",
          "polygon 6,26 36,26 44,34 94,34 94,86 6,86"] + arrow("down", GREEN)[:1] +
         ["polygon 50,80 72,56 58,56 58,40 42,40 42,56 28,56"],
    170: [f"fill #f6ead6 stroke #7a4a1a stroke-width 4", "rectangle 10,10 90,90",
          "fill #b0602a stroke none", "circle 24,30 24,23", "circle 24,52 24,45", "circle 24,74 24,67",
          "stroke #7a4a1a stroke-width 6", "line 36,30 80,30", "line 36,52 80,52", "line 36,74 80,74"],
    209: ["fill #5c8cc8 stroke #1c3c68 stroke-width 4",
          "ellipse 40,24 30,10 0,360", "rectangle 10,24 70,78", "ellipse 40,78 30,10 0,180",
          "fill none stroke #1c3c68 stroke-width 3", "ellipse 40,24 30,10 0,180",
          "fill #e8f4ff stroke #202020 stroke-width 6", "circle 68,62 68,46",
          "stroke #202020 stroke-width 9", "line 79,73 94,90"],
    171: [f"fill #f0f0ea stroke {OUTLINE} stroke-width 4", "rectangle 6,14 94,86",
          "fill #202020 stroke none", "rectangle 14,22 86,34",
          f"stroke {LINE} stroke-width 5", "line 14,46 46,46", "line 14,58 46,58",
          "line 14,70 46,70", "line 54,46 86,46", "line 54,58 86,58", "line 54,70 86,70"],
    141: ["stroke #7a3c9c stroke-width 6", "line 24,28 76,30", "line 24,28 50,76",
          "line 76,30 50,76", "fill #b47ad8 stroke #4a1a6a stroke-width 4",
          "circle 24,28 24,14", "circle 76,30 76,16", "circle 50,76 50,62"],
    210: ["fill #1c1c1c stroke #606060 stroke-width 5", "roundrectangle 6,14 94,78 8,8",
          "stroke #40e040 stroke-width 6 fill none", "polyline 20,32 36,46 20,60",
          "line 44,62 66,62", "fill #909090 stroke none", "rectangle 30,80 70,90"],
    # Links.
    121: chain(),
    131: chain("#8a949e") + ["fill none stroke #1c8c2c stroke-width 6",
                             "ellipse 50,24 22,14 180,360", f"fill {GREEN} stroke none",
                             "polygon 64,30 80,20 74,38"],
    127: ["fill #2c9ca0 stroke #0c4c50 stroke-width 3", "rectangle 36,8 64,30",
          "rectangle 8,66 36,90", "rectangle 64,66 92,90",
          "stroke #0c4c50 stroke-width 5", "line 50,30 50,48", "line 22,48 78,48",
          "line 22,48 22,66", "line 78,48 78,66"],
    128: arrow("up"),
    132: arrow("down"),
    129: arrow("right"),
    130: globe() + ["fill #f0a020 stroke #6a4000 stroke-width 3",
                    "polygon 96,4 96,40 84,28 64,48 52,36 72,16 60,4"],
    143: globe("#3c9c6c") + ["fill #e04020 stroke #6a1000 stroke-width 3",
                             "polygon 56,44 56,8 68,20 88,0 100,12 80,32 92,44"],
    # Media.
    140: ["fill #c8ccd8 stroke #505868 stroke-width 4", "circle 50,50 50,8",
          "fill none stroke #ffffff stroke-width 5", "ellipse 50,50 28,28 200,280",
          "fill #505868 stroke none", "circle 50,50 50,40", "fill #ffffff", "circle 50,50 50,45"],
    197: [f"fill {PAPER} stroke {OUTLINE} stroke-width 4", "rectangle 8,14 92,86",
          "fill #3c78c8 stroke none", "rectangle 10,16 90,30",
          "fill #e04040", "rectangle 80,19 87,26"] +
         gear(50, 60, 20, 13, 6, "#7c8a98"),
    172: sheet(lines=False) + ["fill none stroke #d06a10 stroke-width 4",
                               "line 36,34 36,80", "line 36,50 52,50", "line 36,66 52,66",
                               "line 36,80 52,80",
                               "fill #f0901c stroke #8a4000 stroke-width 2",
                               "rectangle 28,26 44,40", "rectangle 52,44 66,56",
                               "rectangle 52,60 66,72", "rectangle 52,74 66,86"],
    174: ["fill #7a3cb8 stroke none", "ellipse 30,76 16,12 0,360", "ellipse 72,66 16,12 0,360",
          "stroke #7a3cb8 stroke-width 8", "line 43,76 43,16", "line 85,66 85,8",
          "line 43,16 85,8", "line 43,28 85,20"],
    175: ["fill #202020 stroke none", "rectangle 16,4 84,96",
          "fill #ffffff", "rectangle 20,10 28,18", "rectangle 20,30 28,38", "rectangle 20,50 28,58",
          "rectangle 20,70 28,78", "rectangle 72,10 80,18", "rectangle 72,30 80,38",
          "rectangle 72,50 80,58", "rectangle 72,70 80,78",
          "fill #58a8e8", "rectangle 34,12 66,44", "fill #e8a858", "rectangle 34,54 66,86"],
    202: sheet(fill="#fff8d0", lines=False) + ["stroke #404040 stroke-width 4",
                                               "line 28,32 74,32", "line 28,44 74,44",
                                               "line 28,56 66,56", "line 28,68 74,68",
                                               "line 28,80 58,80"],
    176: sheet(lines=False) + text(27, 72, 34, "#1c6c3c", "PS"),
    177: sheet(lines=False) + ["fill none stroke #2456b4 stroke-width 8",
                               "polyline 26,36 36,76 50,46 64,76 74,36"],
    198: coffee_cup(),
    199: framed(coffee_cup()),
    200: sheet(lines=False) + [f"fill {RED} stroke none", "rectangle 24,54 78,80"] +
         text(27, 76, 22, PAPER, "PDF"),
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for number, drawing in sorted(PICTURES.items()):
        path = os.path.join(folder, f"tree_{number}.png")
        command = ["convert", "-size", f"{SIZE}x{SIZE}", "xc:none", "-strokewidth", "1"]
        command += ["-draw", "\n".join(drawing)]
        command += ["-resize", "25x25", "-strip", "-define", "png:exclude-chunks=date,time",
                    f"PNG32:{path}"]
        subprocess.run(command, check=True)
    print(f"{len(PICTURES)} pictures in {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
