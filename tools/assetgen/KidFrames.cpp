#include "KidFrames.h"

#include <cmath>

#include "Palette.h"
#include "CairoRaster.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOutline = 1.2;  // width of the dark edge around each part

double Rad(double degrees) { return degrees * kPi / 180.0; }

struct Point {
  double X, Y;
};

// A point at distance len from p, in the direction angle degrees from
// straight down, positive towards +x.
Point Along(Point p, double angle, double len) {
  return {p.X + len * std::sin(Rad(angle)), p.Y + len * std::cos(Rad(angle))};
}

void Capsule(cairo_t* cr, Point a, Point b, double width, Colour fill) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, a.X, a.Y);
  cairo_line_to(cr, b.X, b.Y);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, width + 2 * kOutline);
  cairo_stroke_preserve(cr);
  SetColour(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Disc(cairo_t* cr, Point c, double r, Colour fill, double outline = kOutline) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.X, c.Y, r, 0, 2 * kPi);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, outline);
  cairo_stroke(cr);
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void FillAndOutline(cairo_t* cr, Colour fill) {
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, kOutline);
  cairo_stroke(cr);
}

// Skin, shirt and shorts; the far side of the body is drawn a shade darker.
const Colour kSkin{0.80, 0.56, 0.38};
const Colour kSkinFar{0.70, 0.47, 0.31};
const Colour kHair{0.23, 0.15, 0.13};
const Colour kShirt{1.00, 1.00, 0.98};
const Colour kShirtFar{0.86, 0.88, 0.92};
const Colour kShorts{0.85, 0.20, 0.20};
const Colour kShortsFar{0.70, 0.14, 0.16};
const Colour kShoe{0.33, 0.24, 0.22};
const Colour kSock{0.97, 0.97, 0.97};
const Colour kPack{1.00, 0.78, 0.18};
const Colour kPackDark{0.90, 0.60, 0.10};
const Colour kCheek{0.95, 0.50, 0.50};

// One leg seen from the side: thigh in the shorts, shin, sock and shoe.
void SideLeg(cairo_t* cr, Point hip, double thigh, double knee, bool far) {
  const Point kneeAt = Along(hip, thigh, 11.5);
  const Point ankle = Along(kneeAt, thigh - knee, 10.5);
  Capsule(cr, kneeAt, ankle, 4.6, far ? kSkinFar : kSkin);
  Capsule(cr, Along(ankle, thigh - knee, -2.0), ankle, 4.8, kSock);
  // The shoe points forward, along the foot, level when the shin is upright.
  const double footAngle = thigh - knee + 90;
  Capsule(cr, Along(ankle, footAngle, -1.2), Along(ankle, footAngle, 4.6), 4.2, kShoe);
  Capsule(cr, hip, Along(hip, thigh, 7.0), 7.4, far ? kShortsFar : kShorts);
}

void SideArm(cairo_t* cr, Point shoulder, double swing, bool far) {
  const Point elbow = Along(shoulder, swing, 8.0);
  const Point wrist = Along(elbow, swing + 25, 7.0);
  Capsule(cr, elbow, wrist, 3.8, far ? kSkinFar : kSkin);
  Disc(cr, Along(wrist, swing + 25, 1.0), 2.3, far ? kSkinFar : kSkin);
  Capsule(cr, shoulder, Along(shoulder, swing, 5.0), 5.6, far ? kShirtFar : kShirt);
}

void SideHead(cairo_t* cr, Point c) {
  // Hair behind the head, then the face, then the fringe on top.
  Disc(cr, {c.X - 1.2, c.Y - 0.8}, 12.6, kHair);
  Disc(cr, {c.X + 0.6, c.Y + 0.6}, 11.6, kSkin);
  cairo_new_path(cr);
  cairo_move_to(cr, c.X - 12.6, c.Y + 2);
  cairo_curve_to(cr, c.X - 13, c.Y - 12, c.X - 2, c.Y - 16, c.X + 8, c.Y - 11);
  cairo_curve_to(cr, c.X + 12.5, c.Y - 8, c.X + 12.5, c.Y - 5, c.X + 12, c.Y - 3.5);
  cairo_curve_to(cr, c.X + 6, c.Y - 6.5, c.X + 1, c.Y - 5, c.X - 3, c.Y - 3);
  cairo_curve_to(cr, c.X - 5, c.Y + 1, c.X - 8, c.Y + 4, c.X - 12.6, c.Y + 2);
  cairo_close_path(cr);
  FillAndOutline(cr, kHair);
  // A small ear where the hair meets the face.
  Disc(cr, {c.X - 2.4, c.Y + 3.0}, 1.9, kSkin, 0.7);
  // Eye with a highlight, cheek and smile.
  SetColour(cr, kInk);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.X + 6.0, c.Y + 0.5, 1.7, 0, 2 * kPi);
  cairo_fill(cr);
  SetColour(cr, {1, 1, 1});
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.X + 6.5, c.Y - 0.1, 0.6, 0, 2 * kPi);
  cairo_fill(cr);
  SetColour(cr, kCheek, 0.8);
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.X + 4.8, c.Y + 4.6, 1.9, 0, 2 * kPi);
  cairo_fill(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.0);
  cairo_new_path(cr);
  cairo_move_to(cr, c.X + 6.5, c.Y + 6.2);
  cairo_curve_to(cr, c.X + 7.8, c.Y + 7.8, c.X + 9.6, c.Y + 7.8, c.X + 10.6, c.Y + 6.0);
  cairo_stroke(cr);
}

struct Pose {
  double NearThigh, NearKnee, FarThigh, FarKnee;  // degrees; knee bends the shin back
  double NearArm, FarArm;
  double Bob;  // body raised by this many pixels
};

// Frame 1 stands; frames 2 to 7 are the walk at phases 1/7 .. 6/7 of a stride,
// so that 2, 3, 4, 5, 6, 7, 1 loops as one even stride.
Pose WalkPose(int phaseSeventh) {
  if (phaseSeventh == 0) return {2, 0, -2, 0, -6, 6, 0};
  const double phi = phaseSeventh / 7.0;
  const double swing = 27;
  auto knee = [](double psi) {
    // The knee bends while the foot swings forward (from toe-off to heel strike).
    psi -= std::floor(psi);
    const double t = psi >= 0.75 ? psi - 0.75 : psi + 0.25;
    return t <= 0.5 ? 48 * std::sin(2 * kPi * t) : 0.0;
  };
  Pose p;
  p.NearThigh = swing * std::sin(2 * kPi * phi);
  p.FarThigh = -p.NearThigh;
  p.NearKnee = knee(phi);
  p.FarKnee = knee(phi + 0.5);
  p.NearArm = -0.9 * p.NearThigh;
  p.FarArm = -p.NearArm;
  p.Bob = 1.2 * std::cos(4 * kPi * phi) - 0.2;
  return p;
}

void DrawSide(cairo_t* cr, const Pose& pose) {
  const double lift = -pose.Bob;
  const Point hip{29.5, 47.0 + lift};
  const Point shoulder{30.0, 33.0 + lift};
  SideArm(cr, shoulder, pose.FarArm, true);
  SideLeg(cr, hip, pose.FarThigh, pose.FarKnee, true);
  // Backpack on the back, behind the torso.
  RoundedBox(cr, 17.5, 31.5 + lift, 9.5, 15, 3);
  FillAndOutline(cr, kPackDark);
  // Torso: shirt, with the shorts' waistband at the bottom.
  RoundedBox(cr, 23.0, 29.0 + lift, 14.0, 19.5, 4.5);
  FillAndOutline(cr, kShirt);
  RoundedBox(cr, 23.0, 44.0 + lift, 14.0, 6.0, 2.0);
  FillAndOutline(cr, kShorts);
  SideLeg(cr, hip, pose.NearThigh, pose.NearKnee, false);
  // Backpack strap over the shoulder, in front of the shirt.
  SetColour(cr, kPack);
  cairo_set_line_width(cr, 2.4);
  cairo_new_path(cr);
  cairo_move_to(cr, 25.5, 30.5 + lift);
  cairo_curve_to(cr, 29, 32 + lift, 29.5, 38 + lift, 27.0, 43 + lift);
  cairo_stroke(cr);
  RoundedBox(cr, 16.0, 33.0 + lift, 7.0, 11.0, 2.5);
  FillAndOutline(cr, kPack);
  SideArm(cr, shoulder, pose.NearArm, false);
  SideHead(cr, {31.0, 17.0 + lift});
}

void FrontLeg(cairo_t* cr, double x, double outward) {
  const Point hip{x, 47.0};
  const Point knee{x + outward * 0.4, 58.5};
  const Point ankle{x + outward, 68.5};
  Capsule(cr, knee, ankle, 4.8, kSkin);
  Capsule(cr, {ankle.X, ankle.Y - 2}, ankle, 5.0, kSock);
  Capsule(cr, {ankle.X - 1.5 + outward, ankle.Y + 1.8}, {ankle.X + 1.5 + outward, ankle.Y + 1.8},
          4.6, kShoe);
  Capsule(cr, hip, {hip.X + outward * 0.3, 54.0}, 7.6, kShorts);
}

}  // namespace

void DrawKidFront(cairo_t* cr, bool waving) {
  FrontLeg(cr, 25.5, -1.5);
  FrontLeg(cr, 34.5, 1.5);
  // Backpack straps peek out at the sides; the pack itself is behind.
  RoundedBox(cr, 19.0, 29.0, 22.0, 19.5, 5.5);
  FillAndOutline(cr, kShirt);
  RoundedBox(cr, 20.0, 44.0, 20.0, 6.5, 2.0);
  FillAndOutline(cr, kShorts);
  // Straps and the red tie of the school uniform.
  SetColour(cr, kPack);
  cairo_set_line_width(cr, 2.6);
  cairo_move_to(cr, 22.5, 30.0);
  cairo_line_to(cr, 23.0, 43.5);
  cairo_move_to(cr, 37.5, 30.0);
  cairo_line_to(cr, 37.0, 43.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, 28.3, 30.0);
  cairo_line_to(cr, 31.7, 30.0);
  cairo_line_to(cr, 31.0, 32.0);
  cairo_line_to(cr, 32.2, 39.5);
  cairo_line_to(cr, 30.0, 41.5);
  cairo_line_to(cr, 27.8, 39.5);
  cairo_line_to(cr, 29.0, 32.0);
  cairo_close_path(cr);
  FillAndOutline(cr, kShorts);
  // Arms: the left hangs, the right waves or hangs.
  Capsule(cr, {19.5, 33.0}, {17.0, 45.0}, 3.9, kSkin);
  Disc(cr, {16.8, 46.0}, 2.4, kSkin);
  Capsule(cr, {20.0, 32.0}, {18.8, 36.5}, 5.4, kShirt);
  if (waving) {
    Capsule(cr, {40.5, 33.0}, {48.0, 25.0}, 3.9, kSkin);
    Capsule(cr, {48.0, 25.0}, {50.5, 16.5}, 3.9, kSkin);
    Disc(cr, {51.0, 15.0}, 2.6, kSkin);
    Capsule(cr, {40.0, 32.5}, {43.5, 29.5}, 5.4, kShirt);
  } else {
    Capsule(cr, {40.5, 33.0}, {43.0, 45.0}, 3.9, kSkin);
    Disc(cr, {43.2, 46.0}, 2.4, kSkin);
    Capsule(cr, {40.0, 32.0}, {41.2, 36.5}, 5.4, kShirt);
  }
  // Head: hair behind, face, fringe, ears, eyes, cheeks and a big smile.
  const Point c{30.0, 17.0};
  Disc(cr, {c.X, c.Y - 1.0}, 12.8, kHair);
  Disc(cr, {c.X - 11.0, c.Y + 2.5}, 2.6, kSkin);
  Disc(cr, {c.X + 11.0, c.Y + 2.5}, 2.6, kSkin);
  Disc(cr, {c.X, c.Y + 1.2}, 11.4, kSkin);
  cairo_new_path(cr);
  cairo_move_to(cr, c.X - 12.3, c.Y + 0.5);
  cairo_curve_to(cr, c.X - 12.5, c.Y - 13, c.X + 12.5, c.Y - 13, c.X + 12.3, c.Y + 0.5);
  cairo_curve_to(cr, c.X + 9, c.Y - 5, c.X + 4, c.Y - 4.5, c.X + 1, c.Y - 6.5);
  cairo_curve_to(cr, c.X - 2, c.Y - 3.5, c.X - 8, c.Y - 5, c.X - 12.3, c.Y + 0.5);
  cairo_close_path(cr);
  FillAndOutline(cr, kHair);
  for (double dx : {-4.5, 4.5}) {
    SetColour(cr, kInk);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.X + dx, c.Y + 1.5, 1.7, 0, 2 * kPi);
    cairo_fill(cr);
    SetColour(cr, {1, 1, 1});
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.X + dx + 0.5, c.Y + 0.9, 0.6, 0, 2 * kPi);
    cairo_fill(cr);
    SetColour(cr, kCheek, 0.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.X + dx * 1.6, c.Y + 5.2, 1.9, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, c.X - 3.6, c.Y + 5.6);
  cairo_curve_to(cr, c.X - 2.0, c.Y + 9.6, c.X + 2.0, c.Y + 9.6, c.X + 3.6, c.Y + 5.6);
  cairo_close_path(cr);
  FillAndOutline(cr, {0.78, 0.25, 0.25});
}

std::vector<TPixelImage> DrawKidFrames() {
  std::vector<TPixelImage> frames;
  auto draw = [&frames](auto paint, bool mirrored) {
    Raster raster(kKidFrameWidth, kKidFrameHeight);
    cairo_t* cr = raster.Cr();
    if (mirrored) {
      cairo_translate(cr, kKidFrameWidth, 0);
      cairo_scale(cr, -1, 1);
    }
    paint(cr);
    frames.push_back(ToKeyedPixels(raster));
  };
  draw([](cairo_t* cr) { DrawKidFront(cr, false); }, false);
  for (bool left : {false, true})
    for (int phase = 0; phase < 7; ++phase)
      draw([phase](cairo_t* cr) { DrawSide(cr, WalkPose(phase)); }, left);
  return frames;
}

}  // namespace assetgen
