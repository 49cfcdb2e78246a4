/*
 * Draws the stem pictures in code. stemPicturePNG looks a scene name up in a fixed table of six
 * drawing functions, paints a 480×240 sky-coloured canvas, lets the scene paint over it and
 * returns the PNG bytes, or nothing for an unknown name. Each scene uses PngImage primitives plus
 * the shared person and sun helpers. Later calls paint over earlier ones, so each scene draws its
 * background first and its foreground last.
 */
#include "tools/sample_service/StemPictures.h"

#include <functional>
#include <map>

#include "tools/sample_service/PngImage.h"

namespace sampleservice {
namespace {

using Color = PngImage::Color;

// Every scene's coordinates are fixed numbers laid out for this canvas size.
constexpr int kWidth = 480;
constexpr int kHeight = 240;

constexpr Color kSky{198, 226, 248};
constexpr Color kGrass{120, 184, 96};
constexpr Color kSkin{240, 196, 160};
constexpr Color kHair{92, 64, 44};
constexpr Color kTrousers{60, 72, 110};
constexpr Color kWhite{255, 255, 255};
constexpr Color kDark{48, 52, 60};
constexpr Color kGrey{150, 156, 166};

// A standing figure whose feet touch `feet`, `height` pixels tall, arms down or raised.
void person(PngImage& picture, int x, int feet, int height, Color shirt, bool armsUp = false) {
    // For height 80 and feet 220: head = 10, headY = 150, shoulders = 165, hips = 188, limb = 6,
    // and the hands reach 182 with arms down or 152 with arms up. The head's top is headY − head =
    // 140 = feet − height, so the figure spans exactly height pixels. The max floors keep small
    // figures visible.
    const int head = std::max(4, height / 8);
    const int headY = feet - height + head;
    const int shoulders = headY + head + height / 14;
    const int hips = feet - height * 2 / 5;
    const int limb = std::max(3, height / 12);
    // Legs, torso and arms come first, then the head, so the head covers the top end of the torso.
    picture.drawLine(x, hips, x - height / 8, feet, limb, kTrousers);
    picture.drawLine(x, hips, x + height / 8, feet, limb, kTrousers);
    picture.drawLine(x, shoulders, x, hips, std::max(6, height / 5), shirt);
    const int hands = armsUp ? shoulders - height / 6 : hips - height / 12;
    picture.drawLine(x, shoulders, x - height / 5, hands, limb, shirt);
    picture.drawLine(x, shoulders, x + height / 5, hands, limb, shirt);
    picture.fillCircle(x, headY, head, kSkin);
    // The hair is a strip across the head's upper part, 2·head + 1 wide to cover the circle's full
    // diameter.
    picture.fillRect(x - head, headY - head, 2 * head + 1, head / 2 + 1, kHair);
}

void sun(PngImage& picture, int x, int y) {
    for (int ray = 0; ray < 8; ++ray) {
        static constexpr int kRays[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        // Axis rays reach 34 pixels and diagonal rays about 48 (34·√2). The disc of radius 22
        // drawn afterwards covers their inner ends.
        picture.drawLine(x, y, x + kRays[ray][0] * 34, y + kRays[ray][1] * 34, 3, {250, 200, 60});
    }
    picture.fillCircle(x, y, 22, {252, 210, 70});
}

// Children play football in front of their school.
void football(PngImage& picture) {
    picture.fillRect(0, 150, kWidth, kHeight - 150, kGrass);
    picture.fillRect(250, 40, 200, 110, {222, 180, 150});
    picture.fillTriangle(240, 42, 460, 42, 350, 8, {176, 80, 64});
    // The windows sit at x = 266, 312, 358 and 404, each 28 wide, all inside the wall from 250 to
    // 450.
    for (int column = 0; column < 4; ++column) picture.fillRect(266 + column * 46, 62, 28, 28, {170, 206, 232});
    picture.fillRect(336, 104, 28, 46, {120, 80, 56});
    picture.drawText(314, 48, "ECOLE", 2, kWhite);
    // The goal, then the players and the ball.
    picture.drawLine(20, 200, 20, 120, 5, kWhite);
    picture.drawLine(120, 200, 120, 120, 5, kWhite);
    picture.drawLine(20, 120, 120, 120, 5, kWhite);
    // Net strands every 16 pixels, from 36 to 116, fill the goal between its posts at 20 and 120.
    for (int net = 36; net < 120; net += 16) picture.drawLine(net, 122, net, 198, 1, {220, 230, 220});
    person(picture, 168, 214, 78, {220, 60, 60}, true);
    person(picture, 262, 220, 82, {50, 110, 200});
    picture.fillCircle(214, 206, 11, kWhite);
    picture.fillCircle(214, 206, 4, kDark);
}

// A train waits at platform three, bound for Lyon.
void station(PngImage& picture) {
    picture.fillRect(0, 0, kWidth, kHeight, {214, 218, 226});
    picture.fillRect(0, 150, kWidth, 14, kGrey);
    picture.fillRect(0, 164, kWidth, kHeight - 164, {190, 190, 186});
    picture.fillRect(30, 70, 360, 80, {40, 96, 176});
    // The triangle is the locomotive's sloped nose, carrying the body on from x = 390 to 450.
    picture.fillTriangle(390, 70, 390, 150, 450, 150, {40, 96, 176});
    picture.fillRect(30, 128, 420, 8, kWhite);
    for (int window = 0; window < 6; ++window) picture.fillRect(44 + window * 56, 84, 40, 30, {200, 228, 246});
    // The wheels, centred at y = 152 with radius 12, straddle the platform-edge strip that runs
    // from 150 to 164.
    for (int wheel : {70, 130, 300, 360}) picture.fillCircle(wheel, 152, 12, kDark);
    picture.fillRect(150, 14, 180, 44, {30, 40, 60});
    picture.drawText(164, 22, "QUAI 3", 4, kWhite);
    picture.drawText(196, 46, "LYON", 2, {250, 200, 60});
    person(picture, 420, 224, 70, {210, 120, 40});
    picture.fillRect(436, 196, 18, 24, {120, 70, 40});
}

// Someone cuts onions on a board, next to a pan on the stove.
void kitchen(PngImage& picture) {
    picture.fillRect(0, 0, kWidth, kHeight, {244, 238, 226});
    // Tile lines every 30 pixels cover only the wall above the counter top at y = 140.
    for (int x = 0; x < kWidth; x += 30) picture.fillRect(x, 0, 1, 140, {222, 214, 200});
    for (int y = 0; y < 140; y += 30) picture.fillRect(0, y, kWidth, 1, {222, 214, 200});
    picture.fillRect(0, 140, kWidth, kHeight - 140, {168, 120, 80});
    picture.fillRect(0, 140, kWidth, 10, {196, 150, 104});
    picture.fillRect(40, 118, 170, 22, {214, 176, 120});
    for (int onion : {74, 110}) {
        picture.fillCircle(onion, 104, 14, {170, 90, 150});
        picture.fillTriangle(onion - 4, 92, onion + 4, 92, onion, 80, {120, 160, 70});
    }
    picture.fillCircle(150, 112, 8, {230, 210, 230});
    picture.fillCircle(166, 112, 8, {230, 210, 230});
    picture.drawLine(180, 100, 236, 84, 5, kGrey);
    picture.drawLine(236, 84, 262, 76, 7, kDark);
    picture.fillRect(290, 126, 150, 14, kDark);
    picture.fillRect(318, 104, 64, 20, {80, 84, 92});
    picture.fillCircle(318, 114, 10, {80, 84, 92});
    picture.fillCircle(382, 114, 10, {80, 84, 92});
    picture.drawLine(386, 110, 450, 100, 7, kDark);
    for (int steam : {334, 350, 366}) picture.drawLine(steam, 96, steam + 6, 66, 3, {200, 200, 200});
}

// Rain since the morning: clouds, drops and a passer-by under an umbrella.
void rain(PngImage& picture) {
    picture.fillRect(0, 0, kWidth, kHeight, {176, 186, 198});
    picture.fillRect(0, 196, kWidth, kHeight - 196, {110, 116, 124});
    for (auto [x, y, r] :
         {std::tuple{80, 46, 34}, {130, 36, 42}, {180, 50, 32}, {330, 40, 36}, {380, 32, 44}, {430, 46, 30}}) {
        picture.fillCircle(x, y, r, {120, 126, 138});
    }
    for (int x = 20; x < kWidth; x += 26) {
        // Each column's first drop starts at 84, 98 or 112 by x % 3, so neighbouring columns are
        // staggered: x = 20 starts at 112, 46 at 98 and 72 at 84. Drops then repeat every 42
        // pixels down to 190.
        for (int y = 84 + (x % 3) * 14; y < 190; y += 42) picture.drawLine(x, y, x - 4, y + 12, 2, {70, 110, 190});
    }
    person(picture, 240, 226, 96, {200, 60, 70}, true);
    // This figure's raised right hand lands at (259, 144), so the umbrella's handle runs down to
    // it. The canopy, drawn last, has its base at y = 118, above the head's top at 130.
    picture.drawLine(259, 116, 259, 146, 3, kDark);
    picture.fillTriangle(195, 118, 323, 118, 259, 76, {40, 150, 120});
}

// The whole family leaves on holiday: two parents, two children, a suitcase, the sea.
void family(PngImage& picture) {
    picture.fillRect(0, 130, kWidth, 40, {70, 150, 210});
    picture.fillRect(0, 170, kWidth, kHeight - 170, {236, 214, 160});
    sun(picture, 410, 54);
    // Two adults 104 and 98 tall and two children 64 and 60 tall with raised arms all stand on y =
    // 226.
    person(picture, 90, 226, 104, {60, 120, 190});
    person(picture, 160, 226, 98, {220, 90, 120});
    person(picture, 222, 226, 64, {250, 190, 50}, true);
    person(picture, 276, 226, 60, {110, 180, 90}, true);
    picture.fillRect(330, 176, 56, 46, {180, 60, 50});
    // Three dark strokes form the suitcase's handle above its top edge at y = 176.
    picture.drawLine(346, 176, 346, 166, 3, kDark);
    picture.drawLine(370, 176, 370, 166, 3, kDark);
    picture.drawLine(346, 166, 370, 166, 3, kDark);
}

// A bicycle: two wheels, brakes and a little bell.
void bicycle(PngImage& picture) {
    picture.fillRect(0, 0, kWidth, kHeight, {236, 242, 248});
    picture.fillRect(0, 206, kWidth, kHeight - 206, {200, 206, 214});
    constexpr Color kFrame{210, 60, 50};
    for (int wheel : {140, 340}) {
        picture.strokeCircle(wheel, 150, 56, 8, kDark);
        picture.fillCircle(wheel, 150, 6, kGrey);
        for (int spoke = -1; spoke <= 1; ++spoke) {
            // Spokes −1, 0 and 1 give three lines of different slopes, all crossing at the hub.
            picture.drawLine(wheel - 46, 150 + spoke * 24, wheel + 46, 150 - spoke * 24, 1, kGrey);
        }
    }
    // The frame joins the rear hub (140, 150), the crank (220, 150), the seat point (200, 84) and
    // the head point (316, 84) to the front hub (340, 150). The stem, handlebar, saddle, bell and
    // crank disc follow.
    picture.drawLine(140, 150, 220, 150, 7, kFrame);
    picture.drawLine(220, 150, 200, 84, 7, kFrame);
    picture.drawLine(200, 84, 316, 84, 7, kFrame);
    picture.drawLine(316, 84, 220, 150, 7, kFrame);
    picture.drawLine(140, 150, 200, 84, 7, kFrame);
    picture.drawLine(316, 84, 340, 150, 7, kFrame);
    picture.drawLine(316, 84, 306, 52, 6, kFrame);
    picture.drawLine(284, 52, 330, 52, 6, kDark);
    picture.fillRect(180, 68, 44, 10, kDark);
    picture.fillCircle(296, 44, 9, {250, 200, 60});
    picture.fillCircle(220, 150, 12, kGrey);
}

}  // namespace

std::optional<std::string> stemPicturePNG(std::string_view name) {
    // The table is built on the first call only, and the C++ rules make concurrent first calls
    // wait for it. Its keys view string literals, so they stay valid.
    static const std::map<std::string_view, std::function<void(PngImage&)>> kScenes = {
        {"football", football}, {"station", station}, {"kitchen", kitchen},
        {"rain", rain},         {"family", family},   {"bicycle", bicycle},
    };
    const auto scene = kScenes.find(name);
    if (scene == kScenes.end()) return std::nullopt;
    // Scenes that fill the whole canvas paint over this sky; the others keep it as their
    // background.
    PngImage picture(kWidth, kHeight, kSky);
    scene->second(picture);
    return picture.encoded();
}

}  // namespace sampleservice
