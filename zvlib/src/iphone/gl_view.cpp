/*
 * Owns the GL context and takes each frame from layout through the game's drawing to the screen.
 * DrawView lays out first, and layout sets up the drawable's storage again when its pixel size or
 * content scale has changed. UpdateTransform turns the display mode into rotation, bounds and
 * content scale, and the next layout picks up the new size from those. Create must be followed by
 * AwakeFromNib: until then GetInstance does not return the view and the keyboard calls do nothing.
 */
#include "iphone/gl_view.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cmath>

#include "hostkit/application.h"
#include "hostkit/screen.h"
#include "iphone/keyboard_controller.h"
#include "iphone/render/unread_frame.h"
#include "zv/debug.h"
#include "zv/iphone_display.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

TGLView* TGLView::sInstance = nullptr;

namespace {

const float kPi = 3.14159265358979f;

// A render target of the renderer may leave its framebuffer object bound.
void BindDisplayFramebuffer() {
  // Looked up once, on the first call, which DrawView makes with its context already set current.
  // If the function is not found, the binding is left as it is.
  static auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(
      hostkit::GLContext::ProcAddress("glBindFramebufferOES"));
  if (bind) bind(GL_FRAMEBUFFER_OES, hostkit::GLContext::kDisplayFramebuffer);
}

}  // namespace

TGLView::TGLView(const hostkit::Rect& frame)
    : hostkit::View(frame),
      mBuffersCreated(false),
      mPrevContentScaleFactor(-1.0f),
      mPrevBackingWidth(0),
      mPrevBackingHeight(0) {}

// The constructor is private, so the view is made with new and not with make_unique. On failure
// the unique_ptr destroys the half-made view, and its destructor lets go of the context.
std::unique_ptr<TGLView> TGLView::Create(const hostkit::Rect& frame) {
  std::unique_ptr<TGLView> view(new TGLView(frame));
  view->SetOpaque(true);
  view->mContext = hostkit::GLContext::Create(1);
  if (!view->mContext || !hostkit::GLContext::SetCurrent(view->mContext.get())) return nullptr;
  return view;
}

// The field gives up the keyboard while its delegate, mKeyboardController, is still alive. The
// context stops being current before it is destroyed.
TGLView::~TGLView() {
  if (mKeyboard) mKeyboard->ResignFirstResponder();
  mKeyboard.reset();
  if (hostkit::GLContext::Current() == mContext.get()) hostkit::GLContext::SetCurrent(nullptr);
  mContext.reset();
  if (sInstance == this) sInstance = nullptr;
}

void TGLView::AwakeFromNib() {
  sInstance = this;
  mKeyboardController.reset(new TKeyboardController());
  mKeyboard.reset(new hostkit::TextField(hostkit::MakeRect(1000, 1000, 100, 100)));
  mKeyboard->SetDelegate(mKeyboardController.get());
  mKeyboard->SetKeyboardType(hostkit::TextField::KeyboardType::kAsciiCapable);
  mKeyboard->SetReturnKeyType(hostkit::TextField::ReturnKeyType::kDone);
  mKeyboard->SetAutocorrection(false);
  mKeyboard->SetHidden(true);
  AddSubview(mKeyboard.get());
  BringSubviewToFront(mKeyboard.get());
  mPrevContentScaleFactor = -1.0f;
  mBuffersCreated = false;
  mTransform = hostkit::AffineTransform::Identity();
}

void TGLView::LayoutSubviews() {
  if (TDisplay::GetInstance()) {
    const hostkit::Rect screen = hostkit::Screen::Main().Bounds();
    SetCenter(hostkit::Point{screen.size.width * 0.5f, screen.size.height * 0.5f});
  }
  hostkit::GLContext::SetCurrent(mContext.get());
  // While there are no buffers the comparison is not run; CreateFramebuffer records the size it
  // was given instead.
  if (!mBuffersCreated || DimensionsHaveChanged()) {
    DestroyFramebuffer();
    CreateFramebuffer();
  }
}

// Asking also updates the record, so a second call with nothing changed in between returns false.
// Bounds of 320 by 480 at scale 2 count as 640 by 960 pixels; rounding keeps a product just under
// a whole number from losing a pixel.
bool TGLView::DimensionsHaveChanged() {
  const float scale = ContentScaleFactor();
  const int width = static_cast<int>(std::lround(Bounds().size.width * scale));
  const int height = static_cast<int>(std::lround(Bounds().size.height * scale));
  const bool scaleChanged = scale != mPrevContentScaleFactor;
  const bool changed = width != mPrevBackingWidth || height != mPrevBackingHeight || scaleChanged;
  mPrevBackingWidth = width;
  mPrevBackingHeight = height;
  if (scaleChanged) mPrevContentScaleFactor = scale;
  return changed;
}

bool TGLView::CreateFramebuffer() {
  int width = 0;
  int height = 0;
  mBuffersCreated = mContext && mContext->RenderbufferStorageFromDrawable(*this, &width, &height);
  if (!mBuffersCreated) {
    // Both sizes go into one hexadecimal number, the width in the upper 16 bits: 640 by 960 prints
    // as 28003c0.
    QL51::zvWriteDbg(QL51::str::getFormatted("failed to make complete framebuffer object %x", width * 65536 + height));
    return false;
  }
  mPrevBackingWidth = width;
  mPrevBackingHeight = height;
  return true;
}

// The display framebuffer and its buffers come with the context; there is
// nothing of ours to delete.
void TGLView::DestroyFramebuffer() { mBuffersCreated = false; }

void TGLView::DrawView() {
  LayoutIfNeeded();
  hostkit::GLContext::SetCurrent(mContext.get());
  BindDisplayFramebuffer();
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  if (platform && platform->GetPlatformData()) {
    const QL51::TUnreadFrame unread(!hostkit::Screen::Main().FrameRead());
    platform->GetPlatformData()->HandleFrameDraw();
  } else {
    TIPhoneDisplay::MakeGLContextCurrent();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    TIPhoneDisplay::ReleaseCurrentGLContext();
  }
  // Presenting needs this view's own context, whatever the drawing above has left current.
  hostkit::GLContext::SetCurrent(mContext.get());
  mContext->PresentRenderbuffer();
}

void TGLView::UpdateTransform() {
  TIPhoneDisplay* display = static_cast<TIPhoneDisplay*>(TDisplay::GetInstance());
  if (!display) return;
  const QL51::THandheldPlatform::TDisplayMode mode = display->GetHandheldDisplayMode();
  // A width of -1 means that no mode is set yet, and orientation 2 allows every rotation; in both
  // cases the view keeps its present transform and bounds.
  if (mode.width == -1 || mode.orientation == 2) return;

  const bool landscape = mode.orientation == 1;
  const float angle = landscape ? kPi / 2 : 0.0f;
  float sx = 1.0f;
  float sy = 1.0f;
  const bool doubleResolution = TIPhoneDisplay::GetDeviceResolutionType() == 2;
  if (mode.scalingMode == 1 || mode.scalingMode == 2) {
    const QL51::TPoint device = TIPhoneDisplay::GetDeviceDimensionsInUiKitPoints(landscape);
    sx = static_cast<float>(device.x) / static_cast<float>(mode.width);
    sy = static_cast<float>(device.y) / static_cast<float>(mode.height);
    // Uneven ratios are met by the transform. A 480 by 480 mode on a 320 by 480 point screen gives
    // 0.667 and 1: scaling mode 2 takes 0.667 for both and keeps the proportions, mode 1 stretches
    // each axis by its own. Ratios within 0.0001 of each other go into the content scale instead,
    // and the transform then only rotates: a 160 by 240 mode on that screen gives 2 on both axes,
    // so the device scale is doubled.
    if (!(sx == 1.0f && sy == 1.0f) && std::fabs(sx - sy) > 0.0001f) {
      if (mode.scalingMode == 2) sx = sy = std::min(sx, sy);
    } else {
      SetContentScaleFactor(TIPhoneDisplay::GetDeviceScale() * sx);
      sx = sy = 1.0f;
    }
  } else {
    SetContentScaleFactor(doubleResolution ? 2.0f : 1.0f);
  }
  mTransform = hostkit::AffineTransform::Rotation(angle).Then(hostkit::AffineTransform::Scale(sx, sy));
  SetTransform(mTransform);
  const float d = doubleResolution ? 2.0f : 1.0f;
  // The mode's size is in pixels and the bounds are in points, so a 640 by 960 mode becomes 320 by
  // 480 at double resolution.
  SetBounds(hostkit::MakeRect(0, 0, mode.width / d, mode.height / d));
  if (hostkit::Application* app = hostkit::Application::Shared()) {
    if (landscape) {
      app->SetStatusBarOrientation(hostkit::InterfaceOrientation::kLandscapeRight, false);
    } else if (mode.orientation == 0) {
      app->SetStatusBarOrientation(hostkit::InterfaceOrientation::kPortrait, false);
    }
  }
}

// Null clears the text.
void TGLView::SetKeyboardText(const char* utf8) {
  if (mKeyboard) mKeyboard->SetText(utf8 ? utf8 : "");
}

void TGLView::HideKeyboard() {
  if (!mKeyboard) return;
  mKeyboard->SetHidden(true);
  mKeyboard->ResignFirstResponder();
}

void TGLView::ExposeKeyboard() {
  if (!mKeyboard) return;
  mKeyboard->SetHidden(false);
  mKeyboard->BecomeFirstResponder();
}
