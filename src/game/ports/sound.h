// What the game asks of the sound effects. The application plays them; the game only names
// the effect, so that no game code knows the player of the sounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Game {

/// The sound effects as the game sees them. The application's player registers itself as
/// the one port while it lives; without one (a tool, a test that wants no sound) nothing is
/// heard.
class CSoundPort {
 public:
  enum CLIP : std::int32_t { POP = 0, SHOOT, CROSSBOW, WHOOSH, GEM, COLLIDE, POISON, DRIP };
  static constexpr std::size_t TOTAL = DRIP + 1;
  /// The name each clip is made and counted under, in the order of CLIP.
  static constexpr std::array<const char*, TOTAL> NAMES = {"Pop", "Shoot",   "Crossbow", "Whoosh",
                                                           "Gem", "Collide", "Poison",   "Drip"};
  /// The name of a clip.
  static constexpr const char* Name(CLIP clip) { return NAMES[static_cast<std::size_t>(clip)]; }

  /// The registered port, or null.
  static CSoundPort* Get() { return m_rPort; }
  /// Registers rPort (null: none).
  static void Set(CSoundPort* rPort) { m_rPort = rPort; }
  virtual ~CSoundPort() = default;

  /// Plays the effect once; dropped when the player has no free source.
  virtual void PlayClip(CLIP clip) = 0;
  /// Sets the volume (0..1) of every effect at once.
  virtual void SetVolume(float fVolume) = 0;

 private:
  static inline CSoundPort* m_rPort = nullptr;
};

/// Plays the effect on the registered port, if there is one.
inline void PlaySound(CSoundPort::CLIP clip) {
  if (CSoundPort* rSound = CSoundPort::Get()) rSound->PlayClip(clip);
}

}  // namespace Game
