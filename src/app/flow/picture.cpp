/*
 * Each F12 press that finds a renderer builds a name from the shared counter and the current
 * screen size, then passes the path to that renderer.
 */
#include "app/flow/picture.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

std::string CPicture::FileName(int nPicture, engine::PixelSize sSize) {
  return "Screen" + std::to_string(nPicture) + " " + std::to_string(sSize.width) + "x" + std::to_string(sSize.height) +
         ".png";
}

void CPicture::Awake() {
  if (engine::Device* rDevice = engine::GetDevice()) rDevice->SetScreenSize(180, 120, false);
}

void CPicture::Update() {
  if (!engine::Engine::Exists() || engine::Engine::Current().input == nullptr) return;
  if (!engine::GetInput().KeyPressed(engine::Key::F12)) return;
  engine::Renderer* rRenderer = engine::GetRenderer();
  if (rRenderer == nullptr) return;
  // The counter is static, so numbering carries on across scenes; the first picture at 180 x 120
  // is "Screen1 180x120.png".
  const std::string szName = FileName(nNumber++, rRenderer->ScreenSize());
  rRenderer->SaveScreenshot(m_sFolder.empty() ? std::filesystem::path(szName) : m_sFolder / szName);
}
