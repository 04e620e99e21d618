/*
 * Keeps the edited string in text and mirrors it into a label and a placeholder. Focus is tied to
 * the EventSystem selection: activating selects this object, and Update ends the edit once
 * something else is selected. While focused, Update applies the frame's input, raises
 * onValueChanged if it edited the text, then redraws.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {

void InputField::SetText(const std::string& t) {
  std::u32string cps = DecodeUtf8(t);
  if (characterLimit > 0 && int(cps.size()) > characterLimit) cps.resize(size_t(characterLimit));
  std::string clipped = EncodeUtf8(cps);
  // Compared after clipping, so a listener that sets the same text again does not set off another
  // event.
  if (clipped == text) return;
  text = clipped;
  Refresh();
  onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (!interactable || focused_) return;
  focused_ = true;
  blink_ = 0;
  EventSystem::SetSelected(gameObject());
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the events go out, so a nested call returns at once and onEndEdit fires once
  // per edit.
  focused_ = false;
  if (EventSystem::Selected() == gameObject()) EventSystem::SetSelected(nullptr);
  Refresh();
  onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  if (EventSystem::Selected() != gameObject()) {
    DeactivateInputField();
    return;
  }
  // Edited as codepoints, so the limit counts characters rather than bytes and Backspace cannot
  // split a UTF-8 sequence.
  std::u32string cps = DecodeUtf8(text);
  bool changed = false;
  for (char32_t c : DecodeUtf8(Input::inputString())) {
    if (c < 0x20 || c == 0x7f) continue;  // control characters never enter a single line
    if (characterLimit > 0 && int(cps.size()) >= characterLimit) break;
    cps.push_back(c);
    changed = true;
  }
  if (Input::GetKeyDown(Key::Backspace) && !cps.empty()) {
    cps.pop_back();
    changed = true;
  }
  if (changed) {
    text = EncodeUtf8(cps);
    onValueChanged.Invoke(text);
  }
  blink_ += Time::unscaledDeltaTime();
  Refresh();
  // Handled last, so onEndEdit carries the characters typed in this same frame.
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Refresh() {
  // Shown for the first half of each second. The caret goes into the label only, never into text.
  bool caret = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
  if (Text* t = textComponent.Get()) t->SetText(text + (caret ? "|" : ""));
  if (Graphic* p = placeholder.Get()) p->gameObject()->SetActive(text.empty() && !focused_);
}

}  // namespace engine
