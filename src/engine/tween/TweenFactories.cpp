// The ready-made tweens: transforms, numbers and UI values.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

using tween_detail::Tweener;

namespace {

// A negative duration becomes 0, and such a tween goes straight to its end value in its first
// step.
std::shared_ptr<Tweener> NewTweener(const Object* target, float duration) {
  auto c = std::make_shared<Tweener>();
  c->duration = std::max(0.0f, duration);
  tween_detail::BindTarget(*c, target);
  return c;
}

// The first step comes later, in the frame loop, so settings chained onto the returned Tween, such
// as SetRelative or SetDelay, are in place before the start value is read.
Tween Start(const std::shared_ptr<Tweener>& c) {
  tween_detail::Register(c);
  return Tween(c);
}

// e is not clamped, so an ease that overshoots passes the end: from 2 to 4 at e = 1.1 gives 4.2.
template <class T>
T Lerp(const T& a, const T& b, float e) {
  return a + (b - a) * e;
}

// A tween of one value read and written through get/set, from its value at the start to `to`.
template <class T, class Get, class SetFn>
Tween Property(const Object* target, Get get, SetFn set, T to, float duration) {
  auto c = NewTweener(target, duration);
  // Both lambdas share this pair: capture fills it when the tween starts and apply reads it at
  // each step. From 3, a `to` of 2 ends at 5 if relative and at 2 if not.
  auto st = std::make_shared<std::pair<T, T>>();
  c->capture = [st, get, to](bool relative) {
    st->first = get();
    st->second = relative ? st->first + to : to;
  };
  c->apply = [st, set](float e) { set(Lerp(st->first, st->second, e)); };
  return Start(c);
}

// Accessors of a transform through its scene object's handle.
struct Tr {
  // The lambdas outlive the Transform& they were made from, so they look the transform up at each
  // use and do nothing when get() returns null.
  Handle<GameObject> go;
  explicit Tr(Transform& t) : go(t.gameObject()) {}
  Transform* get() const {
    GameObject* g = go.Get();
    return g ? &g->transform() : nullptr;
  }
};

// Only one component changes and the others are read afresh at each step, so MoveX and MoveY can
// run together on the same transform.
Tween Axis(Transform& t, int axis, float to, float duration, bool local) {
  Tr tr(t);
  return Property<float>(
      t.gameObject(),
      [tr, axis, local] {
        Transform* x = tr.get();
        return x ? (local ? x->localPosition : x->position())[axis] : 0.0f;
      },
      [tr, axis, local](float v) {
        if (Transform* x = tr.get()) {
          if (local) {
            x->localPosition[axis] = v;
          } else {
            // A world position is set as a whole, so the current one is read first and the other
            // two axes are passed back unchanged.
            glm::vec3 p = x->position();
            p[axis] = v;
            x->SetPosition(p);
          }
        }
      },
      to, duration);
}

Tween Rotation(Transform& t, glm::vec3 euler, float duration, bool local) {
  Tr tr(t);
  auto c = NewTweener(t.gameObject(), duration);
  auto st = std::make_shared<std::pair<glm::quat, glm::quat>>();
  c->capture = [st, tr, euler, local](bool relative) {
    Transform* x = tr.get();
    if (!x) return;
    st->first = local ? x->localRotation : x->rotation();
    glm::quat q = EulerToQuat(euler);
    // Multiplying on the right applies the offset in the object's own axes at the start, not in
    // the parent's or the world's.
    st->second = relative ? st->first * q : q;
  };
  c->apply = [st, tr, local](float e) {
    if (Transform* x = tr.get()) {
      // From 0 to 350 degrees about one axis this turns 10 degrees back. Use RotationBy where the
      // full turn matters.
      glm::quat q = glm::normalize(glm::slerp(st->first, st->second, e));  // the shortest way
      if (local) x->localRotation = q;
      else x->SetRotation(q);
    }
  };
  return Start(c);
}

// The angles are already an offset, so capture ignores the relative flag.
Tween RotationBy(Transform& t, glm::vec3 by, float duration, bool local) {
  Tr tr(t);
  auto c = NewTweener(t.gameObject(), duration);
  auto start = std::make_shared<glm::quat>(1, 0, 0, 0);
  c->capture = [start, tr, local](bool) {
    if (Transform* x = tr.get()) *start = local ? x->localRotation : x->rotation();
  };
  // Angles grow without wrapping, so 720 degrees turns twice.
  c->apply = [start, tr, by, local](float e) {
    if (Transform* x = tr.get()) {
      // Computed from the start rotation at each step, so rounding errors do not build up. With
      // 720 degrees, e = 0.25 stands at 180.
      glm::quat q = glm::normalize(*start * EulerToQuat(by * e));
      if (local) x->localRotation = q;
      else x->SetRotation(q);
    }
  };
  return Start(c);
}

enum class Channel { Position, Scale, Rotation };

// Offsets from the start value along waypoints (shakes and punches).
Tween Waypoints(Transform& t, float duration, Channel ch, std::function<std::vector<glm::vec3>()> make) {
  Tr tr(t);
  auto c = NewTweener(t.gameObject(), duration);
  struct State {
    glm::vec3 pos{0}, scale{1};
    glm::quat rot{1, 0, 0, 0};
    std::vector<glm::vec3> points;
  };
  auto st = std::make_shared<State>();
  // The waypoints are made when the tween starts, not when it is created. They are offsets
  // already, so the relative flag has no effect.
  c->capture = [st, tr, make](bool) {
    if (Transform* x = tr.get()) {
      st->pos = x->localPosition;
      st->scale = x->localScale;
      st->rot = x->localRotation;
    }
    st->points = make();
  };
  c->apply = [st, tr, ch](float e) {
    Transform* x = tr.get();
    if (!x) return;
    // The offset is added to the stored start value and not to the current one, so steps do not
    // add up and a zero offset lands exactly on the start. This also means another tween writing
    // the same value is overwritten.
    glm::vec3 off = tween_detail::OffsetAlong(st->points, e);
    switch (ch) {
      case Channel::Position: x->localPosition = st->pos + off; break;
      case Channel::Scale: x->localScale = st->scale + off; break;
      case Channel::Rotation: x->localRotation = glm::normalize(st->rot * EulerToQuat(off)); break;
    }
  };
  return Start(c);
}

Tween PathTween(Transform& t, std::vector<glm::vec3> points, float duration, PathType type, int resolution,
                bool local) {
  Tr tr(t);
  auto c = NewTweener(t.gameObject(), duration);
  auto path = std::make_shared<tween_detail::PathSampler>();
  // The path is built here so that it begins where the object stands when the tween starts. The
  // points are absolute positions, and the relative flag is ignored.
  c->capture = [path, tr, points, type, resolution, local](bool) {
    Transform* x = tr.get();
    if (!x) return;
    std::vector<glm::vec3> all;
    glm::vec3 start = local ? x->localPosition : x->position();
    all.push_back(start);
    for (size_t i = 0; i < points.size(); ++i) {
      // The start is already in the list; repeating it would add a segment of no length. From
      // (0,0,0), the points (0,0,0) and (1,0,0) give a path of two points, not three. Only the
      // first point is checked.
      if (i == 0 && glm::length(points[0] - start) < 1e-5f) continue;
      all.push_back(points[i]);
    }
    *path = tween_detail::PathSampler(std::move(all), type, resolution);
  };
  c->apply = [path, tr, local](float e) {
    if (Transform* x = tr.get()) {
      glm::vec3 p = path->At(e);
      if (local) x->localPosition = p;
      else x->SetPosition(p);
    }
  };
  return Start(c);
}

}  // namespace

// Writes the world position at each step, so the object keeps to its line even while its parent
// moves.
Tween Tween::Move(Transform& t, glm::vec3 to, float duration) {
  Tr tr(t);
  return Property<glm::vec3>(
      t.gameObject(), [tr] { return tr.get() ? tr.get()->position() : glm::vec3(0); },
      [tr](glm::vec3 v) {
        if (Transform* x = tr.get()) x->SetPosition(v);
      },
      to, duration);
}

// Works in the parent's space, so the object is carried along when the parent moves.
Tween Tween::LocalMove(Transform& t, glm::vec3 to, float duration) {
  Tr tr(t);
  return Property<glm::vec3>(
      t.gameObject(), [tr] { return tr.get() ? tr.get()->localPosition : glm::vec3(0); },
      [tr](glm::vec3 v) {
        if (Transform* x = tr.get()) x->localPosition = v;
      },
      to, duration);
}

// The index picks x, y or z (0, 1, 2), and the last argument chooses local or world space.
Tween Tween::MoveX(Transform& t, float to, float d) { return Axis(t, 0, to, d, false); }
Tween Tween::MoveY(Transform& t, float to, float d) { return Axis(t, 1, to, d, false); }
Tween Tween::MoveZ(Transform& t, float to, float d) { return Axis(t, 2, to, d, false); }
Tween Tween::LocalMoveX(Transform& t, float to, float d) { return Axis(t, 0, to, d, true); }
Tween Tween::LocalMoveY(Transform& t, float to, float d) { return Axis(t, 1, to, d, true); }
Tween Tween::LocalMoveZ(Transform& t, float to, float d) { return Axis(t, 2, to, d, true); }

Tween Tween::Scale(Transform& t, glm::vec3 to, float duration) {
  Tr tr(t);
  return Property<glm::vec3>(
      t.gameObject(), [tr] { return tr.get() ? tr.get()->localScale : glm::vec3(1); },
      [tr](glm::vec3 v) {
        if (Transform* x = tr.get()) x->localScale = v;
      },
      to, duration);
}

Tween Tween::Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

Tween Tween::Rotate(Transform& t, glm::vec3 e, float d) { return Rotation(t, e, d, false); }
Tween Tween::LocalRotate(Transform& t, glm::vec3 e, float d) { return Rotation(t, e, d, true); }
Tween Tween::RotateBy(Transform& t, glm::vec3 by, float d) { return RotationBy(t, by, d, false); }
Tween Tween::LocalRotateBy(Transform& t, glm::vec3 by, float d) { return RotationBy(t, by, d, true); }

Tween Tween::ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                        bool fadeOut) {
  // The arguments are copied into the lambda because it runs only when the tween starts, long
  // after this call may have returned.
  return Waypoints(t, duration, Channel::Scale, [=] {
    return tween_detail::ShakeWaypoints(duration, strength, vibrato, randomness, fadeOut);
  });
}

Tween Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
  return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tween::ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  return Waypoints(t, duration, Channel::Position, [=] {
    return tween_detail::ShakeWaypoints(duration, strength, vibrato, randomness, fadeOut);
  });
}

// punch holds Euler angles, applied on top of the start rotation.
Tween Tween::PunchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return Waypoints(t, duration, Channel::Rotation,
                   [=] { return tween_detail::PunchWaypoints(duration, punch, vibrato, elasticity); });
}

Tween Tween::PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return Waypoints(t, duration, Channel::Scale,
                   [=] { return tween_detail::PunchWaypoints(duration, punch, vibrato, elasticity); });
}

Tween Tween::PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return Waypoints(t, duration, Channel::Position,
                   [=] { return tween_detail::PunchWaypoints(duration, punch, vibrato, elasticity); });
}

Tween Tween::Path(Transform& t, std::vector<glm::vec3> points, float duration, PathType type, int resolution) {
  return PathTween(t, std::move(points), duration, type, resolution, false);
}

Tween Tween::LocalPath(Transform& t, std::vector<glm::vec3> points, float duration, PathType type,
                       int resolution) {
  return PathTween(t, std::move(points), duration, type, resolution, true);
}

Tween Tween::Jump(Transform& t, glm::vec3 to, float height, int jumps, float duration) {
  Tr tr(t);
  auto c = NewTweener(t.gameObject(), duration);
  auto start = std::make_shared<glm::vec3>(0);
  // Fewer than one jump would leave no arc, so 0 and negative counts become 1.
  jumps = std::max(1, jumps);
  c->capture = [start, tr](bool) {
    if (Transform* x = tr.get()) *start = x->position();
  };
  c->apply = [start, tr, to, height, jumps](float e) {
    Transform* x = tr.get();
    if (!x) return;
    // The straight line to the target; the arc is added to its height below, so start and end may
    // lie at different heights.
    glm::vec3 p = *start + (to - *start) * e;
    // f is the progress within the current jump. With 2 jumps, e = 0.25 gives f = 0.5, where 4 * f
    // * (1 - f) is 1 and the arc is at full height; e = 0.5 gives f = 0, a landing between the
    // jumps.
    float f = e * float(jumps);
    f -= std::floor(f);
    // An ease that passes 1 would otherwise begin another jump: e = 1.05 with 2 jumps gives f =
    // 0.1.
    if (e >= 1) f = 0;
    p.y += height * 4 * f * (1 - f);
    x->SetPosition(p);
  };
  return Start(c);
}

// With no target, nothing stops this tween when an object used by get or set is destroyed; call
// SetTarget if they refer to one. An empty get reads as 0, and an empty set is skipped.
Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Property<float>(
      nullptr, [get] { return get ? get() : 0.0f; },
      [set](float v) {
        if (set) set(v);
      },
      to, duration);
}

Tween Tween::To(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
  auto c = NewTweener(nullptr, duration);
  auto st = std::make_shared<std::pair<int, int>>(0, 0);
  c->capture = [st, get, to](bool relative) {
    st->first = get ? get() : 0;
    st->second = relative ? st->first + to : to;
  };
  c->apply = [st, set](float e) {
    // Computed in double and rounded to the nearest whole number, so 0 to 10 at e = 0.26 gives 3
    // where a cast alone would give 2. set runs at each step, even if the number is the same as
    // before.
    if (set) set(int(std::lround(double(st->first) + double(st->second - st->first) * e)));
  };
  return Start(c);
}

Tween Tween::To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
                float duration) {
  return Property<glm::vec4>(
      nullptr, [get] { return get ? get() : glm::vec4(0); },
      [set](glm::vec4 v) {
        if (set) set(v);
      },
      to, duration);
}

// Both ends are known in advance, so there is no capture and SetRelative changes nothing.
Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  auto c = NewTweener(nullptr, duration);
  c->apply = [from, to, onValue](float e) {
    if (onValue) onValue(from + (to - from) * e);
  };
  return Start(c);
}

Tween Tween::FillAmount(Image& image, float to, float duration) {
  Handle<Image> h(&image);
  return Property<float>(
      &image, [h] { return h ? h->fillAmount : 0.0f; },
      [h](float v) {
        // The clamp holds the fill within 0..1 when an ease overshoots or the end value lies
        // outside that range.
        if (Image* i = h.Get()) i->fillAmount = std::clamp(v, 0.0f, 1.0f);
      },
      to, duration);
}

// Writes alpha alone, so other code may change the red, green and blue meanwhile.
Tween Tween::Fade(Image& image, float alpha, float duration) {
  Handle<Image> h(&image);
  return Property<float>(
      &image, [h] { return h ? h->color.a : 0.0f; },
      [h](float v) {
        if (Image* i = h.Get()) i->color.a = v;
      },
      alpha, duration);
}

// Writes all four channels, alpha included, so it competes with a Fade on the same image.
Tween Tween::Color(Image& image, glm::vec4 to, float duration) {
  Handle<Image> h(&image);
  return Property<glm::vec4>(
      &image, [h] { return h ? h->color : glm::vec4(1); },
      [h](glm::vec4 v) {
        if (Image* i = h.Get()) i->color = v;
      },
      to, duration);
}

Tween Tween::Fade(CanvasGroup& group, float alpha, float duration) {
  Handle<CanvasGroup> h(&group);
  return Property<float>(
      &group, [h] { return h ? h->alpha : 0.0f; },
      [h](float v) {
        if (CanvasGroup* g = h.Get()) g->alpha = v;
      },
      alpha, duration);
}

Tween Tween::DelayedCall(float delay, std::function<void()> fn) {
  // The wait is the tween's duration, not its delay, so a SetDelay adds to it and the call takes
  // up its time in a sequence. Killing it with complete set runs fn at once; a plain kill drops
  // it. With a delay of 0, fn still waits for the next step.
  auto c = NewTweener(nullptr, delay);
  // Linear makes e follow the time directly; an ease that overshoots would reach 1 too soon.
  c->ease = Ease::Linear;
  auto fired = std::make_shared<bool>(false);
  c->apply = [fn, fired](float e) {
    // Goto applies the end value twice on arrival, once for the passed loop end and once for the
    // final position, so the flag is needed to run fn once. It is not reset, so further loops do
    // not call fn again.
    if (e >= 1 && !*fired) {
      *fired = true;
      if (fn) fn();
    }
  };
  return Start(c);
}

}  // namespace engine
