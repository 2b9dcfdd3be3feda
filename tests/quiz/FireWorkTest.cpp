// Fireworks: the sine table, how particles are made, how they move, and how a
// firework visits, paints and drops them.
#include <gtest/gtest.h>

#include "GeneratorModel.h"
#include "Graphics.h"
#include "RtlSystem.h"
#include "UFireWork.h"

namespace {

// A particle placed by hand, its random start overwritten.
TFirePoint* Place(TFireWork& firework, std::size_t i, std::int32_t x, std::int32_t y, std::int32_t vx,
                  std::int32_t vy, std::int32_t life) {
  TFirePoint& p = *firework.Particles[i];
  p.X = x;
  p.Y = y;
  p.VX = vx;
  p.VY = vy;
  p.Life = life;
  p.Fall = 0.0;
  return &p;
}

struct TCanvasOn {
  explicit TCanvasOn(int w, int h) : Image(w, h), Dc(&Image), Canvas(&Dc) {}
  TPixelImage Image;
  TDeviceContext Dc;
  TCanvas Canvas;
};

TEST(FirePoint, SineTableIsTruncatedAndKeptWithin4095) {
  const struct { std::int32_t angle, sine, cosine; } cases[] = {
      {0, 0, 4095},       {1, 6, 4095},      {341, 2046, 3548}, {512, 2896, 2896},
      {1024, 4095, 0},    {2048, 0, -4095},  {2049, -6, -4095}, {3072, -4095, 0},
      {4095, -6, 4095},   {4096 + 512, 2896, 2896},             {-1024, -4095, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TFirePoint::Sin(c.angle), c.sine) << c.angle;
    EXPECT_EQ(TFirePoint::Cos(c.angle), c.cosine) << c.angle;
  }
}

// Draws in order: life, the angle of the speed scale, the direction, and a
// replacement for a horizontal speed of 0.
TEST(FirePoint, CreationDrawsLifeScaleAndDirectionInOrder) {
  int replacedSpeeds = 0;
  for (std::uint32_t seed : {0u, 1u, 77u, 123456789u, 4000000000u, 31337u, 99u, 2024u}) {
    for (std::int32_t power : {128, 40}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " power " + std::to_string(power));
      TDraws draws{seed};
      const auto life = static_cast<std::int32_t>(draws.Below(30));
      const std::int32_t r = TFirePoint::Sin(static_cast<std::int32_t>(draws.Below(4096))) * power / 1911;
      const auto a = static_cast<std::int32_t>(draws.Below(4096));
      std::int32_t vx = TFirePoint::Cos(a) * r / 65280;
      const std::int32_t vy = TFirePoint::Sin(a) * r / 65280;
      if (vx == 0) {
        vx = static_cast<std::int32_t>(draws.Below(3)) - 1;
        ++replacedSpeeds;
      }
      SetRandSeed(seed);
      const TFirePoint p(100, 50, power);
      EXPECT_EQ(p.Life, life);
      EXPECT_EQ(p.X, 100);
      EXPECT_EQ(p.Y, 50);
      EXPECT_EQ(p.Power, power);
      EXPECT_EQ(p.VX, vx);
      EXPECT_EQ(p.VY, vy);
      EXPECT_EQ(p.Fall, 0.0);
      EXPECT_EQ(RandSeed(), draws.Seed);
      EXPECT_LE(std::abs(p.VX), 17);
      EXPECT_LE(std::abs(p.VY), 17);
    }
  }
  EXPECT_GT(replacedSpeeds, 0) << "the seeds should include a horizontal speed of 0";
}

TEST(FirePoint, StepsMoveSlowDownAndFallFasterUntilSpent) {
  SetRandSeed(5);
  TFirePoint p(100, 50, 128);
  p.VX = 10;
  p.VY = -5;
  p.Life = 12;
  ASSERT_TRUE(p.Step());
  EXPECT_EQ(p.X, 110);
  EXPECT_EQ(p.Y, 45);
  EXPECT_EQ(p.VX, 8);
  EXPECT_EQ(p.VY, -4);
  EXPECT_EQ(p.Fall, 0.625);
  ASSERT_TRUE(p.Step());
  EXPECT_EQ(p.X, 118);
  EXPECT_EQ(p.Y, 42) << "-4 plus 1 of drift";

  // Speeds shrink by a fifth, truncated, and settle at 4; the drift is
  // rounded half to even (2.5 gives 2, 7.5 gives 8).
  TFirePoint q(0, 0, 128);
  q.VX = 17;
  q.VY = -17;
  q.Life = 12;
  const int speeds[] = {14, 12, 10, 8, 7, 6, 5, 4, 4, 4};
  const int drifts[] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 6};
  for (int i = 0; i < 10; ++i) {
    const std::int32_t y = q.Y, vy = q.VY;
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.VX, speeds[i]) << "step " << i + 1;
    EXPECT_EQ(q.VY, -speeds[i]) << "step " << i + 1;
    EXPECT_EQ(q.Y - y - vy, drifts[i]) << "step " << i + 1;
  }
  EXPECT_EQ(q.Life, 2);
  ASSERT_TRUE(q.Step());
  ASSERT_TRUE(q.Step());
  const TFirePoint spent = q;
  EXPECT_FALSE(q.Step());
  EXPECT_EQ(q.X, spent.X);
  EXPECT_EQ(q.Y, spent.Y);
  EXPECT_EQ(q.Fall, spent.Fall);
  EXPECT_EQ(q.Life, 0);
}

TEST(FireWork, CreatesAtLeastOneParticleAtItsPoint) {
  const struct { std::int32_t count; std::size_t made; } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}, {300, 300}};
  for (const auto& c : cases) {
    SetRandSeed(42);
    const TFireWork firework(70, 80, c.count, 128, 2, RGB(0, 255, 255));
    ASSERT_EQ(firework.Particles.size(), c.made) << c.count;
    for (const auto& p : firework.Particles) {
      EXPECT_EQ(p->X, 70);
      EXPECT_EQ(p->Y, 80);
    }
    EXPECT_EQ(firework.Delay, 2);
    EXPECT_EQ(firework.SkipCount, 0);
    EXPECT_EQ(firework.Color, RGB(0, 255, 255));
  }
}

// With Delay 2 every third visit is a step, counted across particles and
// across calls of Paint.
TEST(FireWork, SkipCountCarriesOverFromParticleToParticleAndFrameToFrame) {
  TFireWork firework(0, 0, 5, 128, 2, RGB(255, 255, 0));
  TFirePoint* p[5];
  for (std::size_t i = 0; i < 5; ++i) p[i] = Place(firework, i, 10 * static_cast<int>(i) + 5, 20, 1, 0, 20);
  TCanvasOn screen(60, 40);

  EXPECT_EQ(firework.Paint(screen.Canvas), 5);
  const int firstX[5] = {5, 15, 26, 35, 45};  // the third particle stepped
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i]->X, firstX[i]) << "particle " << i;
  EXPECT_EQ(firework.SkipCount, 2);

  EXPECT_EQ(firework.Paint(screen.Canvas), 5);
  const int secondX[5] = {6, 15, 26, 36, 45};  // the visits go on counting: the first and fourth step
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i]->X, secondX[i]) << "particle " << i;
  EXPECT_EQ(firework.SkipCount, 1);

  // Every visited particle is a pixel of the firework's colour.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(screen.Image.At(secondX[i], 20), ColorToPixel(RGB(255, 255, 0))) << "particle " << i;
}

TEST(FireWork, SpentParticlesArePaintedOnceMoreAndRemoved) {
  // A particle made with no life is spent at its first step: its pixel is
  // set at the start point and it goes.
  TFireWork single(30, 12, 1, 128, 0, RGB(255, 0, 0));
  Place(single, 0, 30, 12, 3, 3, 0);
  TCanvasOn screen(60, 40);
  EXPECT_EQ(single.Paint(screen.Canvas), 0);
  EXPECT_TRUE(single.Particles.empty());
  EXPECT_EQ(screen.Image.At(30, 12), ColorToPixel(RGB(255, 0, 0)));

  // The others keep their order; 0 comes only once the last one is gone.
  TFireWork firework(0, 0, 3, 128, 0, RGB(255, 255, 255));
  TFirePoint* first = Place(firework, 0, 1, 1, 1, 0, 2);
  Place(firework, 1, 2, 2, 1, 0, 1);
  TFirePoint* third = Place(firework, 2, 3, 3, 1, 0, 3);
  const int left[] = {3, 2, 1, 0};
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(firework.Paint(screen.Canvas), left[frame]) << "frame " << frame + 1;
    if (frame == 1) {
      ASSERT_EQ(firework.Particles.size(), 2u);
      EXPECT_EQ(firework.Particles[0].get(), first);
      EXPECT_EQ(firework.Particles[1].get(), third);
    }
  }
}

}  // namespace
