#!/usr/bin/env python3
"""Draws Tallpine's artwork as SVG: the program icon and the fifteen toolbar
pictures, each a basketball with a sign on it. Run it again after changing a
drawing; the build turns the SVGs into the 32 x 32 PNGs it ships."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")

BALL = """
<circle cx="16" cy="16" r="14.5" fill="#e8761c" stroke="#5a2a08" stroke-width="1.2"/>
<path d="M16 1.5 V30.5 M1.5 16 H30.5" stroke="#5a2a08" stroke-width="1.1" fill="none"/>
<path d="M6 4.8 C11 10 11 22 6 27.2 M26 4.8 C21 10 21 22 26 27.2" stroke="#5a2a08" stroke-width="1.1" fill="none"/>
"""

SIGNS = {
    "left": '<path d="M21 9 L11 16 L21 23 Z" fill="#ffffff" stroke="#222" stroke-width="1.2" stroke-linejoin="round"/>',
    "right": '<path d="M11 9 L21 16 L11 23 Z" fill="#ffffff" stroke="#222" stroke-width="1.2" stroke-linejoin="round"/>',
    "stop": '<rect x="10" y="10" width="12" height="12" rx="1.5" fill="#d21f1f" stroke="#fff" stroke-width="1.4"/>',
    "refresh": '<path d="M22 12 A7 7 0 1 0 23 18" fill="none" stroke="#fff" stroke-width="2.6" stroke-linecap="round"/>'
               '<path d="M19 8.5 L24 12.5 L18.5 14.5 Z" fill="#fff"/>',
    "home": '<path d="M9 16 L16 9.5 L23 16 M11 15 V23 H21 V15" fill="#ffffff" stroke="#222" stroke-width="1.3" stroke-linejoin="round"/>',
}
NUMBERS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            + BALL + body + "</svg>\n")


def number(n):
    size = 15 if n < 10 else 12
    return (f'<circle cx="16" cy="16" r="9" fill="#ffffff" stroke="#222" stroke-width="1"/>'
            f'<text x="16" y="{16 + size * 0.36:.1f}" font-family="DejaVu Sans" font-weight="bold" '
            f'font-size="{size}" text-anchor="middle" fill="#1d3f8f">{n}</text>')


def main():
    os.makedirs(HERE, exist_ok=True)
    drawings = dict(SIGNS)
    for i, name in enumerate(NUMBERS, start=1):
        drawings[name] = number(i)
    # The program icon: the ball with a pine on it.
    drawings["tallpine"] = ('<path d="M16 5 L23 15 H19.5 L24.5 22 H18 V26 H14 V22 H7.5 L12.5 15 H9 Z" '
                            'fill="#1f7a3a" stroke="#ffffff" stroke-width="1.2" stroke-linejoin="round"/>')
    for name, body in drawings.items():
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write(svg(body))


if __name__ == "__main__":
    main()
