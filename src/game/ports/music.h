// What the game asks of the background music: only its volume, which the volume dialog sets.
#pragma once

namespace Game {

/// The music as the game sees it. The application's music player registers itself as the
/// one port while it lives.
class CMusicPort {
 public:
  /// The registered port, or null.
  static CMusicPort* Get() { return m_rPort; }
  /// Registers rPort (null: none).
  static void Set(CMusicPort* rPort) { m_rPort = rPort; }
  virtual ~CMusicPort() = default;

  /// Sets the music's volume (0..1) at once.
  virtual void SetVolume(float fVolume) = 0;

 private:
  static inline CMusicPort* m_rPort = nullptr;
};

}  // namespace Game
