// From start to the first frame of the play scene: the budget is 1 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/scenes/game_scene.h"
#include "app/script/game_run.h"
#include "engine/backend/platform.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace {

// The game binary, built next to this benchmark.
std::filesystem::path GameBinary() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "hexpop";
}

// The whole program: process start, platform, the play scene's load and its first drawn frame
// (frame 1 loads the scene, frame 2 draws it), then exit.
void BM_BinaryToFirstGameFrame(benchmark::State& rState) {
  const std::string szBinary = GameBinary().string();
  if (!std::filesystem::is_regular_file(szBinary)) {
    rState.SkipWithError("hexpop is not built next to the benchmark");
    return;
  }
  for (auto _ : rState) {
    const pid_t nChild = fork();
    if (nChild == 0) {
      const int nNull = ::open("/dev/null", O_WRONLY);
      if (nNull >= 0) {
        dup2(nNull, 1);
        dup2(nNull, 2);
      }
      execl(szBinary.c_str(), szBinary.c_str(), "--headless", "--scene", "Game", "--max-seconds", "0.034",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int nStatus = 0;
    waitpid(nChild, &nStatus, 0);
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) rState.SkipWithError("hexpop failed");
  }
}
BENCHMARK(BM_BinaryToFirstGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The same within this process: platform, scenes, the load and the first drawn frame.
void BM_PlatformToFirstGameFrame(benchmark::State& rState) {
  for (auto _ : rState) {
    engine::backend::Options sOptions;
    sOptions.headless = true;
    std::string szError;
    auto rPlatform = engine::backend::Platform::Create(sOptions, szError);
    App::RegisterGameScenes(rPlatform->GetEngine().scenes);
    rPlatform->GetEngine().scenes.Load(App::CGameScene::SCENE_NAME);
    rPlatform->RunFrame();
    rPlatform->RunFrame();
    benchmark::DoNotOptimize(rPlatform->GetRenderer().FramesDrawn());
  }
}
BENCHMARK(BM_PlatformToFirstGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
