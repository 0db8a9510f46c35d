/*
 * Runs timed changes of transforms, opacity and plain values from one list held in Impl. Creating
 * a tween appends an entry and returns a TweenSetup, which finds that entry again by index and id
 * to set its options. Advance adds the frame's time to live entries, reads the start value once
 * the delay is over, eases the elapsed fraction and writes the result through Apply. Cancelling
 * only marks an entry dead; Compact erases it later, never during Advance, because callbacks may
 * change the list while it is walked.
 */
#include "engine/tween/tweens.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  // Exact ends: the exponential curves only come near 0 and 1, and a tween must land on
  // the value it was given.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    // Each curve runs over 0 to 1, so the result is a plain fraction that Apply stretches over the
    // tween's own range.
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InCirc: return E::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc: return E::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc: return E::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::InExpo: return E::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::OutExpo: return E::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InBounce: return E::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBounce: return E::bounceInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
  }
  // Reached only by a value outside the enumerators, which then acts as linear.
  return t;
}

namespace {

enum class Kind : std::uint8_t { Move, MoveX, MoveY, MoveLocal, MoveLocalX, MoveLocalY, Scale, Rotate, Alpha, Value };

struct AlphaEntry {
  ComponentHandle component;  // the target may be removed while the tween runs
  AlphaTarget* target;
  float from;
};

// One entry of the list. Kinds that change a single number keep it in from.x and to.x, whichever
// axis they move.
struct Tween {
  TweenId id = 0;
  // Not owned, and used without a check while the tween is live, so the tween must be cancelled
  // before the object goes.
  SceneObject* object = nullptr;
  Kind kind = Kind::Value;
  Ease ease = Ease::Linear;
  bool live = true;
  bool started = false;
  int pingPong = 0;  // round trips; 0 none, -1 without end
  std::int64_t bornFrame = 0;
  double duration = 0.0;
  double delay = 0.0;
  double elapsed = 0.0;  // double, as the clock: a tween of t ends in the frame a wait of t does
  Vec3 from{};
  Vec3 to{};
  std::function<void(float)> value;
  std::function<void()> onComplete;
  // Filled by ReadStart for Alpha tweens only; every target fades from its own opacity, so `from`
  // above is not used for them.
  std::vector<AlphaEntry> alphas;
};

// Walks the object and its descendants depth first. The list is a snapshot: a component added
// after the tween has started is not faded.
void CollectAlphaTargets(SceneObject& object, std::vector<AlphaEntry>& out) {
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (auto* target = dynamic_cast<AlphaTarget*>(component.get())) {
      out.push_back({HandleOf(component.get()), target, target->Alpha()});
    }
  }
  for (Transform* child : object.GetTransform().Children()) CollectAlphaTargets(child->Object(), out);
}

// Advance calls this once per tween, just before its first Apply, so movement during the delay is
// taken into account.
void ReadStart(Tween& t) {
  Transform& tr = t.object->GetTransform();
  switch (t.kind) {
    case Kind::Move: t.from = tr.Position(); break;
    case Kind::MoveX: t.from.x = tr.Position().x; break;
    case Kind::MoveY: t.from.x = tr.Position().y; break;
    case Kind::MoveLocal: t.from = tr.LocalPosition(); break;
    case Kind::MoveLocalX: t.from.x = tr.LocalPosition().x; break;
    case Kind::MoveLocalY: t.from.x = tr.LocalPosition().y; break;
    case Kind::Scale: t.from = tr.LocalScale(); break;
    case Kind::Rotate: t.from.x = tr.LocalRotation(); break;
    case Kind::Alpha: CollectAlphaTargets(*t.object, t.alphas); break;
    case Kind::Value: break;  // given when made
  }
}

// Sets the tweened property at eased fraction f (0 = start, 1 = end).
void Apply(Tween& t, float f) {
  // For single-number kinds: from 1 to 3 at f = 0.25 gives 1.5. An overshooting curve may pass f
  // outside 0..1, and the value follows it.
  const float x = t.from.x + (t.to.x - t.from.x) * f;
  Transform& tr = t.object->GetTransform();
  switch (t.kind) {
    case Kind::Move: tr.SetPosition(t.from + (t.to - t.from) * f); break;
    case Kind::MoveX: {
      // The position is read afresh each frame and only one axis replaced, so a MoveX and a MoveY
      // can run on the same object together.
      Vec3 p = tr.Position();
      p.x = x;
      tr.SetPosition(p);
      break;
    }
    case Kind::MoveY: {
      Vec3 p = tr.Position();
      p.y = x;
      tr.SetPosition(p);
      break;
    }
    case Kind::MoveLocal: tr.SetLocalPosition(t.from + (t.to - t.from) * f); break;
    case Kind::MoveLocalX: {
      Vec3 p = tr.LocalPosition();
      p.x = x;
      tr.SetLocalPosition(p);
      break;
    }
    case Kind::MoveLocalY: {
      Vec3 p = tr.LocalPosition();
      p.y = x;
      tr.SetLocalPosition(p);
      break;
    }
    case Kind::Scale: tr.SetLocalScale(t.from + (t.to - t.from) * f); break;
    case Kind::Rotate: tr.SetLocalRotation(x); break;
    case Kind::Alpha:
      for (const AlphaEntry& a : t.alphas) {
        // The handle is checked first because the raw target pointer dangles once its component is
        // gone.
        if (LiveComponent(a.component) != nullptr) a.target->SetAlpha(a.from + (t.to.x - a.from) * f);
      }
      break;
    case Kind::Value:
      if (t.value) {
        // A copy: the callback may cancel this very tween, or make others and move it.
        const std::function<void(float)> fn = t.value;
        fn(x);
      }
      break;
  }
}

bool InTree(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

// The list stays sorted by id: Add appends rising ids and Compact keeps the order. `dead` must
// equal the number of entries that are not live, since Count is worked out from it.
struct Tweens::Impl {
  const Time* time = nullptr;
  std::int64_t advancesBegun = 0;
  std::vector<Tween> tweens;
  // Raised before use, so the first tween gets id 1 and 0 is never handed out.
  TweenId nextId = 0;
  std::size_t dead = 0;
  bool advancing = false;

  // Without a Time, the number of Advance calls begun serves as the frame number.
  std::int64_t Frame() const { return time != nullptr ? time->FrameCount() : advancesBegun; }
  std::size_t Add(SceneObject& object, int kind, Vec3 to, float seconds);

  // The index is only a hint, checked against the id, as Compact may have shifted entries. The
  // pointer returned is good until the list grows or is squeezed; a dead or erased tween gives
  // null.
  Tween* Find(std::size_t index, TweenId id) {
    if (index < tweens.size() && tweens[index].id == id) return tweens[index].live ? &tweens[index] : nullptr;
    // Ids grow along the list: search by halves.
    const auto it = std::lower_bound(tweens.begin(), tweens.end(), id,
                                     [](const Tween& t, TweenId wanted) { return t.id < wanted; });
    return it != tweens.end() && it->id == id && it->live ? &*it : nullptr;
  }

  // Safe to repeat: a second call returns early, so `dead` is not raised twice. Clearing the
  // callbacks frees what they captured at once, and a cancelled tween never reports completion.
  void Kill(Tween& t) {
    if (!t.live) return;
    t.live = false;
    t.value = nullptr;
    t.onComplete = nullptr;
    ++dead;
  }

  // Cancelling one tween only marks it; the list is squeezed after each Advance, or once
  // the dead outnumber the living, so that a scene unloading object by object stays linear.
  void Compact(bool always) {
    if (advancing || dead == 0) return;
    // With 64 dead, a list of 100 is squeezed (128 >= 100) but one of 200 is left (128 < 200).
    if (!always && (dead < 64 || dead * 2 < tweens.size())) return;
    std::erase_if(tweens, [](const Tween& t) { return !t.live; });
    dead = 0;
  }
};

Tweens::Tweens() : impl_(std::make_unique<Impl>()) {}

Tweens::Tweens(const Time* time) : impl_(std::make_unique<Impl>()) { impl_->time = time; }

Tweens::~Tweens() = default;

std::size_t Tweens::Impl::Add(SceneObject& object, int kind, Vec3 to, float seconds) {
  Tween t;
  t.id = ++nextId;
  t.object = &object;
  t.kind = static_cast<Kind>(kind);
  t.to = to;
  // Zero, negative and NaN times all become 0, which Advance treats as finishing in one step.
  t.duration = seconds > 0.0f ? seconds : 0.0;
  t.bornFrame = Frame();
  tweens.push_back(std::move(t));
  return tweens.size() - 1;
}

TweenSetup Tweens::SetupFor(std::size_t index) { return TweenSetup(*this, index, impl_->tweens[index].id); }

namespace {
constexpr int K(Kind kind) { return static_cast<int>(kind); }
}  // namespace

TweenSetup Tweens::Move(SceneObject& object, Vec3 to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::Move), to, seconds));
}
// The single target number travels in x, as it does for the other one-axis, rotation, alpha and
// value tweens.
TweenSetup Tweens::MoveX(SceneObject& object, float to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::MoveX), Vec3(to, 0.0f), seconds));
}
TweenSetup Tweens::MoveY(SceneObject& object, float to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::MoveY), Vec3(to, 0.0f), seconds));
}
TweenSetup Tweens::MoveLocal(SceneObject& object, Vec3 to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::MoveLocal), to, seconds));
}
TweenSetup Tweens::MoveLocalX(SceneObject& object, float to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::MoveLocalX), Vec3(to, 0.0f), seconds));
}
TweenSetup Tweens::MoveLocalY(SceneObject& object, float to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::MoveLocalY), Vec3(to, 0.0f), seconds));
}
TweenSetup Tweens::Scale(SceneObject& object, Vec3 to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::Scale), to, seconds));
}
TweenSetup Tweens::RotateZ(SceneObject& object, float toDegrees, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::Rotate), Vec3(toDegrees, 0.0f), seconds));
}
TweenSetup Tweens::Alpha(SceneObject& object, float to, float seconds) {
  return SetupFor(impl_->Add(object, K(Kind::Alpha), Vec3(to, 0.0f), seconds));
}

TweenSetup Tweens::Value(SceneObject& object, float from, float to, float seconds, std::function<void(float)> fn) {
  const std::size_t index = impl_->Add(object, K(Kind::Value), Vec3(to, 0.0f), seconds);
  // ReadStart leaves Value tweens alone, so the start must be stored here.
  impl_->tweens[index].from = Vec3(from, 0.0f);
  impl_->tweens[index].value = std::move(fn);
  return SetupFor(index);
}

void Tweens::Cancel(SceneObject& object) {
  for (Tween& t : impl_->tweens) {
    if (t.live && t.object == &object) impl_->Kill(t);
  }
  impl_->Compact(false);
}

void Tweens::CancelTree(SceneObject& root) {
  if (impl_->tweens.size() == impl_->dead) return;
  for (Tween& t : impl_->tweens) {
    // The live test comes first: the object of a dead tween may already be deleted and must not be
    // followed.
    if (t.live && InTree(*t.object, root)) impl_->Kill(t);
  }
  impl_->Compact(false);
}

void Tweens::Cancel(TweenId id) {
  // Only the id is known here, so an index that cannot match sends Find to the binary search.
  if (Tween* t = impl_->Find(std::numeric_limits<std::size_t>::max(), id)) impl_->Kill(*t);
  impl_->Compact(false);
}

bool Tweens::IsTweening(const SceneObject& object) const {
  return std::any_of(impl_->tweens.begin(), impl_->tweens.end(),
                     [&](const Tween& t) { return t.live && t.object == &object; });
}

std::size_t Tweens::Count() const { return impl_->tweens.size() - impl_->dead; }

void Tweens::Advance(float seconds) {
  Impl& m = *impl_;
  // Raised before the frame is read: a tween made after Advance 3 is born in frame 3 and moves in
  // Advance 4, while one made inside Advance 4 waits for the fifth.
  if (m.time == nullptr) ++m.advancesBegun;
  const std::int64_t frame = m.Frame();
  const float dt = seconds > 0.0f ? seconds : 0.0f;
  // Keeps Compact from erasing entries, which would shift those still to be visited under the loop
  // index.
  m.advancing = true;
  // Index loop: callbacks may make tweens (they first move next frame) or cancel any.
  for (std::size_t i = 0; i < m.tweens.size(); ++i) {
    {
      Tween& t = m.tweens[i];
      if (!t.live || t.bornFrame >= frame) continue;
      t.elapsed += dt;
      if (t.elapsed + 1e-9 < t.delay) continue;
      if (!t.started) {
        t.started = true;
        ReadStart(t);
      }
      const double active = t.elapsed - t.delay;
      const double legs = t.pingPong == 0 ? 1.0 : 2.0 * t.pingPong;
      bool complete = false;
      float f = 0.0f;
      // Handled apart to avoid dividing by zero. A plain tween jumps to its end, a counted
      // ping-pong finishes at its start, and an endless one stays live at its start.
      if (t.duration <= 0.0) {
        complete = t.pingPong >= 0;
        f = t.pingPong == 0 ? 1.0f : 0.0f;
      } else {
        // The slack lets frame deltas that sum to the duration land on it, not a frame later.
        double position = active / t.duration + 1e-9;
        if (t.pingPong < 0) {
          // Endless: keep the clock within one round trip so that it never loses precision.
          position = std::fmod(position, 2.0);
          t.elapsed = t.delay + position * t.duration;
        }
        if (t.pingPong >= 0 && position >= legs) {
          complete = true;
          f = t.pingPong == 0 ? 1.0f : 0.0f;
        } else {
          // With a duration of 0.5 and 0.65 s active, position is 1.3: leg 1, u = 0.3. Odd legs
          // run backwards, so the curve is evaluated at 0.7 and the return retraces the way out.
          const double leg = std::floor(position);
          const auto u = static_cast<float>(position - leg);
          const bool back = static_cast<long>(leg) % 2 == 1;
          f = Evaluate(t.ease, back ? 1.0f - u : u);
        }
      }
      Apply(t, f);
      if (!complete) continue;
    }
    // Apply may have run a callback: look the tween up again.
    Tween& t = m.tweens[i];
    // Cancelled by its own value callback, so OnComplete is not called.
    if (!t.live) continue;
    // Taken out before Kill clears it, and run after Kill, so the callback sees this tween as
    // ended and may start new ones even if the list moves.
    std::function<void()> done = std::move(t.onComplete);
    m.Kill(t);
    if (done) done();
  }
  m.advancing = false;
  // Must follow the reset of `advancing`, or Compact would return without erasing.
  m.Compact(true);
}

// --- TweenSetup --------------------------------------------------------------------------

TweenSetup& TweenSetup::SetEase(Ease ease) {
  // As in the other setters, a tween that has ended or been cancelled is not found and the call
  // does nothing.
  if (auto* t = owner_.impl_->Find(index_, id_)) t->ease = ease;
  return *this;
}

TweenSetup& TweenSetup::SetDelay(float seconds) {
  if (auto* t = owner_.impl_->Find(index_, id_)) t->delay = seconds > 0.0f ? seconds : 0.0;
  return *this;
}

TweenSetup& TweenSetup::SetPingPong(int count) {
  // Any negative count means endless; 0 makes it a one-way tween again.
  if (auto* t = owner_.impl_->Find(index_, id_)) t->pingPong = count < 0 ? -1 : count;
  return *this;
}

TweenSetup& TweenSetup::OnComplete(std::function<void()> fn) {
  if (auto* t = owner_.impl_->Find(index_, id_)) t->onComplete = std::move(fn);
  return *this;
}

}  // namespace engine
