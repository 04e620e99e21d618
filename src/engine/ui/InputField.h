#pragma once
// A single-line text input: tap to focus, typed text (SDL text input) appends, Backspace
// deletes, Return ends the edit, a tap elsewhere ends it too. The caret blinks at the end of
// the text; the placeholder shows while the text is empty.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {


class InputField : public Component, public IPointerClickHandler {
 public:
  std::string text;
  int characterLimit = 0;  // codepoints; 0 = no limit
  bool interactable = true;
  ComponentRef<Text> textComponent;
  ComponentRef<Graphic> placeholder;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  void VisitFields(FieldVisitor& v) override {
    v.Field("text", text);
    v.Field("characterLimit", characterLimit);
    v.Field("interactable", interactable);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
  }
  void Start() override { Refresh(); }
  void Update() override;
  void OnDisable() override;

  void SetText(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData&) override;

 private:
  void Refresh();
  bool focused_ = false;
  float blink_ = 0;
};

}  // namespace engine
