// The one view that shows the game: an OpenGL ES 1 surface over the display
// framebuffer, drawing a frame when the display asks (the game's draw
// callback, then present). It carries the hidden text field of the on-screen
// keyboard and applies the handheld display mode as its transform, bounds
// and content scale.
#pragma once

#include <memory>

#include "hostkit/gl_context.h"
#include "hostkit/text_field.h"
#include "hostkit/view.h"

class TKeyboardController;

class TGLView : public hostkit::View {
 public:
  // Null when no GL context can be made or made current.
  static std::unique_ptr<TGLView> Create(const hostkit::Rect& frame);
  ~TGLView() override;

  static TGLView* GetInstance() { return sInstance; }

  // Becomes the instance and makes the hidden keyboard field.
  void AwakeFromNib();

  hostkit::GLContext* GetContext() const { return mContext.get(); }

  // Lays out if needed, runs the game's draw (or clears to black before the
  // platform exists) and presents.
  void DrawView();
  void UpdateTransform();

  void SetKeyboardText(const char* utf8);
  void HideKeyboard();
  void ExposeKeyboard();
  hostkit::TextField* GetKeyboardField() const { return mKeyboard.get(); }

  bool CreateFramebuffer();
  void DestroyFramebuffer();
  // Whether the drawable's pixel size or the content scale differs from the
  // ones seen last; records them.
  bool DimensionsHaveChanged();

 protected:
  void LayoutSubviews() override;

 private:
  explicit TGLView(const hostkit::Rect& frame);

  std::unique_ptr<hostkit::TextField> mKeyboard;
  std::unique_ptr<TKeyboardController> mKeyboardController;
  std::unique_ptr<hostkit::GLContext> mContext;
  bool mBuffersCreated;
  float mPrevContentScaleFactor;
  int mPrevBackingWidth;
  int mPrevBackingHeight;
  hostkit::AffineTransform mTransform;
  static TGLView* sInstance;
};
