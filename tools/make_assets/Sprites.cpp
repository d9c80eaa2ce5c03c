// Interface pieces and figures. Each sprite that a button may swap for its hover look has the
// same size as its partner, so both can sit at one position.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/make_assets/Canvas.hpp"
#include "tools/make_assets/Pictures.hpp"
#include "tools/make_assets/Scenery.hpp"

namespace fs = std::filesystem;

namespace {

// Rounds towards minus infinity, so the left or top bound of a fill is never pulled inside the
// shape: -0.5 gives -1, where a plain cast gives 0.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

// The counterpart for right and bottom bounds: 2.1 gives 3, so a partly covered last column or row
// still falls within the box.
int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}

// The four corners lie r from the centre along the axes. The box passed to Fill is 2 px wider on
// each side, which leaves room for the shape's edge.
void Diamond(Canvas& c, float cx, float cy, float r, Rgb colour) {
    const std::vector<Vec2> shape = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
    c.Fill([&shape](float x, float y) { return PolygonSdf(shape, x, y); }, colour, 1.f,
           Floor(cx - r - 2), Floor(cy - r - 2), Ceil(cx + r + 2), Ceil(cy + r + 2));
}

// A rounded button face. The border is fully opaque, the face nearly so.
void Button(const fs::path& path, bool hover) {
    const int w = 400;
    const int h = 80;
    Canvas c(w, h);
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    // Half sizes that leave a 4 px margin all round: 196 by 36, so the outline spans x 4 to 396
    // and y 4 to 76.
    const float hw = cx - 4.f;
    const float hh = cy - 4.f;
    const Rgb top = hover ? Hex(0x3d6384) : Hex(0x23344c);
    const Rgb bottom = hover ? Hex(0x23425e) : Hex(0x141e2e);
    const Rgb border = hover ? Hex(0xf4d98e) : Hex(0xa88f5c);
    // The border is laid down as a whole rounded box. The smaller face then covers its middle and
    // leaves a ring inset px wide.
    c.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, cx, cy, hw, hh, 16.f); }, border, 1.f,
           0, 0, w, h);
    const float inset = hover ? 3.f : 2.f;
    // The corner radius shrinks by the same inset as the sides, so the ring keeps its thickness
    // round the corners. The gradient runs from top at y = 6 to bottom at y = 74, and the clamp
    // holds the end colours beyond that.
    c.Fill(
        [=](float x, float y) {
            return RoundedBoxSdf(x, y, cx, cy, hw - inset, hh - inset, 16.f - inset);
        },
        [=](float, float y) { return Mix(top, bottom, Clamp01((y - 6.f) / (h - 12.f))); }, 1.f, 0,
        0, w, h);
    // Face slightly see-through, so the scene shows faintly behind the label.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Lowers the alpha only where a pixel lies well inside the face, about inset + 2 px in
            // from the outline. The border and the rim of the face next to it stay opaque.
            if (RoundedBoxSdf(px, py, cx, cy, hw - inset - 1.f, hh - inset - 1.f, 14.f) < -1.f) {
                c.Set(x, y, c.ColourAt(x, y), 0.93f);
            }
        }
    }
    // A highlight along the top edge, stronger when hovered.
    c.Fill([=](float x,
               float y) { return RoundedBoxSdf(x, y, cx, inset + 7.f, hw - 18.f, 0.8f, 0.8f); },
           Hex(0xffffff), hover ? 0.28f : 0.12f, 0, 0, w, 20);
    // Drawn after the see-through pass, which would otherwise lower the alpha of the diamonds
    // along with the face.
    const float r = hover ? 7.f : 5.f;
    Diamond(c, 24.f, cy, r, border);
    Diamond(c, w - 24.f, cy, r, border);
    c.Save(path.string());
}

// A translucent rounded panel for paragraphs.
void Panel(const fs::path& path, int w, int h) {
    Canvas c(w, h);
    // The centre also serves as the half size below: cx - 2 by cy - 2 is a box that stops 2 px
    // short of every edge of the canvas.
    const float cx = static_cast<float>(w) * 0.5f;
    const float cy = static_cast<float>(h) * 0.5f;
    c.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, cx, cy, cx - 2.f, cy - 2.f, 22.f); },
           Hex(0xc9b27c), 0.6f, 0, 0, w, h);
    // This box is 2 px smaller on each side with a radius 2 px smaller, so an even gilt line stays
    // visible around it. It is filled opaque to hide the gilt beneath; the loop below then makes
    // it translucent.
    c.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, cx, cy, cx - 4.f, cy - 4.f, 20.f); },
           [=](float, float y) {
               return Mix(Hex(0x111a2c), Hex(0x080d18), Clamp01(y / static_cast<float>(h)));
           },
           1.f, 0, 0, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Set replaces the alpha instead of blending, so the interior keeps the gradient's own
            // colour. Testing against a box 1 px smaller than the face leaves a thin opaque rim
            // beside the gilt line.
            if (RoundedBoxSdf(px, py, cx, cy, cx - 5.f, cy - 5.f, 19.f) < 0.f) {
                c.Set(x, y, c.ColourAt(x, y), 0.78f);
            }
        }
    }
    // A faint inner line, like a page edge.
    c.Fill(
        [=](float x, float y) {
            return std::fabs(RoundedBoxSdf(x, y, cx, cy, cx - 12.f, cy - 12.f, 14.f)) - 0.6f;
        },
        Hex(0xc9b27c), 0.22f, 0, 0, w, h);
    c.Save(path.string());
}

// A dark halo framed by two gilt rules, for a big title.
void TitlePlate(const fs::path& path) {
    const int w = 860;
    const int h = 220;
    Canvas c(w, h);
    c.Wash(
        [=](float x, float y) {
            // An elliptical distance: 0 at (430, 129), midway between the rules at 44 and 214, and
            // 1 on an ellipse of 430 by 110. The opacity holds 0.6 up to d = 0.25, then falls
            // smoothly to 0 at d = 1.
            const float d = std::hypot((x - 430.f) / 430.f, (y - 129.f) / 110.f);
            return 0.6f * (1.f - Smoothstep(0.25f, 1.f, d));
        },
        [](float, float) { return Hex(0x070b16); });
    const Rgb gold = Hex(0xd9bd7e);
    // The game centres a text box on its sprite by the text's box, which starts above the
    // capitals; the glyphs of a large title land about 20 px below the sprite's centre, so the
    // rules and the halo sit around that line instead.
    for (float y : {44.f, 214.f}) {
        c.Fill([=](float, float py) { return std::fabs(py - y) - 0.9f; },
               [](float, float) { return Hex(0xd9bd7e); }, 1.f, 0, Floor(y - 3), w, Ceil(y + 3));
        // Fade the rule out towards its ends.
        for (int x = 0; x < w; ++x) {
            // Full strength within 180 px of the middle, half at 255 px, gone from 330 px
            // outwards.
            const float fade =
                1.f - Smoothstep(180.f, 330.f, std::fabs(static_cast<float>(x) + 0.5f - 430.f));
            for (int yy = Floor(y - 3); yy < Ceil(y + 3); ++yy) {
                c.Set(x, yy, c.ColourAt(x, yy), c.AlphaAt(x, yy) * fade);
            }
        }
        // The large diamond and its two smaller neighbours, 30 px to either side, all sit on the
        // part of the rule that the fade leaves at full strength.
        Diamond(c, 430.f, y, 7.f, gold);
        Diamond(c, 400.f, y, 3.5f, gold);
        Diamond(c, 460.f, y, 3.5f, gold);
    }
    c.Save(path.string());
}

// A small pill for one-line hints.
void HintPlate(const fs::path& path) {
    const int w = 520;
    const int h = 50;
    Canvas c(w, h);
    // The half height equals the corner radius, 21, so the ends are full half circles.
    c.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, 260.f, 25.f, 256.f, 21.f, 21.f); },
           Hex(0x0a101c), 0.6f, 0, 0, w, h);
    c.Save(path.string());
}

// Four frames of 150 x 150: waxing crescent, half, gibbous, full.
void MoonPhases(const fs::path& path) {
    const int frame = 150;
    Canvas c(frame * 4, frame);
    // Where the edge of the shadow crosses the middle row, in radii from the centre. At 0.55 only
    // a crescent on the right is lit, 0 lights the right half, -0.55 leaves a dark crescent on the
    // left, and -1 puts the edge on the left rim so the whole disc is lit.
    const float shadow[] = {0.55f, 0.f, -0.55f, -1.f};
    for (int i = 0; i < 4; ++i) {
        const float cx = static_cast<float>(i * frame) + 75.f;
        const float cy = 75.f;
        const float r = 46.f;
        // The radius of 74 stays within the 75 px from the centre to the frame's side, so no glow
        // spills into the neighbouring frame. It strengthens from 0.22 to 0.52 as the moon fills.
        c.Glow(cx, cy, 74.f, Hex(0xb8c6e6), 0.22f + 0.1f * static_cast<float>(i));
        for (int y = 0; y < frame; ++y) {
            for (int x = i * frame; x < (i + 1) * frame; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // Coverage of the pixel by the disc: 1 from half a pixel inside the edge, 0.5 on
                // it and 0 from half a pixel outside, which smooths the rim.
                const float disc = Clamp01(0.5f - CircleSdf(px, py, cx, cy, r));
                if (disc <= 0.f) {
                    continue;
                }
                const float nx = (px - cx) / r;
                // A pixel kept for the soft rim may lie slightly outside the circle. The clamp
                // stops the square root below from getting a negative number.
                const float ny = std::clamp((py - cy) / r, -1.f, 1.f);
                // Scales the shadow edge by the half width of the disc in this row, which bends it
                // into half an ellipse that meets the rim at both poles. At ny = 0.6 the half
                // width is 0.8, so 0.55 becomes 0.44.
                const float terminator = shadow[i] * std::sqrt(1.f - ny * ny);
                // The distance from the shadow edge in pixels, turned into a ramp 2 px wide and
                // centred on that edge.
                const float lit = Clamp01((nx - terminator) * r * 0.5f + 0.5f);
                // Sampled relative to the disc's own centre with one seed, so all four frames show
                // the same markings and only the shadow moves.
                const float n = Fbm(nx * 1.7f, ny * 1.7f, 4, 7u);
                const Rgb surface = Mix(Hex(0xf5f0dc), Hex(0xc8c4b4), Smoothstep(-0.05f, 0.3f, n));
                const Rgb earthshine = Hex(0x1c2440);
                // The dark side is kept at 0.3 of full opacity, so it shows faintly instead of
                // leaving a hole in the disc.
                c.Blend(x, y, Mix(earthshine, surface, lit), disc * (0.3f + 0.7f * lit));
            }
        }
    }
    c.Save(path.string());
}

// A raven perched, facing left; drawn at twice the size it is shown.
void Raven(const fs::path& path) {
    Canvas c(240, 200);
    const Rgb black = Hex(0x12141c);
    const Rgb sheen = Hex(0x3d4d72);
    // Shared by tail, body, head and wing, so their shading runs on from one to the next. The
    // sheen is strongest at y = 40 and fades out by y = 160, and the noise is stretched sideways
    // into short streaks.
    auto feathers = [=](float x, float y) {
        const float n = Fbm(x / 10.f, y / 6.f, 3, 191);
        return Mix(black, sheen, Clamp01(0.55f * (1.f - (y - 40.f) / 120.f) + 0.35f * n));
    };
    // The parts are painted from back to front. The legs start at y = 146, inside the body's
    // ellipse, so the body drawn later hides their tops.
    Capsule(c, 118.f, 146.f, 112.f, 192.f, 3.5f, Hex(0x1b1b20));
    Capsule(c, 140.f, 146.f, 142.f, 192.f, 3.5f, Hex(0x1b1b20));
    Capsule(c, 100.f, 194.f, 126.f, 194.f, 3.f, Hex(0x1b1b20));
    Capsule(c, 130.f, 194.f, 156.f, 194.f, 3.f, Hex(0x1b1b20));
    // The root of the tail reaches into the body, which is filled afterwards and covers the join.
    const std::vector<Vec2> tail = {{160.f, 112.f}, {236.f, 152.f}, {226.f, 166.f}, {150.f, 142.f}};
    c.Fill([&tail](float x, float y) { return PolygonSdf(tail, x, y); }, feathers, 1.f, 140, 100,
           240, 172);
    c.Fill([](float x, float y) { return EllipseSdf(x, y, 128.f, 112.f, 62.f, 38.f); }, feathers,
           1.f, 60, 70, 196, 156);
    // A thick neck that bridges body and head; the head is drawn over its upper end.
    Capsule(c, 72.f, 76.f, 108.f, 100.f, 24.f, black);
    c.Fill([](float x, float y) { return CircleSdf(x, y, 70.f, 70.f, 27.f); }, feathers, 1.f, 38,
           38, 102, 102);
    // The base lies inside the head, so no gap shows. Subtracting 1 from the distance grows the
    // shape by a pixel and rounds its corners.
    const std::vector<Vec2> beak = {{48.f, 60.f}, {6.f, 76.f}, {48.f, 84.f}};
    c.Fill([&beak](float x, float y) { return PolygonSdf(beak, x, y) - 1.f; }, Hex(0x22232a), 1.f,
           0, 54, 54, 90);
    // Folded wing with a few lighter feather edges.
    c.Fill([](float x, float y) { return EllipseSdf(x, y, 142.f, 108.f, 52.f, 26.f); },
           [=](float x, float y) { return Scale(feathers(x, y), 0.8f); }, 1.f, 86, 78, 198, 138);
    // Each edge starts 16 px to the right of the one before and 3 px lower: (120, 104), (136,
    // 107), (152, 110), (168, 113).
    for (int i = 0; i < 4; ++i) {
        const float x0 = 120.f + static_cast<float>(i) * 16.f;
        Capsule(c, x0, 104.f + static_cast<float>(i) * 3.f, x0 + 40.f,
                118.f + static_cast<float>(i) * 4.f, 1.f, sheen, 0.8f);
    }
    c.Fill([](float x, float y) { return CircleSdf(x, y, 60.f, 64.f, 5.f); }, Hex(0xf1e2b0), 1.f,
           52, 56, 68, 72);
    // The pupil sits 1 px left of the pale eye's centre, towards the beak.
    c.Fill([](float x, float y) { return CircleSdf(x, y, 59.f, 64.f, 2.5f); }, Hex(0x0a0a0e), 1.f,
           54, 58, 66, 70);
    c.Save(path.string());
}

// Ève, the innkeeper: a figure in a teal dress and red shawl, lantern in hand.
void Eve(const fs::path& path) {
    const int w = 160;
    const int h = 330;
    Canvas c(w, h);
    // The lantern's centre, used by the glow, the warm tint and the lantern itself. The hand, the
    // hoop, the fill boxes and the flame's gradient hold plain numbers that fit this spot, so
    // moving it means changing them too.
    const float lx = 36.f;
    const float ly = 214.f;
    c.Glow(lx, ly, 34.f, Hex(0xffb347), 0.5f);
    // Warm light from the lantern on the side that faces it.
    auto lit = [=](Rgb base, float x, float y) {
        // The tint is 45% up to 15 px from the lantern, about half of that at 47 px, and nothing
        // from 80 px on.
        const float d = std::hypot(x - lx, y - ly);
        return Mix(base, Hex(0xf2a860), 0.45f * (1.f - Smoothstep(15.f, 80.f, d)));
    };
    const std::vector<Vec2> dress = {{64.f, 96.f}, {98.f, 96.f}, {134.f, 326.f}, {28.f, 326.f}};
    c.Fill([&dress](float x, float y) { return PolygonSdf(dress, x, y) - 4.f; },
           [=](float x, float y) {
               // Vertical folds about 44 px apart that start at y = 180 and reach full depth at y
               // = 320, so the bodice stays smooth. Brightness then swings between 0.87 and 1.03.
               const float fold = 0.08f * std::sin((x - 80.f) / 7.f) * Clamp01((y - 180.f) / 140.f);
               return Scale(lit(Hex(0x1f4352), x, y), 0.95f + fold);
           },
           1.f, 10, 80, 150, 330);
    const std::vector<Vec2> apron = {{70.f, 150.f}, {94.f, 150.f}, {106.f, 296.f}, {58.f, 296.f}};
    c.Fill([&apron](float x, float y) { return PolygonSdf(apron, x, y) - 2.f; },
           [=](float x, float y) { return lit(Hex(0x8c826f), x, y); }, 1.f, 48, 140, 116, 304);
    // Arm down to the lantern, under the shawl.
    Capsule(c, 62.f, 104.f, 44.f, 186.f, 8.f, Hex(0x1b3a48));
    c.Fill([=](float x, float y) { return CircleSdf(x, y, 41.f, 190.f, 6.5f); }, Hex(0xd9a588), 1.f,
           30, 180, 52, 200);
    // Drawn after the arm, so it covers the shoulder end at (62, 104). The lowest corner, (81,
    // 152), forms the point of the shawl.
    const std::vector<Vec2> shawl = {
        {50.f, 88.f}, {112.f, 88.f}, {104.f, 122.f}, {81.f, 152.f}, {58.f, 122.f}};
    c.Fill([&shawl](float x, float y) { return PolygonSdf(shawl, x, y) - 5.f; },
           [=](float x, float y) { return lit(Hex(0x6e2830), x, y); }, 1.f, 38, 76, 124, 162);
    // The lantern: a hoop, a dark frame and the flame behind glass.
    Capsule(c, 38.f, 192.f, 37.f, 200.f, 1.5f, Hex(0x1d1812));
    c.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, lx, ly, 11.f, 15.f, 3.f); },
           Hex(0x1d1812), 1.f, 22, 196, 50, 234);
    // The glass is 4 px smaller than the frame on every side, which leaves the dark frame showing.
    // The flame's colour runs over the height of the glass, y 203 to 225.
    c.Fill([=](float x, float y) { return RoundedBoxSdf(x, y, lx, ly, 7.f, 11.f, 2.f); },
           [=](float, float y) {
               return Mix(Hex(0xfff0b8), Hex(0xffa040), Clamp01((y - 203.f) / 22.f));
           },
           1.f, 26, 200, 46, 228);
    // Neck, head, hair and bun.
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 81.f, 82.f, 7.f, 10.f, 3.f); },
           Hex(0xb98468), 1.f, 70, 68, 92, 96);
    c.Fill([](float x, float y) { return EllipseSdf(x, y, 81.f, 56.f, 17.f, 21.f); },
           [=](float x, float y) { return lit(Hex(0xd09c80), x, y); }, 1.f, 60, 32, 102, 80);
    c.Fill(
        [](float x, float y) {
            // The smaller of two distances is the union of both shapes, so hair and bun are filled
            // as one piece without a seam.
            return std::min(EllipseSdf(x, y, 83.f, 45.f, 19.f, 12.f),
                            CircleSdf(x, y, 97.f, 35.f, 11.f));
        },
        Hex(0x4a2a22), 1.f, 60, 20, 112, 60);
    c.Save(path.string());
}

// A hanging wooden sign board, left plain for the café's name.
void Sign(const fs::path& path) {
    const int w = 460;
    const int h = 100;
    Canvas c(w, h);
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 230.f, 50.f, 226.f, 46.f, 10.f); },
           Hex(0x22150c), 1.f, 0, 0, w, h);
    c.Fill([](float x, float y) { return RoundedBoxSdf(x, y, 230.f, 50.f, 220.f, 40.f, 7.f); },
           [](float x, float y) {
               // Noise stretched 30 times further along x than along y gives long streaks, the
               // grain of the wood.
               const float grain = Fbm(x / 90.f, y / 3.f, 4, 197);
               return Scale(Mix(Hex(0x4a2d18), Hex(0x6a4424), Clamp01(0.5f + grain)), 0.75f);
           },
           1.f, 0, 0, w, h);
    c.Fill(
        [](float x, float y) {
            return std::fabs(RoundedBoxSdf(x, y, 230.f, 50.f, 210.f, 31.f, 5.f)) - 0.8f;
        },
        Hex(0xd9bd7e), 0.7f, 0, 0, w, h);
    // Four nail heads, placed at the corners of the gilt outline, which spans x 20 to 440 and y 19
    // to 81.
    for (float x : {20.f, 440.f}) {
        for (float y : {18.f, 82.f}) {
            c.Fill([=](float px, float py) { return CircleSdf(px, py, x, y, 3.f); }, Hex(0xb9a48a),
                   1.f, Floor(x - 5), Floor(y - 5), Ceil(x + 5), Ceil(y + 5));
        }
    }
    c.Save(path.string());
}

}  // namespace

// Each call draws on its own canvas and saves its own file, so the calls may be reordered freely
// once the folders exist.
void MakeSprites(const fs::path& assetRoot) {
    const fs::path dir = assetRoot / "Sprites";
    // Creates missing parent folders as well and accepts folders that already exist, so a second
    // run simply goes over the same tree.
    for (const char* sub : {"ui", "sheets", "creatures", "characters", "village"}) {
        fs::create_directories(dir / sub);
    }
    Button(dir / "ui" / "button.png", false);
    Button(dir / "ui" / "button_hover.png", true);
    Panel(dir / "ui" / "panel_large.png", 1040, 440);
    Panel(dir / "ui" / "panel_wide.png", 900, 190);
    Panel(dir / "ui" / "panel_low.png", 780, 150);
    TitlePlate(dir / "ui" / "title_plate.png");
    HintPlate(dir / "ui" / "hint_plate.png");
    MoonPhases(dir / "sheets" / "moon_phases.png");
    Raven(dir / "creatures" / "raven.png");
    Eve(dir / "characters" / "eve.png");
    Sign(dir / "village" / "sign.png");
}
