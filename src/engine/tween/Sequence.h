#pragma once
// A timeline of tweens and callbacks played as one tween:
//   Sequence::Create().Append(Tween::Move(t, a, 0.5f)).Join(Tween::Scale(t, 2, 0.5f))
//       .Insert(1.0f, Tween::Scale(t, 0.5f, 0.8f)).SetLoops(-1, LoopType::Yoyo);
// Its ease (Linear by default) bends the whole timeline. Build it in the frame it is created:
// a sequence that has started takes no more items. A nested tween whose target is destroyed
// is skipped; SetTarget binds the whole sequence.
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenControl<Sequence> {
 public:
  static Sequence Create();

  Sequence& Append(const Tween& t);
  Sequence& Append(const Sequence& s);
  // Starts with the previously added item.
  Sequence& Join(const Tween& t);
  Sequence& Join(const Sequence& s);
  Sequence& Insert(float at, const Tween& t);
  Sequence& Insert(float at, const Sequence& s);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

  operator Tween() const { return Tween(core_); }

 private:
  Sequence& Add(double at, const std::shared_ptr<tween_detail::Core>& c, bool join);
  tween_detail::SequenceCore* Seq() const;
};

}  // namespace engine
