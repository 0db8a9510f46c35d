#include "app/audio/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/audio/sound_manager.h"
#include "engine/audio/synth.h"
#include "game/ports/sound.h"

namespace synth = engine::synth;
using synth::Signal;
using synth::Sweep;
using synth::Wave;

namespace {

// A sine partial that rings and dies away: the building block of the chimes and clicks.
Signal Ping(float fHz, float fSeconds, float fHalfLife, float fAttack = 0.001f) {
  Signal s = synth::Tone(Wave::Sine, fHz, fSeconds);
  synth::ApplyEnvelope(s, synth::ExpEnvelope{fAttack, fHalfLife});
  return s;
}

// A short burst of filtered noise: the texture of every impact.
Signal Burst(float fSeconds, std::uint64_t nSeed, float fHalfLife) {
  Signal s = synth::Noise(fSeconds, nSeed);
  synth::ApplyEnvelope(s, synth::ExpEnvelope{0.0005f, fHalfLife});
  return s;
}

Signal Finish(Signal s, float fPeak, float fFade) {
  synth::FadeOut(s, fFade);
  synth::Normalize(s, fPeak);
  return s;
}

}  // namespace

std::shared_ptr<engine::AudioClip> MakePopClip() {
  // The skin snapping: the little air pocket rings and its pitch jumps up as it bursts,
  // all within a few tens of milliseconds.
  Signal s = synth::Tone(Wave::Sine, Sweep(380.0f, 3000.0f), 0.1f);
  synth::ApplyEnvelope(s, synth::ExpEnvelope{0.002f, 0.014f});
  Signal sOvertone = synth::Tone(Wave::Triangle, Sweep(760.0f, 6000.0f), 0.1f);
  synth::ApplyEnvelope(sOvertone, synth::ExpEnvelope{0.001f, 0.008f});
  synth::MixInto(s, sOvertone, 0.2f);
  // The wet click at the very start.
  Signal sClick = Burst(0.02f, 11, 0.003f);
  synth::HighPass(sClick, 1800.0f);
  synth::MixInto(s, sClick, 0.6f);
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::POP), Finish(std::move(s), 0.85f, 0.01f));
}

std::shared_ptr<engine::AudioClip> MakeShootClip() {
  // The string: a bright pluck that darkens fast, slightly flat as it settles.
  Signal s = synth::Tone(Wave::Saw, Sweep(104.0f, 96.0f), 0.32f);
  synth::LowPass(s, Sweep(3800.0f, 260.0f));
  synth::ApplyEnvelope(s, synth::ExpEnvelope{0.001f, 0.045f});
  Signal sOctave = synth::Tone(Wave::Triangle, Sweep(208.0f, 192.0f), 0.32f);
  synth::ApplyEnvelope(sOctave, synth::ExpEnvelope{0.001f, 0.035f});
  synth::MixInto(s, sOctave, 0.5f);
  // The limbs slapping forward: a woody thwack.
  Signal sThwack = Burst(0.08f, 23, 0.01f);
  synth::BandPass(sThwack, 1100.0f, 1.2f);
  synth::MixInto(s, sThwack, 1.6f);
  // Body of the stock.
  Signal sThump = synth::Tone(Wave::Sine, Sweep(90.0f, 50.0f), 0.12f);
  synth::ApplyEnvelope(sThump, synth::ExpEnvelope{0.001f, 0.025f});
  synth::MixInto(s, sThump, 0.7f);
  // The bolt leaving: a short hiss of air.
  Signal sAir = Burst(0.25f, 29, 0.04f);
  synth::LowPass(sAir, Sweep(5000.0f, 900.0f));
  synth::HighPass(sAir, 500.0f);
  synth::MixInto(s, sAir, 0.35f, 0.01f);
  synth::Saturate(s, 1.5f);
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::SHOOT), Finish(std::move(s), 0.9f, 0.03f));
}

std::shared_ptr<engine::AudioClip> MakeCrossbowClip() {
  // Wood under strain sticks and slips: a train of tiny irregular ticks, faster as the
  // tension builds, ringing through the resonances of the bow.
  const float fSeconds = 0.24f;
  Signal sTicks = synth::Silence(fSeconds);
  const Signal sJitter = synth::Noise(1.0f, 37);  // a table of fixed random numbers
  std::size_t nJitter = 0;
  auto Jitter = [&]() { return sJitter.samples[(nJitter++) % sJitter.samples.size()]; };
  double fAt = 0.004;
  while (fAt < fSeconds - 0.03) {
    const double fAlong = fAt / fSeconds;
    const std::size_t nIndex = static_cast<std::size_t>(fAt * sTicks.sampleRate);
    sTicks.samples[nIndex] += 0.7f + 0.3f * Jitter();
    const double fRate = 55.0 + 60.0 * fAlong;  // ticks a second
    fAt += (1.0 / fRate) * (1.0 + 0.35 * Jitter());
  }
  Signal sLow = sTicks;
  synth::BandPass(sLow, Sweep(620.0f, 700.0f), 7.0f);
  Signal sHigh = sTicks;
  synth::BandPass(sHigh, Sweep(1450.0f, 1600.0f), 9.0f);
  Signal s = sLow;
  synth::MixInto(s, sHigh, 0.6f);
  // A little grain of fibres between the ticks.
  Signal sGrain = synth::Noise(fSeconds, 41);
  synth::BandPass(sGrain, 2400.0f, 2.0f);
  synth::MixInto(s, sGrain, 0.015f);
  synth::ApplyEnvelope(s, synth::Adsr{0.04f, 0.05f, 0.8f, 0.08f});
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::CROSSBOW), Finish(std::move(s), 0.6f, 0.02f));
}

std::shared_ptr<engine::AudioClip> MakeWhooshClip() {
  // Air: noise whose colour rises as the shooter comes near and falls as it goes, under
  // a smooth swell.
  const float fSeconds = 0.5f;
  Signal sNear = synth::Noise(fSeconds, 53);
  synth::BandPass(sNear, Sweep(320.0f, 1700.0f), 1.4f);
  Signal sFar = synth::Noise(fSeconds, 59);
  synth::BandPass(sFar, Sweep(1700.0f, 450.0f), 1.4f);
  Signal s = synth::Silence(fSeconds);
  const std::size_t nCount = s.samples.size();
  for (std::size_t i = 0; i < nCount; ++i) {
    const float fAlong = static_cast<float>(i) / static_cast<float>(nCount - 1);
    // Crossfade from the rising layer to the falling one around the peak.
    const float fMix = std::clamp((fAlong - 0.3f) / 0.25f, 0.0f, 1.0f);
    // Swell: a quick rise to the pass at 40 %, then a longer fade.
    const float fSwell = fAlong < 0.4f ? std::sin(fAlong / 0.4f * 1.5707964f)
                                       : std::pow(std::cos((fAlong - 0.4f) / 0.6f * 1.5707964f), 1.5f);
    s.samples[i] = fSwell * ((1.0f - fMix) * sNear.samples[i] + fMix * sFar.samples[i]);
  }
  synth::LowPass(s, 5000.0f);
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::WHOOSH), Finish(std::move(s), 0.7f, 0.02f));
}

std::shared_ptr<engine::AudioClip> MakeGemClip() {
  // A small bell struck twice, a fourth apart: inharmonic partials, the high ones dying first.
  struct SPartial {
    float fRatio;
    float fGain;
    float fHalfLife;
  };
  static constexpr SPartial PARTIALS[] = {
      {1.0f, 1.0f, 0.14f}, {2.0f, 0.45f, 0.09f}, {2.76f, 0.3f, 0.06f}, {4.07f, 0.16f, 0.04f}, {5.43f, 0.1f, 0.03f}};
  const float fSeconds = 0.75f;
  Signal s = synth::Silence(fSeconds);
  auto Strike = [&](float fBase, float fDelay, float fGain) {
    for (const SPartial& sPartial : PARTIALS) {
      synth::MixInto(s, Ping(fBase * sPartial.fRatio, fSeconds - fDelay, sPartial.fHalfLife), fGain * sPartial.fGain,
                     fDelay);
    }
  };
  Strike(1567.98f, 0.0f, 0.8f);    // G6
  Strike(2093.00f, 0.075f, 1.0f);  // C7
  // A faint shimmer an octave up, slightly detuned so it beats.
  synth::MixInto(s, Ping(4192.0f, 0.5f, 0.08f), 0.08f, 0.075f);
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::GEM), Finish(std::move(s), 0.75f, 0.05f));
}

std::shared_ptr<engine::AudioClip> MakeCollideClip() {
  // Two hard little stones touching: a dry tick and two very short glassy rings.
  const float fSeconds = 0.06f;
  Signal s = Ping(2650.0f, fSeconds, 0.006f, 0.0005f);
  synth::MixInto(s, Ping(3970.0f, fSeconds, 0.004f, 0.0005f), 0.6f);
  Signal sTick = Burst(0.015f, 67, 0.0015f);
  synth::HighPass(sTick, 3000.0f);
  synth::MixInto(s, sTick, 0.5f);
  synth::LowPass(s, 7000.0f);  // soft, not sharp
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::COLLIDE), Finish(std::move(s), 0.45f, 0.01f));
}

std::shared_ptr<engine::AudioClip> MakePoisonClip() {
  // A brew going bad: three thick gulps, each a low bubble whose pitch rises as it breaks,
  // over a hiss of fumes that swells and fades.
  const float fSeconds = 0.45f;
  Signal s = synth::Silence(fSeconds);
  struct SGulp {
    float fFrom, fTo, fAt, fGain;
  };
  static constexpr SGulp GULPS[] = {
      {150.0f, 420.0f, 0.0f, 1.0f}, {120.0f, 360.0f, 0.11f, 0.8f}, {170.0f, 520.0f, 0.2f, 0.6f}};
  for (const SGulp& sGulp : GULPS) {
    Signal sGulpSignal = synth::Tone(Wave::Sine, Sweep(sGulp.fFrom, sGulp.fTo), 0.09f);
    synth::ApplyEnvelope(sGulpSignal, synth::ExpEnvelope{0.004f, 0.025f});
    synth::MixInto(s, sGulpSignal, sGulp.fGain, sGulp.fAt);
  }
  Signal sHiss = synth::Noise(fSeconds, 71);
  synth::BandPass(sHiss, Sweep(2600.0f, 1400.0f), 1.5f);
  synth::ApplyEnvelope(sHiss, synth::Adsr{0.08f, 0.1f, 0.6f, 0.15f});
  synth::MixInto(s, sHiss, 0.25f);
  synth::LowPass(s, 6000.0f);
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::POISON), Finish(std::move(s), 0.7f, 0.04f));
}

std::shared_ptr<engine::AudioClip> MakeDripClip() {
  // A drop hitting a wet surface: the little cavity it opens rings and its pitch climbs as it
  // closes, then a soft spatter. Rounder and lower than the pop, so the two never blur.
  Signal s = synth::Tone(Wave::Sine, Sweep(620.0f, 1500.0f), 0.16f);
  synth::ApplyEnvelope(s, synth::ExpEnvelope{0.003f, 0.035f});
  Signal sBody = synth::Tone(Wave::Sine, Sweep(310.0f, 520.0f), 0.16f);
  synth::ApplyEnvelope(sBody, synth::ExpEnvelope{0.002f, 0.025f});
  synth::MixInto(s, sBody, 0.35f);
  Signal sSpatter = Burst(0.06f, 71, 0.008f);
  synth::BandPass(sSpatter, 2600.0f, 1.5f);
  synth::MixInto(s, sSpatter, 0.3f, 0.012f);
  return synth::ToClip(Game::CSoundPort::Name(Game::CSoundPort::DRIP), Finish(std::move(s), 0.7f, 0.02f));
}

void LoadSoundEffects(CSoundManager& rManager) {
  rManager.ClipPop = MakePopClip();
  rManager.ClipShoot = MakeShootClip();
  rManager.ClipCrossbow = MakeCrossbowClip();
  rManager.ClipWhoosh = MakeWhooshClip();
  rManager.ClipGem = MakeGemClip();
  rManager.ClipCollide = MakeCollideClip();
  rManager.ClipPoison = MakePoisonClip();
  rManager.ClipDrip = MakeDripClip();
}
