/*
 * Passes the game's handheld requests to the objects that carry them out: the display for modes
 * and input clearing, the platform data for the browser and the keyboard, and the GL view's text
 * field for the keyboard type. Each of these is looked up anew on every call, and a request whose
 * target does not exist yet is dropped.
 */
#include "zv/handheld_platform.h"

#include "iphone/gl_view.h"
#include "iphone/texture/gles_texture_data.h"
#include "zv/iphone_display.h"
#include "zv/platform_data.h"

namespace QL51 {

namespace {

// The cast is not checked; it relies on the display instance being a TIPhoneDisplay.
TIPhoneDisplay* Display() { return static_cast<TIPhoneDisplay*>(TDisplay::GetInstance()); }

TPlatformData* Data() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetPlatformData() : nullptr;
}

}  // namespace

// Built on the first call and owned by the function, so callers must not delete it.
THandheldPlatform* THandheldPlatform::GetInstance() {
  static THandheldPlatform instance;
  return &instance;
}

float THandheldPlatform::GetDeviceScale() { return TIPhoneDisplay::GetDeviceScale(); }

int THandheldPlatform::GetDeviceResolutionType() { return TIPhoneDisplay::GetDeviceResolutionType(); }

// The display takes the mode first, so it is already in force when the platform reports the
// change.
void THandheldPlatform::SetDisplay(const TDisplayMode& mode) {
  if (TIPhoneDisplay* display = Display()) display->SetHandheldDisplayMode(mode);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->ReportDisplayChange(mode);
}

THandheldPlatform::TDisplayMode THandheldPlatform::GetDisplay() {
  TIPhoneDisplay* display = Display();
  // Without a display the caller gets a default-constructed mode.
  return display ? display->GetHandheldDisplayMode() : TDisplayMode();
}

void THandheldPlatform::ClearAllInputEvents() {
  if (TDisplay* display = TDisplay::GetInstance()) display->ClearAllInputEvents();
}

void THandheldPlatform::OpenBrowserExtended(const str& url, bool escape, bool viaConnection) {
  if (TPlatformData* data = Data()) data->OpenBrowserExtended(url.get_utf8(), escape, viaConnection);
}

void THandheldPlatform::SetKeyboardText(const str& text) {
  if (TPlatformData* data = Data()) data->SetKeyboardText(text);
}

void THandheldPlatform::HideKeyboard() {
  if (TPlatformData* data = Data()) data->HideKeyboard();
}

void THandheldPlatform::ExposeKeyboard() {
  if (TPlatformData* data = Data()) data->ExposeKeyboard();
}

void THandheldPlatform::SetKeyboardType(int type) {
  using Type = hostkit::TextField::KeyboardType;
  TGLView* view = TGLView::GetInstance();
  hostkit::TextField* field = view ? view->GetKeyboardField() : nullptr;
  // The field exists only after the view's AwakeFromNib, which starts it as ASCII; a type set
  // earlier is lost. Numbers without a case, such as 2, select the default keyboard.
  if (!field) return;
  switch (type) {
    case 1:
      field->SetKeyboardType(Type::kAsciiCapable);
      break;
    case 3:
      field->SetKeyboardType(Type::kUrl);
      break;
    case 4:
      field->SetKeyboardType(Type::kNumberPad);
      break;
    case 7:
      field->SetKeyboardType(Type::kEmailAddress);
      break;
    default:
      field->SetKeyboardType(Type::kDefault);
      break;
  }
}

str THandheldPlatform::GetPreferredLocalization() { return TPlatformData::GetPreferredLocalization(); }

void THandheldPlatform::PrintLRUTextureCache() { TGLESTextureData::PrintLRUCache(); }

}  // namespace QL51
