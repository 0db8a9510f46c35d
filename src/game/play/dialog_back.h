// The back key and dialogs: while a dialog is open the key belongs to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"

namespace engine {
class SceneObject;
class UiImage;
}  // namespace engine

namespace Game {

/// Sits on a dialog's object. While the dialog is open (shown, and not yet on its way out)
/// the back key works the dialog's close or cancel button instead of doing what the screen
/// under it does with the key; opening a dialog ends a pull of the crossbow without a shot.
/// Being activated opens the dialog, being deactivated closes it; dialogs that slide out
/// mark themselves closed when the slide begins.
class CDialogBack : public engine::Component {
 public:
  CDialogBack() = default;
  explicit CDialogBack(std::function<void()> fnBack) : OnBack(std::move(fnBack)) {}

  /// The dialog's close or cancel button.
  std::function<void()> OnBack;

  /// Whether the dialog is open.
  bool IsOpen() const;
  /// Marks the dialog open (the newest open one) or closed.
  void SetOpen(bool bOpen);
  /// Marks the dialog on rObject, if it carries one of these.
  static void SetOpen(engine::SceneObject& rObject, bool bOpen);

  /// Hands the back key to the newest open dialog; false when none is open, so that the
  /// screen does what it does with the key.
  static bool TakeBackKey();
  /// The newest open dialog, or null.
  static CDialogBack* Newest();
  /// When it last opened, in opening order across the run (larger is newer).
  std::uint64_t OpenedOrder() const { return m_nOpened; }

  ~CDialogBack() override;
  void OnEnable() override;
  void OnDisable() override;
  std::string TypeName() const override { return "CDialogBack"; }

 private:
  bool m_bOpen = false;
  std::uint64_t m_nOpened = 0;
};

/// Sits on the veil of a dialog (a child of the dialog's object): the veil stops presses only
/// while its dialog is open, so that a dialog sliding out after its close lets the next tap
/// through to the screen (the pause button again, right after Resume).
class CDialogVeil : public engine::Component {
 public:
  /// The veil's picture; its raycast target follows the dialog's open state.
  engine::UiImage* veil = nullptr;

  void Update() override;
  std::string TypeName() const override { return "CDialogVeil"; }
};

}  // namespace Game
