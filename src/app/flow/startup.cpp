/*
 * Seeds the random source in Awake, so that it is ready before Start asks for the title scene.
 */
#include "app/flow/startup.h"

#include "app/flow/scene_names.h"
#include "app/script/run_options.h"
#include "engine/engine.h"
#include "engine/services/device.h"

std::uint64_t CStartup::StartupSeed() {
  // Tests whether the option is present, not its value, so a given seed of 0 counts.
  if (const std::optional<std::uint64_t>& nSeed = App::CurrentRunOptions().nSeed) return *nSeed;
  const engine::Device* rDevice = engine::GetDevice();
  // No device means no clock: the seed is fixed.
  if (rDevice == nullptr) return 0;
  // Only the application shell reads the clock; play draws from the seeded source.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(engine::Device::Ticks(rDevice->LocalTime())) &
                                    0xFFFFFFFFu);
}

void CStartup::Awake() { engine::Engine::Current().SeedRandom(StartupSeed()); }

void CStartup::Start() { App::LoadScene(App::SCENE_TITLE); }
